// Workbooks as the Excel export builds them, saved in both versions and read back by independent
// readers: xlrd (cells, types, fonts, number formats, alignment, column widths, record structure)
// and LibreOffice (the file opens and shows the values).
#include <gtest/gtest.h>

#include <fstream>

#include "excel/workbook.h"
#include "excel_test_util.h"

namespace vk {
namespace {

using test::TempDir;

// Cell format offsets as the export filters set them up.
enum Offset { kHeader, kText, kInteger, kFloat, kDate, kCurrency, kTime, kDateTime, kLogical };

struct TExportBook {
    TExcelWorkbook Book;
    int First = 0;
};

// Set-up as the export does it: version, logical texts, two fonts, nine cell formats, one sheet.
void SetUp(TExportBook& b, int version) {
    TExcelWorkbook& book = b.Book;
    book.SetVersion(version);
    book.SetLogicalTexts("1", "0");
    const int bold = book.AddFont();
    book.Font(bold) = {"Courier New", 10, true};
    const int regular = book.AddFont();
    book.Font(regular) = {"Courier New", 10, false};
    const bool excel97 = version == TExcelWorkbook::kExcel97;
    using A = TExcelHorizontalAlignment;
    const struct {
        int font;
        const char* format;
        A align;
    } formats[] = {
        {bold, "", A::General},          {regular, "", A::General},
        {regular, "#,##0", A::Right},    {regular, "#,##0.00;-#,##0.00", A::Right},
        {regular, "DD.MM.YY", A::Right}, {regular, excel97 ? "#,##0.00 €;-#,##0.00 €" : "#0.00 €", A::Right},
        {regular, "hh:mm:ss", A::Right}, {regular, "DD.MM.YYYY hh:mm:ss", A::Right},
        {regular, "", A::General},
    };
    b.First = book.FirstOwnFormat();
    for (const auto& f : formats) {
        TExcelCellFormat& format = book.CellFormat(book.AddCellFormat());
        format.FontIndex = f.font;
        format.NumberFormat = f.format;
        format.HorizontalAlignment = f.align;
    }
    if (book.SheetCount() == 0) book.AddSheet();
}

void Fill(TExportBook& b) {
    TExcelWorksheet& sheet = b.Book.Sheet(0);
    const char* names[] = {"Name", "Anzahl", "Betrag", "Datum", "Preis", "Zeit", "Zeitpunkt", "Aktiv", "Bemerkung"};
    sheet.ClearColumns();
    for (int i = 0; i < 9; ++i) {
        sheet.SetColumnWidth(i, (static_cast<int>(std::string(names[i]).size()) + 4) * 280 + 150);
        sheet.WriteText(i, 0, names[i], b.First + kHeader);
    }
    sheet.SetColumnWidth(8, 50000);
    auto text = [&](int c, int r, std::string v, Offset o) { sheet.WriteText(c, r, v, b.First + o); };
    // Row 1: every type.
    text(0, 1, "Müller-Lüdenscheidt", kText);
    sheet.WriteInteger(1, 1, 42, b.First + kInteger);
    sheet.WriteNumber(2, 1, 1234.5, b.First + kFloat);
    text(3, 1, "24.12.26", kDate);
    sheet.WriteNumber(4, 1, 1234.56, b.First + kCurrency);
    text(5, 1, "12:34:56", kTime);
    text(6, 1, "24.12.2026 12:34:56", kDateTime);
    sheet.WriteLogical(7, 1, true, b.First + kLogical);
    text(8, 1, "Straße\nZeile 2", kText);
    // Row 2: numbers that do not fit the compact form, an empty value (no cell), a long text.
    text(0, 2, "Preis in € ‚quoted‘", kText);
    sheet.WriteInteger(1, 2, -2000000000, b.First + kInteger);
    sheet.WriteNumber(2, 2, 0.1, b.First + kFloat);
    sheet.WriteNumber(4, 2, -5.25, b.First + kCurrency);
    sheet.WriteLogical(7, 2, false, b.First + kLogical);
    std::string longText;
    for (int i = 0; i < 30; ++i) longText += "Zeichen" + std::to_string(i % 10) + "ä ";
    text(8, 2, longText, kText);
    // Row 3: a character outside Windows-1252, large and tiny numbers; row 4 stays empty.
    text(0, 3, "Note 𝄞 Ω", kText);
    sheet.WriteInteger(1, 3, 536870911, b.First + kInteger);
    sheet.WriteNumber(2, 3, 1e-300, b.First + kFloat);
    sheet.WriteNumber(4, 3, 1e9, b.First + kCurrency);
    // Row 5: a lone cell, written first without and then with a format.
    sheet.WriteText(8, 5, "zuletzt");
    ASSERT_TRUE(sheet.SetCellFormat(8, 5, b.First + kText));
    sheet.SetName("Mappe1");
}

std::string SaveExportBook(const TempDir& dir, int version) {
    TExportBook b;
    SetUp(b, version);
    Fill(b);
    const std::string file = dir.File(version == TExcelWorkbook::kExcel97 ? "excel97.xls" : "excel5.xls");
    b.Book.SetFileName(file);
    b.Book.Save();
    return file;
}

std::string LongText() {
    std::string t;
    for (int i = 0; i < 30; ++i) t += "Zeichen" + std::to_string(i % 10) + "ä ";
    return t;
}

std::string Replace(std::string text, const std::string& what, const std::string& by) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
    return text;
}

// What xlrd sees of the Excel 97 workbook. {LONG} stands for the long text.
const char* const kExpected97 = R"(file excel97.xls
biff 80
records ok
extsst ok buckets 3
sst records 1 split 0 fresh 0 head-only 0
sheet "Mappe1" rows 6 cols 9
col 0 width 2390
col 1 width 2950
col 2 width 2950
col 3 width 2670
col 4 width 2670
col 5 width 2390
col 6 width 3790
col 7 width 2670
col 8 width 50000
cell 0 0 text "Name" | xf 21 font "Courier New" 200 700 bold | fmt "General" | align 0
cell 0 1 text "Anzahl" | xf 21 font "Courier New" 200 700 bold | fmt "General" | align 0
cell 0 2 text "Betrag" | xf 21 font "Courier New" 200 700 bold | fmt "General" | align 0
cell 0 3 text "Datum" | xf 21 font "Courier New" 200 700 bold | fmt "General" | align 0
cell 0 4 text "Preis" | xf 21 font "Courier New" 200 700 bold | fmt "General" | align 0
cell 0 5 text "Zeit" | xf 21 font "Courier New" 200 700 bold | fmt "General" | align 0
cell 0 6 text "Zeitpunkt" | xf 21 font "Courier New" 200 700 bold | fmt "General" | align 0
cell 0 7 text "Aktiv" | xf 21 font "Courier New" 200 700 bold | fmt "General" | align 0
cell 0 8 text "Bemerkung" | xf 21 font "Courier New" 200 700 bold | fmt "General" | align 0
cell 1 0 text "Müller-Lüdenscheidt" | xf 22 font "Courier New" 200 400 normal | fmt "General" | align 0
cell 1 1 number 42.0 | xf 23 font "Courier New" 200 400 normal | fmt "#,##0" | align 3
cell 1 2 number 1234.5 | xf 24 font "Courier New" 200 400 normal | fmt "#,##0.00;-#,##0.00" | align 3
cell 1 3 text "24.12.26" | xf 25 font "Courier New" 200 400 normal | fmt "DD.MM.YY" | align 3
cell 1 4 number 1234.56 | xf 26 font "Courier New" 200 400 normal | fmt "#,##0.00 €;-#,##0.00 €" | align 3
cell 1 5 text "12:34:56" | xf 27 font "Courier New" 200 400 normal | fmt "hh:mm:ss" | align 3
cell 1 6 text "24.12.2026 12:34:56" | xf 28 font "Courier New" 200 400 normal | fmt "DD.MM.YYYY hh:mm:ss" | align 3
cell 1 7 bool 1 | xf 29 font "Courier New" 200 400 normal | fmt "General" | align 0
cell 1 8 text "Straße\nZeile 2" | xf 22 font "Courier New" 200 400 normal | fmt "General" | align 0
cell 2 0 text "Preis in € ‚quoted‘" | xf 22 font "Courier New" 200 400 normal | fmt "General" | align 0
cell 2 1 number -2000000000.0 | xf 23 font "Courier New" 200 400 normal | fmt "#,##0" | align 3
cell 2 2 number 0.1 | xf 24 font "Courier New" 200 400 normal | fmt "#,##0.00;-#,##0.00" | align 3
cell 2 4 number -5.25 | xf 26 font "Courier New" 200 400 normal | fmt "#,##0.00 €;-#,##0.00 €" | align 3
cell 2 7 bool 0 | xf 29 font "Courier New" 200 400 normal | fmt "General" | align 0
cell 2 8 text "{LONG}" | xf 22 font "Courier New" 200 400 normal | fmt "General" | align 0
cell 3 0 text "Note 𝄞 Ω" | xf 22 font "Courier New" 200 400 normal | fmt "General" | align 0
cell 3 1 number 536870911.0 | xf 23 font "Courier New" 200 400 normal | fmt "#,##0" | align 3
cell 3 2 number 1e-300 | xf 24 font "Courier New" 200 400 normal | fmt "#,##0.00;-#,##0.00" | align 3
cell 3 4 number 1000000000.0 | xf 26 font "Courier New" 200 400 normal | fmt "#,##0.00 €;-#,##0.00 €" | align 3
cell 5 8 text "zuletzt" | xf 22 font "Courier New" 200 400 normal | fmt "General" | align 0
)";

