#pragma once
// The export format registry: one entry per format, found by its numeric format id.
// Format ids: 1 delimited text, 2 fixed-width text, 3 CSV, 4 dBase, 5 Excel 5.0, 6 Excel 97,
// 9 XML, 10 Excel 2007-365 (7 and 8 are not used).
#include <memory>
#include <string>
#include <vector>

#include "export/export_filter.h"

namespace vk {

// One registry entry, owned by the registry.
struct TFileFilterFormat {
    const TExportFilterClass* FilterClass = nullptr;
    std::string Extension;  // without dot, lower case; several separated by "|"
    int FormatID = 0;
    std::string Description;
    int DescriptionResID = 0;  // no resource texts here: always 0
    int MaxRecords = -1;       // -1 = no limit
    double Version = 1.0;
    bool VariableWidth = false;
};

// A display text of the file dialogs with its registry entry.
struct TExportFilterName {
    std::string Text;  // "Textdatei (Trennzeichen) (*.txt)"
    const TFileFilterFormat* Format = nullptr;
};

class TFileFiltersList {
public:
    // Appends an entry read from the class: the extension without blanks, "." and "/" around
    // it, in lower case.
    void Register(const TExportFilterClass& filterClass);
    // Removes every entry whose class is filterClass or derives from it.
    void Unregister(const TExportFilterClass& filterClass);
    // The last registered class with that format id, or nullptr.
    const TExportFilterClass* FindExportFilterClass(int formatID) const;
    // Display texts of all formats, the last registered first.
    std::vector<TExportFilterName> GetExportFilterNames() const;

    int Count() const { return static_cast<int>(items_.size()); }
    const TFileFilterFormat& Items(int index) const { return *items_.at(index); }

private:
    std::vector<std::unique_ptr<TFileFilterFormat>> items_;
};

// The program-wide registry, holding the formats of the system from its first use on.
TFileFiltersList& ExportFilters();
// Registers the seven designed formats in format table order, then Excel 2007-365.
void RegisterStandardExportFilters(TFileFiltersList& list);

const TExportFilterClass* FindExportFilterClass(int formatID);
std::vector<TExportFilterName> GetExportFilterNames();

// The class objects of the two Excel formats (5 = Excel 5.0, 6 = Excel 97); defined where the
// Excel filters are built.
const TExportFilterClass& ExcelExportFilterClass();
const TExportFilterClass& Excel97ExportFilterClass();

}  // namespace vk
