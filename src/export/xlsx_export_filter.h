#pragma once
// Excel 2007-365 export (format 10): the sheet of the Excel 97 export - "Mappe1", the header row
// in bold, the same fonts, column widths, cell types and number formats - written as an XLSX
// workbook. Rows go straight to the library's temporary files (constant memory), so memory stays
// flat however many records are exported; the workbook is assembled into a temporary file beside
// the destination at Close and renamed over it only when that succeeded.
#include <memory>
#include <string>

#include "export/export_filter.h"

namespace vk {

class TXlsxExportFilter : public TExportFilter {
public:
    explicit TXlsxExportFilter(const std::string& fileName);
    // An unfinished workbook is discarded with its temporary file; the destination stays as it was.
    ~TXlsxExportFilter() override;

    bool Active() const override;
    void Open() override;  // temporary file, workbook, formats, column widths, header row
    void Close() override;  // assembles the workbook and renames it over the destination
    void WriteRecord() override;
    bool Configure(TWindowRef) override { return true; }  // nothing to configure

    // The row the next record goes to (0-based; the header is row 0).
    int CurrentRow() const { return currentRow_; }
    // The temporary file the workbook is written to while open; empty when closed.
    const std::string& TempFileName() const;
    // The width handed to the library for an Excel column width in 1/256 of a character: the
    // library adds the cell padding to what it is given, the Excel 97 width already holds it.
    static double LibraryColumnWidth(int width);

private:
    struct TBook;
    void WriteCell(int column, const std::string& value, int dataType);
    void Discard();

    std::unique_ptr<TBook> book_;
    int currentRow_ = 0;
};

}  // namespace vk
