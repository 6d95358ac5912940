#include "export/export_formats.h"

#include "common/format.h"
#include "export/ascii_export_filter.h"
#include "export/dbase_export_filter.h"
#include "export/xml_export_filter.h"
#include "export/xlsx_export_filter.h"

namespace vk {
namespace {

std::string NormalizeExtension(const std::string& extension) {
    const auto first = extension.find_first_not_of(" ./");
    if (first == std::string::npos) return {};
    const auto last = extension.find_last_not_of(" ./");
    std::string result = extension.substr(first, last - first + 1);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

}  // namespace

void TFileFiltersList::Register(const TExportFilterClass& filterClass) {
    auto entry = std::make_unique<TFileFilterFormat>();
    entry->FilterClass = &filterClass;
    entry->Description = filterClass.Description();
    entry->MaxRecords = filterClass.MaxRecords();
    entry->Version = filterClass.Version();
    entry->VariableWidth = filterClass.VariableWidth();
    entry->Extension = NormalizeExtension(filterClass.Extension());
    entry->FormatID = filterClass.FormatID();
    items_.push_back(std::move(entry));
}

void TFileFiltersList::Unregister(const TExportFilterClass& filterClass) {
    for (auto i = items_.size(); i-- > 0;)
        if (items_[i]->FilterClass->InheritsFrom(filterClass)) items_.erase(items_.begin() + i);
}

const TExportFilterClass* TFileFiltersList::FindExportFilterClass(int formatID) const {
    for (auto i = items_.size(); i-- > 0;)
        if (items_[i]->FilterClass->FormatID() == formatID) return items_[i]->FilterClass;
    return nullptr;
}

std::vector<TExportFilterName> TFileFiltersList::GetExportFilterNames() const {
    std::vector<TExportFilterName> names;
    for (auto i = items_.size(); i-- > 0;) {
        const TFileFilterFormat& entry = *items_[i];
        if (entry.Extension.empty()) continue;
        std::string text;
        if (entry.Extension.find('|') == std::string::npos) {
            text = Format("%s (*.%s)", entry.Description, entry.Extension);
        } else {
            std::string patterns;
            std::size_t start = 0;
            for (;;) {
                const auto bar = entry.Extension.find('|', start);
                if (!patterns.empty()) patterns += ';';
                patterns += "*." + entry.Extension.substr(start, bar - start);
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            text = Format("%s (%s)", entry.Description, patterns);
        }
        names.push_back({std::move(text), &entry});
    }
    return names;
}

void RegisterStandardExportFilters(TFileFiltersList& list) {
    list.Register(ClassOf<TASCIIExportFilter>());
    list.Register(ClassOf<TASCIIFixExportFilter>());
    list.Register(ClassOf<TCSVExportFilter>());
    list.Register(ClassOf<TdBaseExportFilter>());
    list.Register(ExcelExportFilterClass());
    list.Register(Excel97ExportFilterClass());
    list.Register(ClassOf<TXMLExportFilter>());
    list.Register(ClassOf<TXlsxExportFilter>());
}

TFileFiltersList& ExportFilters() {
    static TFileFiltersList list = [] {
        TFileFiltersList standard;
        RegisterStandardExportFilters(standard);
        return standard;
    }();
    return list;
}

const TExportFilterClass* FindExportFilterClass(int formatID) {
    return ExportFilters().FindExportFilterClass(formatID);
}

std::vector<TExportFilterName> GetExportFilterNames() { return ExportFilters().GetExportFilterNames(); }

}  // namespace vk
