// The workbook in memory: indexes of fonts and cell formats, cells, the limits the engine
// enforces, the number forms written, and what a failed save leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "excel/biff_stream.h"
#include "excel/workbook.h"
#include "excel_test_util.h"

namespace vk {
namespace {

using test::TempDir;

// The first own cell format index depends on the version, 21 for Excel 97 and 16 for Excel 5.0.
// Fonts skip index 4, so the first two added fonts get 5 and 6, and 7 does not exist yet.
TEST(ExcelWorkbookModel, FontAndFormatIndexes) {
    TExcelWorkbook book;
    EXPECT_EQ(book.Version(), TExcelWorkbook::kExcel97);
    EXPECT_EQ(book.FirstOwnFormat(), 21);
    book.SetVersion(TExcelWorkbook::kExcel5);
    EXPECT_EQ(book.FirstOwnFormat(), 16);
    EXPECT_EQ(book.AddFont(), 5);  // Excel files have no font 4
    EXPECT_EQ(book.AddFont(), 6);
    EXPECT_TRUE(book.IsFont(3));
    EXPECT_FALSE(book.IsFont(4));
    EXPECT_FALSE(book.IsFont(7));
    EXPECT_THROW(book.Font(4), EExcelError);
    EXPECT_EQ(book.AddCellFormat(), 16);
    EXPECT_EQ(book.AddCellFormat(), 17);
    EXPECT_TRUE(book.IsCellFormat(TExcelWorkbook::kDefaultCellFormat));
    // Index 0 is a style format, so it counts as a format but not as one a cell may use. Index 18
    // has not been added yet.
    EXPECT_FALSE(book.IsCellFormat(0));  // style formats are not for cells
    EXPECT_FALSE(book.IsCellFormat(18));
    EXPECT_THROW(book.CellFormat(15), EExcelError);
    // Own format indexes depend on the version; switching would move them.
    EXPECT_THROW(book.SetVersion(TExcelWorkbook::kExcel97), EExcelError);
    EXPECT_NO_THROW(book.SetVersion(TExcelWorkbook::kExcel5));
    EXPECT_THROW(book.SetVersion(7), EExcelError);
}

TEST(ExcelWorkbookModel, CellsAndTheirTexts) {
    TExcelWorkbook book;
    TExcelWorksheet& sheet = book.AddSheet();
    EXPECT_EQ(sheet.Name(), "Tabelle1");
    const int format = book.AddCellFormat();
    // Arguments are column first, then row. Writing to an occupied cell replaces it, so five cells
    // remain, and rows 0 to 2 give a row count of 3.
    sheet.WriteText(3, 2, "alt");
    sheet.WriteLogical(3, 2, true, format);  // replaces the text cell
    sheet.WriteLogical(1, 2, false);
    sheet.WriteInteger(0, 2, -17);
    sheet.WriteNumber(2, 2, 2.5);
    sheet.WriteText(0, 0, "Kopf");
    EXPECT_EQ(sheet.CellCount(), 5u);
    EXPECT_EQ(sheet.RowCount(), 3);
    EXPECT_EQ(sheet.Cell(3, 1), nullptr);
    EXPECT_EQ(sheet.Cell(4, 2), nullptr);
    EXPECT_EQ(sheet.Cell(0, 5), nullptr);

    const TExcelCell* logical = sheet.Cell(3, 2);
    ASSERT_NE(logical, nullptr);
    EXPECT_EQ(logical->Type(), TExcelCellType::Logical);
    EXPECT_EQ(logical->Format(), format);
    EXPECT_EQ(book.CellText(*logical), "TRUE");
    // The logical texts apply to every logical cell of the book, including ones written before the
    // call.
    book.SetLogicalTexts("1", "0");
    EXPECT_EQ(book.CellText(*logical), "1");
    EXPECT_EQ(book.CellText(*sheet.Cell(1, 2)), "0");
    EXPECT_EQ(book.CellText(*sheet.Cell(0, 2)), "-17");
    EXPECT_EQ(sheet.Cell(0, 2)->NumberValue(), -17.0);
    EXPECT_EQ(book.CellText(*sheet.Cell(2, 2)), "2.5");
    EXPECT_EQ(book.CellText(*sheet.Cell(0, 0)), "Kopf");
    // Cells of a row stay in column order whatever the order of writing.
    int previous = -1;
    for (const TExcelCell& cell : sheet.RowCells(2)) {
        EXPECT_GT(cell.Column(), previous);
        previous = cell.Column();
    }

    EXPECT_TRUE(sheet.SetCellFormat(0, 2, format));
    EXPECT_EQ(sheet.Cell(0, 2)->Format(), format);
    // A valid format on an empty cell returns false, while an invalid format throws even where no
    // cell exists (see the limits test).
    EXPECT_FALSE(sheet.SetCellFormat(9, 9, format));
    // Equal texts are stored once.
    sheet.WriteText(5, 5, "Kopf");
    EXPECT_EQ(sheet.Cell(5, 5)->TextIndex(), sheet.Cell(0, 0)->TextIndex());
}

TEST(ExcelWorkbookModel, LimitsAreErrors) {
    TExcelWorkbook book;
    TExcelWorksheet& sheet = book.AddSheet();
    book.AddSheet().SetName("Andere");
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"column -1", [&] { sheet.WriteInteger(-1, 0, 1); }},
        {"column 256", [&] { sheet.WriteText(256, 0, "x"); }},
        {"row -1", [&] { sheet.WriteNumber(0, -1, 1); }},
        {"row 65536", [&] { sheet.WriteLogical(0, 65536, true); }},
        {"width -1", [&] { sheet.SetColumnWidth(0, -1); }},
        {"width 65536", [&] { sheet.SetColumnWidth(0, 65536); }},
        {"width column 256", [&] { sheet.SetColumnWidth(256, 100); }},
        {"style format", [&] { sheet.WriteText(0, 0, "x", 0); }},
        {"format not added", [&] { sheet.WriteText(0, 0, "x", 21); }},
        {"format of a cell", [&] { sheet.SetCellFormat(0, 0, 14); }},
        {"not a number", [&] { sheet.WriteNumber(0, 0, std::nan("")); }},
        {"infinite", [&] { sheet.WriteNumber(0, 0, std::numeric_limits<double>::infinity()); }},
        {"empty sheet name", [&] { sheet.SetName(""); }},
        {"32 characters", [&] { sheet.SetName(std::string(32, 'x')); }},
        {"slash in name", [&] { sheet.SetName("a/b"); }},
        {"bracket in name", [&] { sheet.SetName("[a]"); }},
        {"name taken", [&] { sheet.SetName("ANDERE"); }},
        {"sheet 2", [&] { book.Sheet(2); }},
        {"save without name", [&] { book.Save(); }},
    };
    // Every call must throw and change nothing, so afterwards the sheet has no cells and column 0
    // has no width (-1).
    for (const auto& c : cases) EXPECT_THROW(c.call(), EExcelError) << c.what;
    EXPECT_EQ(sheet.CellCount(), 0u);
    EXPECT_EQ(sheet.ColumnWidth(0), -1);
    // 65535 is the widest width accepted, and 0 is accepted too.
    sheet.SetColumnWidth(0, 65535);
    sheet.SetColumnWidth(1, 0);
    EXPECT_EQ(sheet.ColumnWidth(0), 65535);
    sheet.ClearColumns();
    EXPECT_EQ(sheet.ColumnWidth(0), -1);
    // The 31-character limit counts characters, not bytes: "Ü" takes two bytes in UTF-8, so this
    // name is 32 bytes and still accepted.
    sheet.SetName("Überweisungen 31 Zeichen lang!!");  // 31 characters, 32 bytes
    EXPECT_EQ(sheet.Name(), "Überweisungen 31 Zeichen lang!!");
}

