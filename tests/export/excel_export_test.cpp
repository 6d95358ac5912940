// The Excel filters (formats 5 and 6), checked through the filter protocol and then with two
// independent readers: xlrd (cells, types, formats, fonts, widths) and LibreOffice.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/format.h"
#include "common/scripted_user_interaction.h"
#include "excel/excel_test_util.h"
#include "export/excel_export_filter.h"
#include "export/export_formats.h"
#include "export/filter_test_util.h"
#include "fields/data_field_def.h"

namespace vk {
namespace {

using test::Column;
using test::Rows;

// One Excel variant: its export format number, record limit and file version, the index of its
// first own cell format, the format description and the number format of its currency cells.
struct Version {
    const char* name;
    int formatId, maxRecords, fileVersion, firstOwnFormat;
    const char* description;
    const char* currencyFormat;
};
const Version kVersions[] = {
    {"excel5", 5, 16383, 5, 16, "MS Excel 5.0-Arbeitsmappe", "#0.00 €"},
    {"excel97", 6, 65535, 6, 21, "MS Excel 97-Arbeitsmappe", "#,##0.00 €;-#,##0.00 €"},
};

std::unique_ptr<TExcelExportFilter> CreateFilter(const Version& v, const std::string& path) {
    // Creates the filter through the format registry, as the converter would. The dynamic_cast
    // yields null when the format creates some other filter, which the tests assert against.
    std::unique_ptr<TExportFilter> filter = ExportFormatOf(v.formatId).Create(path);
    return std::unique_ptr<TExcelExportFilter>(dynamic_cast<TExcelExportFilter*>(filter.release()));
}

class ExcelExportTest : public test::FilterTest {};

TEST_F(ExcelExportTest, FiltersAnswerAsTheirFormats) {
    // Before Open, each filter reports its format's data and an empty workbook of its version, and
    // no file exists on disk.
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        const TExportFormat* format = FindExportFormat(v.formatId);
        ASSERT_NE(format, nullptr);
        EXPECT_STREQ(format->Description, v.description);
        EXPECT_STREQ(format->Extension, "xls");
        EXPECT_EQ(format->MaxRecords, v.maxRecords);
        EXPECT_TRUE(format->VariableWidth);
        EXPECT_FALSE(format->HasOptions);
        EXPECT_TRUE(format->CanChangeFieldType);
        EXPECT_EQ(format->MaxFieldNameLength, 0);

        auto filter = CreateFilter(v, Path("mappe.xls"));
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(&filter->Format(), format);
        EXPECT_EQ(filter->FileVersion(), v.fileVersion);
        EXPECT_EQ(filter->FirstOwnFormat(), v.firstOwnFormat);
        EXPECT_EQ(filter->Book().Version(), v.fileVersion);
        EXPECT_TRUE(filter->WriteHeaderRow());
        EXPECT_FALSE(filter->Active());
        // Configure succeeds without a dialog, and SetOptions is ignored: GetOptions stays empty.
        EXPECT_TRUE(filter->Configure(TWindowRef()));
        filter->SetOptions("1|irgendwas");
        EXPECT_EQ(filter->GetOptions(), "");
        EXPECT_EQ(filter->MaxFieldLength(dtAlphanumeric), -1);
        // The currency format sits at a fixed offset from the first own format, so both versions
        // lay out their cell formats the same way.
        const TExcelCellFormat& currency = filter->Book().CellFormat(v.firstOwnFormat + TExcelExportFilter::foCurrency);
        EXPECT_EQ(currency.NumberFormat, v.currencyFormat);
        EXPECT_FALSE(std::filesystem::exists(Path("mappe.xls")));  // the constructor only prepares
    }
}

TEST(ExcelExportRules, ColumnWidthsAndFormatOffsets) {
    struct WidthCase {
        int name, value, width;
    };
    // With no value width, the column width is (name length + 4) × 280 + 150, capped at 50000. So
    // 174 gives 49990, while 175 would give 50270 and is capped.
    for (const WidthCase& c : std::vector<WidthCase>{{6, 0, 2950},
                                                     {0, 0, 1270},
                                                     {1, 30, 8550},
                                                     {200, 0, 50000},
                                                     {175, 0, 50000},
                                                     {174, 0, 49990},
                                                     {173, 0, 49710},
                                                     {5, 9, 2670}}) {
        EXPECT_EQ(TExcelExportFilter::ColumnWidth(c.name, c.value), c.width) << c.name << " " << c.value;
    }
    // The offset picks a data type's cell format. Types 0, 1, 9 and 10 share offset 1, the one the
    // Name and Bemerkung cells use.
    const int offsets[] = {1, 1, 2, 8, 3, 4, 5, 6, 7, 1, 1};  // data types 0 .. 10
    for (int type = 0; type <= 10; ++type) EXPECT_EQ(TExcelExportFilter::FormatOffset(type), offsets[type]) << type;
}

TEST(ExcelExportRules, CurrencyAmounts) {
    struct Case {
        const char* text;
        double amount;
    };
    // Thousands dots, a decimal comma, currency signs and letters are accepted, and a trailing
    // minus makes the amount negative. A text without digits, or with two commas, throws.
    for (const Case& c : std::vector<Case>{{"1.234,56 €", 1234.56},
                                           {"-5,25 €", -5.25},
                                           {"EUR 1.000.000,00-", -1000000.0},
                                           {"0,1", 0.1},
                                           {" 12 ", 12.0}}) {
        EXPECT_DOUBLE_EQ(ParseCurrency(c.text), c.amount) << c.text;
    }
    for (const char* bad : {"€", "", "1,2,3"}) EXPECT_THROW(ParseCurrency(bad), EConvertError) << bad;
}

// One row of every data type, then rows with unreadable, negative, multi-line and missing values.
const std::vector<Column> kColumns{
    {"Name", dtAlphanumeric}, {"Anzahl", dtInteger}, {"Betrag", dtFloat},       {"Datum", dtDate},
    {"Preis", dtCurrency},    {"Zeit", dtTime},      {"Zeitpunkt", dtDateTime}, {"Aktiv", dtBoolean},
    {"Bemerkung", dtInfo},    {"Kürzel", 0},
};
// zwölf cannot be read as an integer and is written as 0. 3000000000 exceeds the 32-bit range yet
// still becomes a number cell. The escaped byte sequences in Bemerkung and Kürzel each turn into
// one line break.
const Rows kRows{
    {"Müller-Lüdenscheidt", "42", "1234,5", "24.12.26", "1.234,56 €", "12:34:56", "24.12.2026 12:34:56", "Ja",
     "Zeile 1\xC2\x8D\xC2\x81Zeile 2", "Straße"},
    {"Preis in €", "zwölf", "-0,1", "", "-5,25 €", "", "", "N", "a\r\nb\rc\nd", "x\xC2\x8D\xC2\x90y"},
    {"", "3000000000", "", "", "", "", "", "", "", ""},
    {"", "", "", "", "", "", "", "", "", "zuletzt"},
};

// The xlrd dump line of one cell (see tests/excel/read_xls.py).
std::string CellLine(const Version& v, int row, int col, const std::string& type, const std::string& value,
                     int offset) {
    // Indexed by format offset. Offset 5 has no fixed text because the currency format differs by
    // version.
    static const char* const kNumberFormats[] = {"General",  "General", "#,##0",    "#,##0.00;-#,##0.00",
                                                 "DD.MM.YY", nullptr,   "hh:mm:ss", "DD.MM.YYYY hh:mm:ss",
                                                 "General"};
    // Offsets 2 to 7 are right-aligned, which the dump reports as align 3; the other offsets
    // report 0.
    const bool right = offset >= 2 && offset <= 7;
    // Only the header row's offset 0 uses the bold weight 700.
    const std::string font = offset == 0 ? "\"Courier New\" 200 700 bold" : "\"Courier New\" 200 400 normal";
    const std::string fmt = kNumberFormats[offset] ? kNumberFormats[offset] : v.currencyFormat;
    return Format("cell %d %d %s %s | xf %d font %s | fmt \"%s\" | align %d", row, col, type.c_str(), value.c_str(),
                  v.firstOwnFormat + offset, font.c_str(), fmt.c_str(), right ? 3 : 0);
}

std::string ExpectedDump(const Version& v, const std::string& file) {
    // File version 5 reads as biff 50 and 6 as biff 80, and only version 6 has an extsst line.
    std::vector<std::string> lines{"file " + file, Format("biff %d", v.fileVersion == 5 ? 50 : 80), "records ok"};
    if (v.fileVersion == 6) lines.push_back("extsst ok");
    lines.push_back("sheet \"Mappe1\" rows 5 cols 10");
    // (name length + 4) x 280 + 150
    for (int c = 0; c < 10; ++c) {
        // Kürzel has 7 bytes in UTF-8 but 6 characters, so its length is given by hand: (6 + 4) ×
        // 280 + 150 = 2950.
        const int chars = c == 9 ? 6 : static_cast<int>(kColumns[static_cast<std::size_t>(c)].name.size());
        lines.push_back(Format("col %d width %d", c, (chars + 4) * 280 + 150));
    }
    for (int c = 0; c < 10; ++c) {
        const std::string name = "\"" + kColumns[static_cast<std::size_t>(c)].name + "\"";
        lines.push_back(CellLine(v, 0, c, "text", name, 0));
    }
    // Empty values produce no cell, so sheet row 2 lacks columns 3, 5 and 6, and row 4 holds only
    // Kürzel. Dates and times stay text cells carrying their date formats.
    const std::vector<std::string> more{
        CellLine(v, 1, 0, "text", "\"Müller-Lüdenscheidt\"", 1),
        CellLine(v, 1, 1, "number", "42.0", 2),
        CellLine(v, 1, 2, "number", "1234.5", 3),
        CellLine(v, 1, 3, "text", "\"24.12.26\"", 4),
        CellLine(v, 1, 4, "number", "1234.56", 5),
        CellLine(v, 1, 5, "text", "\"12:34:56\"", 6),
        CellLine(v, 1, 6, "text", "\"24.12.2026 12:34:56\"", 7),
        CellLine(v, 1, 7, "bool", "1", 8),
        CellLine(v, 1, 8, "text", R"("Zeile 1\nZeile 2")", 1),
        CellLine(v, 1, 9, "text", "\"Straße\"", 1),
        CellLine(v, 2, 0, "text", "\"Preis in €\"", 1),
        CellLine(v, 2, 1, "number", "0.0", 2),
        CellLine(v, 2, 2, "number", "-0.1", 3),
        CellLine(v, 2, 4, "number", "-5.25", 5),
        CellLine(v, 2, 7, "bool", "0", 8),
        CellLine(v, 2, 8, "text", R"("a\nb\nc\nd")", 1),
        CellLine(v, 2, 9, "text", R"("x\ny")", 1),
        CellLine(v, 3, 1, "number", "3000000000.0", 2),
        CellLine(v, 4, 9, "text", "\"zuletzt\"", 1),
    };
    lines.insert(lines.end(), more.begin(), more.end());
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// The dump without the layout of the shared string table, which is the engine's business; its
// index must still be right.
std::string WithoutStringTableLayout(const std::string& dump) {
    std::string out;
    for (const std::string& line : test::Lines(dump)) {
        if (line.starts_with("sst records")) continue;
        // Cuts each extsst line after its second word, since the search for a space starts just
        // past "extsst ". The sst records lines are dropped entirely.
        out += (line.starts_with("extsst ") ? line.substr(0, line.find(' ', 7)) : line) + "\n";
    }
    return out;
}

// Both versions with every data type: cells, types, values, fonts, number formats, alignment,
// widths and the sheet name as xlrd reads them; then LibreOffice opens both files.
TEST_F(ExcelExportTest, EveryDataTypeReadBackByXlrdAndLibreOffice) {
    std::vector<std::string> files;
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        auto filter = CreateFilter(v, Path(std::string(v.name) + ".xls"));
        SetColumns(*filter, kColumns);
        // Open prepares the workbook in memory: the file appears only at Close, row 0 holds the
        // header, and every appended row, empty or not, moves CurrentRow on.
        filter->Open();
        EXPECT_TRUE(filter->Active());
        EXPECT_EQ(filter->CurrentRow(), 1);
        EXPECT_FALSE(std::filesystem::exists(filter->FileName()));  // written only by Close
        for (const auto& row : kRows) AppendRow(*filter, row);
        EXPECT_EQ(filter->CurrentRow(), 5);  // the empty row counts too
        filter->Close();
        EXPECT_FALSE(filter->Active());
        EXPECT_EQ(filter->RecordsWritten(), -1);
        files.push_back(filter->FileName());
        test::ExpectSameLines(WithoutStringTableLayout(test::XlrdDump({files.back()})),
                              ExpectedDump(v, std::string(v.name) + ".xls"));
    }

    int status = 0;
    // test::Run reports the shell status, so a missing soffice skips the rest instead of failing.
    test::Run("command -v soffice", status);
    if (status != 0) GTEST_SKIP() << "soffice is not installed";
    // One start converts both (starting takes seconds); a private profile and a fixed locale.
    const std::string dir = folder_.Path().string();
    const std::string log =
        test::Run("cd '" + dir + "' && LC_ALL=C.UTF-8 LANG=C.UTF-8 soffice -env:UserInstallation=file://" + dir +
                      "/profile --headless --norestore --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' "
                      "--outdir '" +
                      dir + "/csv' excel97.xls excel5.xls 2>&1",
                  status);
    ASSERT_EQ(status, 0) << log;
    // Shown as formatted: dates and times stay the texts they were, logical cells show their
    // value, the amounts carry the currency format of the version.
    const std::string rows = R"("Name","Anzahl","Betrag","Datum","Preis","Zeit","Zeitpunkt","Aktiv","Bemerkung","Kürzel"
"Müller-Lüdenscheidt",42,"1,234.50","24.12.26",{P1},"12:34:56","24.12.2026 12:34:56",1,"Zeile 1
Zeile 2","Straße"
"Preis in €",0,-0.10,,{P2},,,0,"a
b
c
d","x
y"
,"3,000,000,000",,,,,,,,
,,,,,,,,,"zuletzt"
)";
    // Fills the two currency placeholders with one version's rendering: excel97 groups thousands
    // and quotes the result, excel5 does neither.
    auto expect = [&](const char* p1, const char* p2) {
        std::string text = rows;
        text.replace(text.find("{P1}"), 4, p1);
        text.replace(text.find("{P2}"), 4, p2);
        return text;
    };
    test::ExpectSameLines(ReadBytes(dir + "/csv/excel97.csv"), expect("\"1,234.56 €\"", "-5.25 €"));
    test::ExpectSameLines(ReadBytes(dir + "/csv/excel5.csv"), expect("1234.56 €", "-5.25 €"));
}