// Excel 5.0: 16 built-in formats, Windows-1252 texts (cut to 255 characters, "?" for what the
// code page lacks) and the shorter currency format.
std::string Expected5() {
    std::string e = Replace(kExpected97, "excel97.xls", "excel5.xls");
    e = Replace(e, "biff 80", "biff 50");
    e = Replace(e, "extsst ok buckets 3\nsst records 1 split 0 fresh 0 head-only 0\n", "");
    for (int xf = 21; xf <= 29; ++xf)
        e = Replace(e, "| xf " + std::to_string(xf) + " ", "| xf " + std::to_string(xf - 5) + " ");
    e = Replace(e, "#,##0.00 €;-#,##0.00 €", "#0.00 €");
    e = Replace(e, "Note 𝄞 Ω", "Note ? ?");
    return Replace(e, "{LONG}", LongText().substr(0, 255 + 25));  // 25 "ä" of two UTF-8 bytes each
}

TEST(ExcelWorkbook, BothVersionsReadBackByXlrd) {
    TempDir dir;
    const std::string f97 = SaveExportBook(dir, TExcelWorkbook::kExcel97);
    const std::string f5 = SaveExportBook(dir, TExcelWorkbook::kExcel5);
    test::ExpectSameLines(test::XlrdDump({f97}), Replace(kExpected97, "{LONG}", LongText()));
    test::ExpectSameLines(test::XlrdDump({f5}), Expected5());
}