// Sorted, so the listing compares equal regardless of the order of the directory entries.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save that fails leaves the target as it was and no temporary file; one that succeeds
// replaces the target.
TEST(ExcelWorkbookModel, SaveReplacesOrLeavesNothing) {
    TempDir dir;
    const std::string target = dir.File("mappe.xls");
    std::ofstream(target) << "alt";

    TExcelWorkbook book;
    book.SetVersion(TExcelWorkbook::kExcel5);
    book.SetFileName(target);
    EXPECT_THROW(book.Save(), EExcelError);  // no sheet
    TExcelWorksheet& sheet = book.AddSheet();
    // Writing the cell succeeds; the row limit of the version is checked only when saving.
    sheet.WriteInteger(0, 16384, 1);  // beyond the 16384 rows of an Excel 5.0 sheet
    EXPECT_THROW(book.Save(), EExcelError);
    EXPECT_EQ(ReadFile(target), "alt");
    // The failed saves leave the old content and no temporary file beside the target.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"mappe.xls"});

    book.SetFileName(dir.File("fehlt/mappe.xls"));
    EXPECT_THROW(book.Save(), EExcelError);

    // The switch is allowed here because this book added no own formats.
    book.SetVersion(TExcelWorkbook::kExcel97);  // holds 65536 rows
    book.SetFileName(target);
    book.Save();
    const std::string saved = ReadFile(target);
    EXPECT_EQ(saved.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    // The smallest save is 5632 bytes: a 512-byte header, the stream padded to 4096, then one
    // directory sector and one FAT sector.
    EXPECT_EQ(saved.size(), 512u + 4096 + 512 + 512);  // header, stream padded to 4096, directory, FAT
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"mappe.xls"});
}

// Numbers go out in the compact RK form only when it holds them exactly.
TEST(ExcelWorkbookModel, RkFormOnlyWhenExact) {
    // The RK form holds a 30-bit signed integer (-536870912 to 536870911) or the upper 30 bits of
    // a double, either optionally scaled by 1/100. So 12.34, 0.1 and 1234.56 fit as hundredths,
    // and 2^29 fits in the double form. 1e9 fits in neither form. -0.0 survives only through the
    // double form, since integer 0 would decode as +0.
    const struct {
        double value;
        bool rk;
    } cases[] = {
        {0, true},          {42, true},
        {-536870912, true}, {536870911, true},
        {536870912, true},  // a power of two: the short double form
        {1e9, false},       {-2000000000, false},
        {1234.5, true},     {12.34, true},
        {-5.25, true},      {0.01, true},
        {0.1, true},        {1234.56, true},
        {1e-300, false},    {3.141592653589793, false},
        {1.0000001, false}, {-0.0, true},
        {0.5, true},
    };
    for (const auto& c : cases) {
        std::uint32_t rk = 0;
        EXPECT_EQ(EncodeRk(c.value, rk), c.rk) << c.value;
        if (c.rk) {
            const double decoded = DecodeRk(rk);
            // Bit patterns are compared, so a decoded +0.0 would not match -0.0.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(decoded), std::bit_cast<std::uint64_t>(c.value)) << c.value;
        }
    }
}

}  // namespace
}  // namespace vk