// A value that cannot be read: without a handler the export fails (and leaves no file), a
// declining handler aborts, an accepting one leaves the cell out and the row goes on.
TEST_F(ExcelExportTest, UnreadableValuesFollowTheFieldErrorHandler) {
    const std::vector<Column> columns{{"Aktiv", dtBoolean},
                                      {"Betrag", dtFloat},
                                      {"Preis", dtCurrency},
                                      {"Anzahl", dtInteger},
                                      {"Text", dtAlphanumeric}};
    // Of these values, ? is no boolean, and 1.5 written with a dot and € on its own cannot be
    // read. x in the integer column becomes 0 without a question.
    const std::vector<std::string> row{"?", "1.5", "€", "x", "weiter"};
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        const std::string path = Path(std::string(v.name) + ".xls");
        {
            auto filter = CreateFilter(v, path);
            SetColumns(*filter, columns);
            filter->Open();
            // Without OnFieldError the conversion error escapes AppendRow.
            EXPECT_THROW(AppendRow(*filter, row), EConvertError);
        }
        {
            auto filter = CreateFilter(v, path);
            filter->OnFieldError = [](int, const std::string&) { return false; };
            SetColumns(*filter, columns);
            filter->Open();
            // A handler returning false turns the error into EAbort.
            EXPECT_THROW(AppendRow(*filter, row), EAbort);
        }
        // Neither filter reached Close, so no file was written.
        EXPECT_FALSE(std::filesystem::exists(path));

        auto filter = CreateFilter(v, path);
        std::vector<std::pair<int, std::string>> asked;
        filter->OnFieldError = [&](int index, const std::string& message) {
            asked.emplace_back(index, message);
            return true;
        };
        SetColumns(*filter, columns);
        filter->Open();
        AppendRow(*filter, row);
        AppendRow(*filter, {"j", "2,5", "3 €", "7", "fertig"});
        ASSERT_EQ(asked.size(), 3u);  // Anzahl reads as 0 without asking
        EXPECT_EQ(asked[0].first, 0);
        EXPECT_EQ(asked[0].second,
                  "Das Zeichen \"?\" kann nicht als logischer Wert interpretiert werden. Erlaubte Werte "
                  "für WAHR sind \"X\",\"T\",\"W\",\"1\",\"J\",\"Y\", für FALSCH \" \",\"F\",\"0\",\"N\".");
        EXPECT_EQ(asked[1].first, 1);
        EXPECT_EQ(asked[2].first, 2);
        const TExcelWorksheet& sheet = filter->Book().Sheet(0);
        // Cell takes the column first, then the row: the three refused values left their cells in
        // row 1 empty.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(sheet.Cell(c, 1), nullptr) << c;
        ASSERT_NE(sheet.Cell(3, 1), nullptr);
        EXPECT_EQ(sheet.Cell(3, 1)->NumberValue(), 0.0);
        ASSERT_NE(sheet.Cell(4, 1), nullptr);
        EXPECT_EQ(filter->Book().String(sheet.Cell(4, 1)->TextIndex()), "weiter");
        ASSERT_NE(sheet.Cell(0, 2), nullptr);
        EXPECT_TRUE(sheet.Cell(0, 2)->LogicalValue());
        EXPECT_EQ(sheet.Cell(1, 2)->NumberValue(), 2.5);
        EXPECT_EQ(sheet.Cell(2, 2)->NumberValue(), 3.0);
        // An amount keeps the currency format of its version.
        EXPECT_EQ(sheet.Cell(2, 2)->Format(), v.firstOwnFormat + TExcelExportFilter::foCurrency);
        filter->Close();
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

// Every line break of a text value, whichever pair and however encoded, is one LF in the cell.
TEST_F(ExcelExportTest, EveryLineBreakIsOneLineFeed) {
    // CR LF and LF CR pairs each count as one break, and a lone CR or LF counts as one, so LF LF
    // CR yields two. The escaped sequence followed by CR is also a single break.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a\r\nb", "a\nb"},     {"a\n\rb", "a\nb"},     {"a\rb\nc", "a\nb\nc"},
        {"a\n\n\rb", "a\n\nb"}, {"a\r\n\rb", "a\n\nb"}, {"a\xC2\x8D\xC2\x8F\rb", "a\nb"},
    };
    for (const Version& v : kVersions) {
        SCOPED_TRACE(v.name);
        auto filter = CreateFilter(v, Path(std::string(v.name) + ".xls"));
        SetColumns(*filter, {{"Text", dtAlphanumeric}, {"Info", dtInfo}});
        filter->Open();
        for (const auto& c : cases) AppendRow(*filter, {c.first, c.first});
        const TExcelWorksheet& sheet = filter->Book().Sheet(0);
        for (int row = 1; row <= static_cast<int>(cases.size()); ++row) {
            for (int column = 0; column < 2; ++column) {
                ASSERT_NE(sheet.Cell(column, row), nullptr);
                EXPECT_EQ(filter->Book().String(sheet.Cell(column, row)->TextIndex()),
                          cases[static_cast<std::size_t>(row - 1)].second)
                    << row << " " << column;
            }
        }
    }
}

