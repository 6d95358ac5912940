#include "excel/workbook.h"

#include <charconv>

#include "excel/compound_file.h"
#include "excel/workbook_writer.h"

namespace vk {

namespace {

constexpr int kMaxCellFormats = 4050;  // Excel's limit of XF records

}  // namespace

// Starts with the four default fonts, indexes 0 to 3.
TExcelWorkbook::TExcelWorkbook() : Fonts(kDefaultFontCount) {}

TExcelWorkbook::~TExcelWorkbook() = default;

int TExcelWorkbook::BuiltInFormatCount(int version) {
    // 15 style formats and the default cell format; Excel 97 adds the styles Comma, Comma [0],
    // Currency, Currency [0] and Percent.
    return version == kExcel5 ? 16 : 21;
}

void TExcelWorkbook::SetVersion(int version) {
    if (version != kExcel5 && version != kExcel97)
        throw EExcelError("Unknown workbook version " + std::to_string(version) + " (5 or 6).");
    // The versions are compared by their built-in format count. Since Excel 5.0 has 16 and Excel
    // 97 has 21, any switch is refused once own formats exist.
    if (!Formats.empty() && BuiltInFormatCount(version) != BuiltInFormatCount(FileVersion))
        throw EExcelError("The workbook version cannot change once cell formats were added.");
    FileVersion = version;
}

void TExcelWorkbook::SetLogicalTexts(std::string trueText, std::string falseText) {
    TrueText = std::move(trueText);
    FalseText = std::move(falseText);
}

std::size_t TExcelWorkbook::FontSlot(int index) {
    // Example: index 3 is slot 3, index 5 is slot 4, and index 6 is slot 5.
    return static_cast<std::size_t>(index < kDefaultFontCount ? index : index - 1);
}

int TExcelWorkbook::AddFont() {
    Fonts.emplace_back();
    return static_cast<int>(Fonts.size());  // the slot plus one for the missing index 4
}

bool TExcelWorkbook::IsFont(int index) const {
    // Index 4 is refused explicitly, since FontSlot would map it onto slot 3.
    return index >= 0 && index != kDefaultFontCount && FontSlot(index) < Fonts.size();
}

TExcelFont& TExcelWorkbook::Font(int index) {
    if (!IsFont(index)) throw EExcelError("Font " + std::to_string(index) + " does not exist.");
    return Fonts[FontSlot(index)];
}

const TExcelFont& TExcelWorkbook::Font(int index) const { return const_cast<TExcelWorkbook*>(this)->Font(index); }

int TExcelWorkbook::AddCellFormat() {
    // The limit counts the built-in formats too, so an Excel 97 workbook can hold 4029 own
    // formats.
    if (FirstOwnFormat() + OwnFormatCount() >= kMaxCellFormats) throw EExcelError("Too many cell formats.");
    Formats.emplace_back();
    // Example: the first format added to an Excel 97 workbook gets 21.
    return FirstOwnFormat() + OwnFormatCount() - 1;
}

bool TExcelWorkbook::IsCellFormat(int index) const {
    return index == kDefaultCellFormat || (index >= FirstOwnFormat() && index < FirstOwnFormat() + OwnFormatCount());
}

TExcelCellFormat& TExcelWorkbook::CellFormat(int index) {
    // The default cell format passes IsCellFormat but has no entry here, so it cannot be changed.
    if (index < FirstOwnFormat() || index >= FirstOwnFormat() + OwnFormatCount())
        throw EExcelError("Cell format " + std::to_string(index) + " was not added to the workbook.");
    return Formats[static_cast<std::size_t>(index - FirstOwnFormat())];
}

const TExcelCellFormat& TExcelWorkbook::CellFormat(int index) const {
    return const_cast<TExcelWorkbook*>(this)->CellFormat(index);
}

TExcelWorksheet& TExcelWorkbook::AddSheet() {
    std::string name;
    // Numbering starts at the sheet count plus one and skips taken names, since sheets may have
    // been renamed. With "Tabelle1" and "Tabelle3" present, the next sheet is "Tabelle4".
    for (int n = SheetCount() + 1;; ++n) {
        name = "Tabelle" + std::to_string(n);
        bool taken = false;
        for (const auto& sheet : Sheets) taken = taken || sheet->Name() == name;
        if (!taken) break;
    }
    Sheets.push_back(std::make_unique<TExcelWorksheet>(*this, name));
    return *Sheets.back();
}

TExcelWorksheet& TExcelWorkbook::Sheet(int index) {
    if (index < 0 || index >= SheetCount()) throw EExcelError("Sheet " + std::to_string(index) + " does not exist.");
    return *Sheets[static_cast<std::size_t>(index)];
}

const TExcelWorksheet& TExcelWorkbook::Sheet(int index) const {
    return const_cast<TExcelWorkbook*>(this)->Sheet(index);
}

std::string TExcelWorkbook::CellText(const TExcelCell& cell) const {
    switch (cell.Type()) {
    case TExcelCellType::Text:
        return std::string(String(cell.TextIndex()));
    case TExcelCellType::Logical:
        return LogicalText(cell.LogicalValue());
    case TExcelCellType::Integer:
        return std::to_string(cell.IntegerValue());
    case TExcelCellType::Number: {
        char buffer[32];
        // to_chars without a format gives the shortest text that reads back to the same double,
        // e.g. 0.1 as "0.1".
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, cell.NumberValue());
        return std::string(buffer, result.ptr);
    }
    }
    // Reached only for a type value outside the enumeration.
    return {};
}

void TExcelWorkbook::Save() const {
    if (Target.empty()) throw EExcelError("The workbook has no file name.");
    if (Sheets.empty()) throw EExcelError("The workbook has no sheet.");
    // Excel 5.0 files name their stream "Book", and Excel 97 files name it "Workbook".
    TCompoundFileWriter file(Target, FileVersion == kExcel5 ? "Book" : "Workbook");
    WriteWorkbook(*this, file);
    file.Commit();
}

std::size_t TExcelWorkbook::MemoryUsage() const {
    // Counts the string pool and the sheets; fonts and formats are not included.
    std::size_t bytes = Strings.MemoryUsage();
    for (const auto& sheet : Sheets) bytes += sheet->MemoryUsage();
    return bytes;
}

}  // namespace vk
