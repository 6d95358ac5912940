// Stand-ins for the two Excel formats until their writers are part of the build: they are
// registered and answer every class-level query as the Excel filters do, but an export in
// them stops at Open with a clear message instead of writing a file.
// The Excel filters replace this file by defining ExcelExportFilterClass() and
// Excel97ExportFilterClass() (export_formats.h) for their own classes.
#include "common/format.h"
#include "filters/export_formats.h"
#include "filters/filter_texts.h"

namespace vk {
namespace {

class TPendingExcelExportFilter : public TExportFilter {
public:
    using Inherited = TExportFilter;
    using TExportFilter::TExportFilter;

    const TExportFilterClass& Class() const override { return ClassOf<TPendingExcelExportFilter>(); }
    static std::string Description() { return filter_texts::kDescExcel5; }
    static std::string Extension() { return "xls"; }
    static int FormatID() { return 5; }
    static int MaxRecords() { return 16383; }
    static bool VariableWidth() { return true; }
    static bool CanChangeFieldType() { return true; }

    bool Active() const override { return false; }
    void Open() override {
        throw EExportFilterError(Format(filter_texts::kFormatUnavailable, Class().Description()));
    }
    void WriteRecord() override {}
    bool Configure(void*) override { return true; }
};

class TPendingExcel97ExportFilter : public TPendingExcelExportFilter {
public:
    using Inherited = TPendingExcelExportFilter;
    using TPendingExcelExportFilter::TPendingExcelExportFilter;

    const TExportFilterClass& Class() const override { return ClassOf<TPendingExcel97ExportFilter>(); }
    static std::string Description() { return filter_texts::kDescExcel97; }
    static int FormatID() { return 6; }
    static int MaxRecords() { return 65535; }
};

}  // namespace

const TExportFilterClass& ExcelExportFilterClass() { return ClassOf<TPendingExcelExportFilter>(); }
const TExportFilterClass& Excel97ExportFilterClass() { return ClassOf<TPendingExcel97ExportFilter>(); }

}  // namespace vk
