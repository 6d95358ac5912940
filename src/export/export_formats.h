#pragma once
// The export formats: one plain descriptor per format in one constant table, found by its
// numeric format id. Callers look a format up once (the converter, the export run, the command
// line, the settings dialog) and pass the descriptor on; every filter knows its own descriptor.
//
// Adding a format: one row in the table (export_formats.cpp) and its writer.
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vk {

class TExportFilter;

// The format ids of the system's formats (7 and 8 are not used).
inline constexpr int kDelimitedFormatID = 1;
inline constexpr int kFixedWidthFormatID = 2;
inline constexpr int kCsvFormatID = 3;
inline constexpr int kDBaseFormatID = 4;
inline constexpr int kExcel5FormatID = 5;
inline constexpr int kExcel97FormatID = 6;
inline constexpr int kXmlFormatID = 9;
inline constexpr int kXlsxFormatID = 10;

struct TExportFormat {
    int FormatID;
    const char* Description;  // the display name
    const char* Extension;  // without dot, lower case; several separated by "|"
    int MaxRecords;  // -1 = no limit
    bool VariableWidth;  // no fixed field widths
    bool HasOptions;  // an option dialog worth offering (Configure)
    bool CanChangeFieldType;  // the user may choose a data type per field
    // Field name rules of the settings dialog.
    int MaxFieldNameLength;  // 0 = no limit
    const char* ValidFieldNameChars;  // empty = all
    std::string (*DefaultFieldName)(const std::string& name);
    bool (*ValidateFieldName)(const std::string& name, std::string& message, std::string& suggestion);
    bool OffersFieldPreselection;
    // A new filter for the destination file; prepares only, touches no file.
    std::unique_ptr<TExportFilter> (*Create)(const std::string& fileName);
};

// Every format, in format table order.
std::span<const TExportFormat> ExportFormats();
// The format with that id, or nullptr.
const TExportFormat* FindExportFormat(int formatID);
// The same for a format that must exist (the writers' own rows): raises EExportFilterError.
const TExportFormat& ExportFormatOf(int formatID);

// True for the formats whose file is one stream of text (delimited, fixed width, CSV, XML): they
// can be written to a pipe; the others are binary or seek back while writing.
bool IsStreamFormat(const TExportFormat& format);

// A display text of the file dialogs with its format.
struct TExportFilterName {
    std::string Text;  // "Textdatei (Trennzeichen) (*.txt)"
    const TExportFormat* Format = nullptr;
};
// "Description (*.ext)", or with several extensions "Description (*.a;*.b)".
std::string ExportFilterName(const TExportFormat& format);
// Display texts of all formats, the last table row first.
std::vector<TExportFilterName> GetExportFilterNames();

}  // namespace vk