// LibreOffice opens both files and shows the values with their number formats.
TEST(ExcelWorkbook, BothVersionsConvertedByLibreOffice) {
    int status = 0;
    test::Run("command -v soffice", status);
    if (status != 0) GTEST_SKIP() << "soffice is not installed";
    TempDir dir;
    const std::string f97 = SaveExportBook(dir, TExcelWorkbook::kExcel97);
    const std::string f5 = SaveExportBook(dir, TExcelWorkbook::kExcel5);
    // One start converts both (starting takes seconds); a private profile and a fixed locale.
    const std::string command = "cd '" + dir.Path() +
                                "' && LC_ALL=C.UTF-8 LANG=C.UTF-8 soffice "
                                "-env:UserInstallation=file://" +
                                dir.Path() +
                                "/profile --headless --norestore "
                                "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir '" +
                                dir.Path() + "/csv' excel97.xls excel5.xls 2>&1";
    const std::string log = test::Run(command, status);
    ASSERT_EQ(status, 0) << log;
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string rows = R"("Name","Anzahl","Betrag","Datum","Preis","Zeit","Zeitpunkt","Aktiv","Bemerkung"
"Müller-Lüdenscheidt",42,"1,234.50","24.12.26",{P1},"12:34:56","24.12.2026 12:34:56",1,"Straße
Zeile 2"
"Preis in € ‚quoted‘","-2,000,000,000",0.10,,-5.25 €,,,0,"{LONG}"
"{NOTE}","536,870,911",0.00,,{P3},,,,
,,,,,,,,
,,,,,,,,"zuletzt"
)";
    std::string e97 = Replace(Replace(rows, "{P1}", "\"1,234.56 €\""), "{P3}", "\"1,000,000,000.00 €\"");
    e97 = Replace(Replace(e97, "{NOTE}", "Note 𝄞 Ω"), "{LONG}", LongText());
    std::string e5 = Replace(Replace(rows, "{P1}", "1234.56 €"), "{P3}", "1000000000.00 €");
    e5 = Replace(Replace(e5, "{NOTE}", "Note ? ?"), "{LONG}", LongText().substr(0, 280));
    test::ExpectSameLines(read(dir.File("csv/excel97.csv")), e97);
    test::ExpectSameLines(read(dir.File("csv/excel5.csv")), e5);
}

