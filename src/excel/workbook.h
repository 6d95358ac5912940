#pragma once
// The workbook engine: a workbook built in memory and saved as an Excel 5.0 (BIFF5) or Excel 97
// (BIFF8) file. Fonts and cell formats are added and then set up through the returned index;
// cells are written into worksheets (see worksheet.h). Typical use:
//
//   TExcelWorkbook book;
//   book.SetVersion(TExcelWorkbook::kExcel97);
//   const int font = book.AddFont();
//   book.Font(font) = {"Courier New", 10, true};
//   const int bold = book.AddCellFormat();          // == book.FirstOwnFormat()
//   book.CellFormat(bold).FontIndex = font;
//   TExcelWorksheet& sheet = book.AddSheet();
//   sheet.WriteText(0, 0, "Name", bold);
//   sheet.SetName("Mappe1");
//   book.SetFileName("/path/out.xls");
//   book.Save();
//
// Cells cost 12 bytes each; texts are kept once each in a string pool, which an Excel 97 file
// writes as its shared string table. Texts longer than a cell can hold are cut on saving:
// 255 characters in Excel 5.0, 32767 in Excel 97.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "excel/excel_cell.h"
#include "excel/excel_error.h"
#include "excel/string_pool.h"
#include "excel/worksheet.h"

namespace vk {

struct TExcelFont {
    std::string Name = "Arial";
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
};

enum class TExcelHorizontalAlignment : std::uint8_t { General = 0, Left = 1, Center = 2, Right = 3 };

struct TExcelCellFormat {
    int FontIndex = 0;
    std::string NumberFormat;  // empty: "General"
    TExcelHorizontalAlignment HorizontalAlignment = TExcelHorizontalAlignment::General;
};

class TExcelWorkbook {
public:
    static constexpr int kExcel5 = 5;  // BIFF5
    static constexpr int kExcel97 = 6;  // BIFF8
    static constexpr int kDefaultCellFormat = 15;
    static constexpr int kDefaultFontCount = 4;  // fonts 0..3; index 4 does not exist in Excel files

    TExcelWorkbook();
    ~TExcelWorkbook();
    TExcelWorkbook(const TExcelWorkbook&) = delete;
    TExcelWorkbook& operator=(const TExcelWorkbook&) = delete;

    int Version() const { return FileVersion; }
    // 5 or 6. Changing between versions with a different number of built-in cell formats is not
    // allowed once own cell formats exist, since their indexes would move.
    void SetVersion(int version);

    // The texts of logical cells (CellText); "TRUE" and "FALSE" until set.
    void SetLogicalTexts(std::string trueText, std::string falseText);
    const std::string& LogicalText(bool value) const { return value ? TrueText : FalseText; }

    // Adds a font ("Arial" 10) and returns its index: 5, 6, ...
    int AddFont();
    TExcelFont& Font(int index);
    const TExcelFont& Font(int index) const;
    bool IsFont(int index) const;
    int FontCount() const { return static_cast<int>(Fonts.size()); }  // including the default fonts

    // Index of the first cell format AddCellFormat returns: 16 for Excel 5.0, 21 for Excel 97.
    int FirstOwnFormat() const { return BuiltInFormatCount(FileVersion); }
    static int BuiltInFormatCount(int version);
    // Adds a cell format (font 0, "General", general alignment) and returns its index.
    int AddCellFormat();
    TExcelCellFormat& CellFormat(int index);
    const TExcelCellFormat& CellFormat(int index) const;
    int OwnFormatCount() const { return static_cast<int>(Formats.size()); }
    // Whether cells may use `index`: the default cell format or an added one.
    bool IsCellFormat(int index) const;

    // The save target; empty means "not open".
    const std::string& FileName() const { return Target; }
    void SetFileName(std::string fileName) { Target = std::move(fileName); }

    int SheetCount() const { return static_cast<int>(Sheets.size()); }
    TExcelWorksheet& AddSheet();  // named "Tabelle<n>"
    TExcelWorksheet& Sheet(int index);  // 0-based
    const TExcelWorksheet& Sheet(int index) const;

    // The text a cell shows without number formatting (logical cells: the logical texts).
    std::string CellText(const TExcelCell& cell) const;

    // Writes the file named by FileName in the set version; an existing file is replaced.
    // On failure no file is left behind (an existing one stays as it was).
    void Save() const;

    std::uint32_t AddString(std::string_view utf8) { return Strings.Add(utf8); }
    std::string_view String(std::uint32_t index) const { return Strings.Get(index); }
    std::uint32_t StringCount() const { return Strings.Count(); }
    std::size_t MemoryUsage() const;

private:
    int FileVersion = kExcel97;
    std::string TrueText = "TRUE";
    std::string FalseText = "FALSE";
    std::deque<TExcelFont> Fonts;  // deque: references handed out stay valid
    std::deque<TExcelCellFormat> Formats;
    std::vector<std::unique_ptr<TExcelWorksheet>> Sheets;
    std::string Target;
    TStringPool Strings;

    static std::size_t FontSlot(int index);
};

}  // namespace vk
