/*
 * Holds every export format as one row of a constant table and answers lookups by format id,
 * whether a format is a plain text stream, and the display texts of the file dialogs. Each row
 * carries function pointers for its field name rules and for creating its writer, so callers pass
 * the row around instead of a filter instance.
 */
#include "export/export_formats.h"

#include <algorithm>
#include <string_view>

#include "common/format.h"
#include "export/ascii_export_filter.h"
#include "export/dbase_export_filter.h"
#include "export/excel_export_filter.h"
#include "export/export_texts.h"
#include "export/xlsx_export_filter.h"
#include "export/xml_export_filter.h"

namespace vk {
namespace {

// One instantiation per writer class gives a plain function pointer that fits the constexpr table.
template <class T>
std::unique_ptr<TExportFilter> Create(const std::string& fileName) {
    return std::make_unique<T>(fileName);
}

// The common field name rules, shared by every row except XML, which points at its own.
constexpr auto kDefaultName = &TExportFilter::DefaultFieldName;
constexpr auto kValidateName = &TExportFilter::ValidateFieldName;
// dBase names may use only upper case letters, the underscore and digits.
constexpr const char* kDBaseNameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234567890";

// id, description, extension, max records, variable width, options, field types,
// name length, name characters, default name, name check, preselection, writer
constexpr TExportFormat kFormats[] = {
    {kDelimitedFormatID, export_texts::kDescDelimited, "txt", -1, true, true, false, 0, "", kDefaultName, kValidateName,
     false, &Create<TASCIIExportFilter>},
    {kFixedWidthFormatID, export_texts::kDescFixed, "prn", -1, false, true, false, 999, "", kDefaultName, kValidateName,
     false, &Create<TASCIIFixExportFilter>},
    {kCsvFormatID, export_texts::kDescCsv, "csv", -1, true, false, false, 0, "", kDefaultName, kValidateName, false,
     &Create<TCSVExportFilter>},
    {kDBaseFormatID, export_texts::kDescDBase, "dbf", -1, false, false, true, 10, kDBaseNameChars, kDefaultName,
     kValidateName, false, &Create<TdBaseExportFilter>},
    // The sheet's rows (16384, 65536) less the header row.
    {kExcel5FormatID, export_texts::kDescExcel5, "xls", 16383, true, false, true, 0, "", kDefaultName, kValidateName,
     false, &Create<TExcelExportFilter>},
    {kExcel97FormatID, export_texts::kDescExcel97, "xls", 65535, true, false, true, 0, "", kDefaultName, kValidateName,
     false, &Create<TExcel97ExportFilter>},
    {kXmlFormatID, export_texts::kDescXml, "xml", -1, true, true, false, 0, TXMLExportFilter::kValidFieldNameChars,
     &TXMLExportFilter::DefaultFieldName, &TXMLExportFilter::ValidateFieldName, false, &Create<TXMLExportFilter>},
    // Beyond the classic formats: the sheet's 1,048,576 rows less the header row; the field rules
    // of Excel 97.
    {kXlsxFormatID, export_texts::kDescXlsx, "xlsx", 1048575, true, false, true, 0, "", kDefaultName, kValidateName,
     false, &Create<TXlsxExportFilter>},
};

}  // namespace

// The span covers the static table, so its rows and order are those of kFormats.
std::span<const TExportFormat> ExportFormats() { return kFormats; }

// A linear search returning the first row with the id; the pointer is into the static table and
// stays valid.
const TExportFormat* FindExportFormat(int formatID) {
    const auto found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                    [formatID](const TExportFormat& format) { return format.FormatID == formatID; });
    return found == std::end(kFormats) ? nullptr : &*found;
}

// The message names the unknown id.
const TExportFormat& ExportFormatOf(int formatID) {
    const TExportFormat* format = FindExportFormat(formatID);
    if (!format) throw EExportFilterError(vk::Format("Unknown export format id %d.", formatID));
    return *format;
}

// The stream formats are a fixed list of ids here, not a table column, so a new text format must
// be added to this list too.
bool IsStreamFormat(const TExportFormat& format) {
    constexpr int kStreamFormats[] = {kDelimitedFormatID, kFixedWidthFormatID, kCsvFormatID, kXmlFormatID};
    return std::find(std::begin(kStreamFormats), std::end(kStreamFormats), format.FormatID) != std::end(kStreamFormats);
}

// With extension "htm|html" the loop yields "*.htm;*.html"; for the last piece bar is npos, and
// substr takes the rest because it clamps the count.
std::string ExportFilterName(const TExportFormat& format) {
    const std::string_view extension = format.Extension;
    if (extension.find('|') == std::string_view::npos)
        return vk::Format("%s (*.%s)", format.Description, format.Extension);
    std::string patterns;
    for (std::size_t start = 0;;) {
        const auto bar = extension.find('|', start);
        if (!patterns.empty()) patterns += ';';
        patterns += "*.";
        patterns += extension.substr(start, bar - start);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return vk::Format("%s (%s)", format.Description, patterns);
}

// The result runs from the last table row to the first and skips rows with an empty extension.
std::vector<TExportFilterName> GetExportFilterNames() {
    std::vector<TExportFilterName> names;
    // The unsigned index is tested before it is decremented, so row 0 is visited and the loop
    // never wraps.
    for (auto i = std::size(kFormats); i-- > 0;)
        if (*kFormats[i].Extension != '\0') names.push_back({ExportFilterName(kFormats[i]), &kFormats[i]});
    return names;
}

}  // namespace vk