// Texts that run over many CONTINUE records (split inside a text, with UTF-16 and surrogate
// pairs, or starting a record) and a file of more than 109 FAT sectors, which needs DIFAT sectors.
TEST(ExcelWorkbook, LargeSharedStringTableAndDifat) {
    TExcelWorkbook book;
    TExcelWorksheet& sheet = book.AddSheet();
    sheet.SetName("Mappe1");
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i)  // short texts: many start right at a record boundary
        texts.push_back(std::string(i % 3 == 0 ? "€" : "k").append(std::to_string(i)));
    const std::string pattern[] = {"a", "ä", "€", "𝄞", "b", "ß", "c"};
    for (int i = 0; i < 460; ++i) {  // long texts: about 8 MB of UTF-16 in all
        std::string t = std::to_string(i) + ":";
        const int length = 8000 + (i * 37) % 2000;
        const bool compressible = i % 4 == 0;  // "a" and "ä" only: one byte per character
        for (int k = 0; k < length; ++k) t += compressible ? pattern[k % 2] : pattern[(k + i) % 7];
        texts.push_back(t);
    }
    std::string expected = "file large.xls\nbiff 80\nrecords ok\nextsst ok buckets 128\n";
    expected += "sheet \"Mappe1\" rows " + std::to_string((texts.size() + 1) / 2) + " cols 2\n";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int row = static_cast<int>(i / 2), column = static_cast<int>(i % 2);
        sheet.WriteText(column, row, texts[i]);
        expected += "cell " + std::to_string(row) + " " + std::to_string(column) + " text \"" + texts[i] +
                    "\" | xf 15 font \"Arial\" 200 400 normal | fmt \"General\" | align 0\n";
    }
    TempDir dir;
    book.SetFileName(dir.File("large.xls"));
    book.Save();

    std::ifstream in(book.FileName(), std::ios::binary);
    std::string header(512, '\0');
    in.read(header.data(), 512);
    const auto difatSectors = static_cast<unsigned char>(header[72]);
    EXPECT_GT(difatSectors, 0);

    auto lines = test::Lines(test::XlrdDump({book.FileName()}));
    // The split statistics vary with the layout; both kinds must occur for the test to mean anything.
    ASSERT_GT(lines.size(), 5u);
    int records = 0, split = 0, fresh = 0, headOnly = -1;
    ASSERT_EQ(std::sscanf(lines[4].c_str(), "sst records %d split %d fresh %d head-only %d", &records, &split, &fresh,
                          &headOnly),
              4)
        << lines[4];
    EXPECT_GT(records, 900);
    EXPECT_GT(split, 400);
    EXPECT_GT(fresh, 0);
    EXPECT_EQ(headOnly, 0);  // a text's length and option byte never end a record
    lines.erase(lines.begin() + 4);
    std::string dump;
    for (const auto& line : lines) dump += line + "\n";
    test::ExpectSameLines(dump, expected);
}

}  // namespace
}  // namespace vk