// A destination that cannot be created fails at Close, in German words naming the file.
TEST_F(ExcelExportTest, SaveFailureEndsTheExport) {
    for (const Version& v : kVersions) {
        // The folder fehlt does not exist, and the filter does not create it.
        auto filter = CreateFilter(v, Path("fehlt/mappe.xls"));
        SetColumns(*filter, {{"A", dtAlphanumeric}});
        filter->Open();
        AppendRow(*filter, {"x"});
        try {
            filter->Close();
            ADD_FAILURE() << v.name << " saved into a missing folder";
        } catch (const EExportFilterError& e) {
            // The message carries the file path and the system error number, here ENOENT for the
            // missing folder.
            EXPECT_EQ(e.Message(),
                      Format("Beim Anlegen der Datei %s trat der Fehler %d auf.", Path("fehlt/mappe.xls"), ENOENT))
                << v.name;
        }
        EXPECT_FALSE(std::filesystem::exists(Path("fehlt"))) << v.name;
    }
}

// The largest exports of both versions are written in full; saving more than 20000 sheet rows
// shows the wait window for the time of saving.
TEST_F(ExcelExportTest, RecordLimitsAndWaitWindow) {
    struct Case {
        int version;  // index into kVersions
        int records;
        bool waits;
    };
    // Records plus the header row give the sheet rows. 19999 records make 20000 rows and no wait
    // window; 20000 records make 20001 rows and one window.
    const Case cases[] = {{0, 16383, false}, {1, 19999, false}, {1, 20000, true}, {1, 65535, true}};
    std::string files;
    for (const Case& c : cases) {
        const Version& v = kVersions[c.version];
        SCOPED_TRACE(Format("%s %d", v.name, c.records));
        ScriptedUserInteraction ui;
        UserInteractionGuard guard(ui);
        const std::string path = Path(Format("%s-%d.xls", v.name, c.records));
        auto filter = CreateFilter(v, path);
        SetColumns(*filter, {{"Nr", dtInteger}});
        filter->Open();
        for (int i = 1; i <= c.records; ++i) AppendRow(*filter, {std::to_string(i)});
        // Appending never shows the wait window; only saving in Close does.
        EXPECT_TRUE(ui.Waits().empty());
        filter->Close();
        ASSERT_EQ(ui.Waits().size(), c.waits ? 1u : 0u);
        if (c.waits) {
            EXPECT_EQ(ui.Waits()[0]->title, "Datei speichern");
            EXPECT_EQ(ui.Waits()[0]->text, "Datei wird gespeichert...");
            EXPECT_TRUE(ui.Waits()[0]->destroyed);
        }
        files += " '" + path + "'";
    }
    // The threshold counts sheet rows: 20000 does not show the window, 20001 does.
    EXPECT_FALSE(TExcelExportFilter::ShowsWaitWindow(20000));
    // One record more than the sheet holds (the converter refuses such exports beforehand) ends
    // in an error naming the workbook, without a damaged file.
    for (const Version& v : kVersions) {
        const std::string path = Path(std::string(v.name) + "-over.xls");
        auto filter = CreateFilter(v, path);
        SetColumns(*filter, {{"Nr", dtInteger}});
        filter->Open();
        try {
            // The loop runs maxRecords + 1 times, one record beyond the limit. The error may come
            // from AppendRow or from Close, and both sit inside the try.
            for (int i = 0; i <= v.maxRecords; ++i) AppendRow(*filter, {"1"});
            filter->Close();
            ADD_FAILURE() << v.name << " saved more rows than a sheet holds";
        } catch (const EExportFilterError& e) {
            EXPECT_EQ(e.Message(), "Die Excel-Arbeitsmappe \"" + path + "\" kann nicht erstellt werden.") << v.name;
        }
        // No file is left behind, whether damaged or complete.
        EXPECT_FALSE(std::filesystem::exists(path)) << v.name;
    }
    EXPECT_TRUE(TExcelExportFilter::ShowsWaitWindow(20001));

    // Sheet name, row count, header and last value of each file.
    const std::string script =
        "import sys, xlrd\n"
        "for p in sys.argv[1:]:\n"
        "  s = xlrd.open_workbook(p).sheet_by_index(0)\n"
        "  print(s.name, s.nrows, s.cell_value(0, 0), s.cell_value(s.nrows - 1, 0))";
    int status = 0;
    const std::string out = test::Run(test::Python() + " -c '" + script + "'" + files + " 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    // nrows counts the header row, so each count is one above the number of records. The last Nr
    // equals the record count as a float.
    EXPECT_EQ(out,
              "Mappe1 16384 Nr 16383.0\nMappe1 20000 Nr 19999.0\nMappe1 20001 Nr 20000.0\n"
              "Mappe1 65536 Nr 65535.0\n");
}

}  // namespace
}  // namespace vk
