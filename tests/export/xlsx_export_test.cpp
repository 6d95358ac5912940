// The Excel 2007-365 filter (format 10): its registration beside the Excel 97 format, the sheet
// read back by openpyxl (cells, types, fonts, number formats, widths), the field error handler,
// and the temporary file that replaces the destination only on success.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/format.h"
#include "excel/excel_test_util.h"
#include "export/excel_export_filter.h"
#include "export/export_formats.h"
#include "export/filter_test_util.h"
#include "export/xlsx_export_filter.h"
#include "fields/data_field_def.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::Column;
using test::Rows;

// Builds format 10 filters in the test's own folder, reads their workbooks back through a Python
// script, and lists what is left in the folder.
class XlsxExportTest : public test::FilterTest {
protected:
    std::unique_ptr<TXlsxExportFilter> Create(const std::string& name) const {
        std::unique_ptr<TExportFilter> filter = ExportFormatOf(kXlsxFormatID).Create(Path(name));
        // The format table hands out a general TExportFilter, and dynamic_cast gives null if it is
        // not an xlsx filter, which the registration test checks with ASSERT_NE.
        return std::unique_ptr<TXlsxExportFilter>(dynamic_cast<TXlsxExportFilter*>(filter.release()));
    }
    // openpyxl's view of a workbook (see read_xlsx.py).
    static std::string Dump(const std::string& file) {
        int status = 0;
        const std::string out =
            test::Run(test::Python() + " " VK_SOURCE_DIR "/tests/export/read_xlsx.py dump '" + file + "' 2>&1", status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }
    // The files of the test folder, without the folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_.Path()))
            names.push_back(entry.path().filename().string());
        // Sorting keeps comparisons independent of directory order. Any temporary file left behind
        // would appear in this list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Registered as format 10 with the Excel 97 format's field rules; listed in the file dialogs.
TEST_F(XlsxExportTest, RegisteredBesideExcel97WithItsFieldRules) {
    const TExportFormat& xlsx = ExportFormatOf(kXlsxFormatID);
    const TExportFormat& excel97 = ExportFormatOf(kExcel97FormatID);
    EXPECT_STREQ(xlsx.Description, "Excel 2007-365");
    EXPECT_STREQ(xlsx.Extension, "xlsx");
    // This is one row under a sheet's 1048576 rows, and the header takes row 1.
    EXPECT_EQ(xlsx.MaxRecords, 1048575);
    EXPECT_EQ(xlsx.VariableWidth, excel97.VariableWidth);
    EXPECT_EQ(xlsx.HasOptions, excel97.HasOptions);
    EXPECT_EQ(xlsx.CanChangeFieldType, excel97.CanChangeFieldType);
    EXPECT_EQ(xlsx.MaxFieldNameLength, excel97.MaxFieldNameLength);
    EXPECT_STREQ(xlsx.ValidFieldNameChars, excel97.ValidFieldNameChars);
    EXPECT_EQ(xlsx.OffersFieldPreselection, excel97.OffersFieldPreselection);
    // The empty, blank, umlaut and bar names must get the same verdict and the same two returned
    // strings from both formats.
    for (const std::string name : {"", "  ", "Straße", "a|b"}) {
        std::string m1, s1, m2, s2;
        EXPECT_EQ(xlsx.ValidateFieldName(name, m1, s1), excel97.ValidateFieldName(name, m2, s2)) << name;
        EXPECT_EQ(m1, m2);
        EXPECT_EQ(s1, s2);
    }

    int listed = 0;
    // Counts the entries matching text, id and record limit together, so exactly one entry is
    // listed.
    for (const TExportFilterName& name : GetExportFilterNames())
        listed +=
            name.Text == "Excel 2007-365 (*.xlsx)" && name.Format->FormatID == 10 && name.Format->MaxRecords == 1048575;
    EXPECT_EQ(listed, 1);

    auto filter = Create("mappe.xlsx");
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(filter->Active());
    // Configure succeeds without a dialog, and SetOptions ignores any text, so GetOptions stays
    // empty.
    EXPECT_TRUE(filter->Configure(TWindowRef()));
    filter->SetOptions("1|irgendwas");
    EXPECT_EQ(filter->GetOptions(), "");
    EXPECT_EQ(filter->MaxFieldLength(dtAlphanumeric), -1);
    EXPECT_TRUE(Files().empty());  // the constructor only prepares
}

// Every data type, umlauts, line breaks, empty values and an unreadable logical value that the
// handler lets pass, as openpyxl reads them: the Excel 97 sheet's cells, fonts and formats.
TEST_F(XlsxExportTest, EveryDataTypeReadBackByOpenpyxl) {
    const std::vector<Column> columns{
        {"Name", dtAlphanumeric}, {"Anzahl", dtInteger}, {"Betrag", dtFloat},       {"Datum", dtDate},
        {"Preis", dtCurrency},    {"Zeit", dtTime},      {"Zeitpunkt", dtDateTime}, {"Aktiv", dtBoolean},
        {"Bemerkung", dtInfo},    {"Kürzel", 0},
    };
    // "zwölf" turns into 0 without reaching the handler, while the "?" logical value does reach
    // it. The escaped sequences in I2 and J3, and every CR, LF or CRLF, come back as one line
    // break each. The value 3000000000 stays a number even though it exceeds 32 bits.
    const Rows rows{
        {"Müller-Lüdenscheidt", "42", "1234,5", "24.12.26", "1.234,56 €", "12:34:56", "24.12.2026 12:34:56", "Ja",
         "Zeile 1\xC2\x8D\xC2\x81Zeile 2", "Straße"},
        {"Preis in €", "zwölf", "-0,1", "", "-5,25 €", "", "", "N", "a\r\nb\rc\nd", "x\xC2\x8D\xC2\x90y"},
        {"", "3000000000", "", "", "", "", "", "?", "", ""},
        {"", "", "", "", "", "", "", "", "", "zuletzt"},
    };
    auto filter = Create("mappe.xlsx");
    std::vector<int> asked;
    // Records each column index that reaches the handler. Returning true lets the export go on and
    // leaves that cell empty.
    filter->OnFieldError = [&](int index, const std::string&) {
        asked.push_back(index);
        return true;
    };
    SetColumns(*filter, columns);
    filter->Open();
    EXPECT_TRUE(filter->Active());
    // Row 1 holds the header, so the first record goes to row 2.
    EXPECT_EQ(filter->CurrentRow(), 1);
    for (const auto& row : rows) AppendRow(*filter, row);
    EXPECT_EQ(filter->CurrentRow(), 5);  // the empty row counts too
    filter->Close();
    EXPECT_FALSE(filter->Active());
    // Only column 7, the "?" in Aktiv, was ever reported.
    EXPECT_EQ(asked, std::vector<int>{7});
    EXPECT_EQ(Files(), std::vector<std::string>{"mappe.xlsx"});

    const std::string dump = Dump(Path("mappe.xlsx"));
    std::string cells;
    std::vector<double> widths;
    for (const std::string& line : test::Lines(dump)) {
        // Lines starting with "col " carry a column width as their last word. Every other line
        // describes a cell.
        if (line.starts_with("col "))
            widths.push_back(std::stod(line.substr(line.rfind(' ') + 1)));
        else
            cells += line + "\n";
    }
    // The Excel 97 width in 1/256 of a character, to the pixel the format stores.
    ASSERT_EQ(widths.size(), columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // The width follows the header's length in characters. "Kürzel" has 7 bytes in UTF-8 but 6
        // characters, so column 9 uses 6. ColumnWidth returns 1/256 units, hence the division.
        const int chars = c == 9 ? 6 : static_cast<int>(columns[c].name.size());
        EXPECT_NEAR(widths[c], TExcelExportFilter::ColumnWidth(chars, 0) / 256.0, 1.0 / 7) << c;
    }
    // Empty values produce no cell at all (D3, A4). Dates and times stay text but carry a date
    // format and right alignment, and the header cells are bold.
    const std::string expected = R"(sheets "Mappe1"
size 5 x 10
cell A1 text 'Name' | font Courier New 10 bold | fmt General | align general
cell B1 text 'Anzahl' | font Courier New 10 bold | fmt General | align general
cell C1 text 'Betrag' | font Courier New 10 bold | fmt General | align general
cell D1 text 'Datum' | font Courier New 10 bold | fmt General | align general
cell E1 text 'Preis' | font Courier New 10 bold | fmt General | align general
cell F1 text 'Zeit' | font Courier New 10 bold | fmt General | align general
cell G1 text 'Zeitpunkt' | font Courier New 10 bold | fmt General | align general
cell H1 text 'Aktiv' | font Courier New 10 bold | fmt General | align general
cell I1 text 'Bemerkung' | font Courier New 10 bold | fmt General | align general
cell J1 text 'Kürzel' | font Courier New 10 bold | fmt General | align general
cell A2 text 'Müller-Lüdenscheidt' | font Courier New 10 normal | fmt General | align general
cell B2 number 42 | font Courier New 10 normal | fmt #,##0 | align right
cell C2 number 1234.5 | font Courier New 10 normal | fmt #,##0.00;-#,##0.00 | align right
cell D2 text '24.12.26' | font Courier New 10 normal | fmt DD.MM.YY | align right
cell E2 number 1234.56 | font Courier New 10 normal | fmt #,##0.00 €;-#,##0.00 € | align right
cell F2 text '12:34:56' | font Courier New 10 normal | fmt hh:mm:ss | align right
cell G2 text '24.12.2026 12:34:56' | font Courier New 10 normal | fmt DD.MM.YYYY hh:mm:ss | align right
cell H2 bool True | font Courier New 10 normal | fmt General | align general
cell I2 text 'Zeile 1\nZeile 2' | font Courier New 10 normal | fmt General | align general
cell J2 text 'Straße' | font Courier New 10 normal | fmt General | align general
cell A3 text 'Preis in €' | font Courier New 10 normal | fmt General | align general
cell B3 number 0 | font Courier New 10 normal | fmt #,##0 | align right
cell C3 number -0.1 | font Courier New 10 normal | fmt #,##0.00;-#,##0.00 | align right
cell E3 number -5.25 | font Courier New 10 normal | fmt #,##0.00 €;-#,##0.00 € | align right
cell H3 bool False | font Courier New 10 normal | fmt General | align general
cell I3 text 'a\nb\nc\nd' | font Courier New 10 normal | fmt General | align general
cell J3 text 'x\ny' | font Courier New 10 normal | fmt General | align general
cell B4 number 3000000000 | font Courier New 10 normal | fmt #,##0 | align right
cell J5 text 'zuletzt' | font Courier New 10 normal | fmt General | align general
)";
    test::ExpectSameLines(cells, expected);
}

// Until Close succeeds the destination stays as it was: the workbook goes to a temporary file
// beside it (mode of a plainly created file), which an abandoned or failed export removes.
TEST_F(XlsxExportTest, DestinationReplacedOnlyBySuccessfulClose) {
    const std::vector<Column> columns{{"Name", dtAlphanumeric}};
    // The destination already exists with the content "alt", so any early overwrite would show.
    const std::string target = Path("ziel.xlsx");
    { std::ofstream(target) << "alt"; }
    {
        auto filter = Create("ziel.xlsx");
        SetColumns(*filter, columns);
        filter->Open();
        AppendRow(*filter, {"neu"});
        const fs::path temp = filter->TempFileName();
        EXPECT_EQ(temp.parent_path(), fs::path(target).parent_path());
        EXPECT_TRUE(temp.filename().string().starts_with("ziel.xlsx.tmp")) << temp;
        struct stat st {};
        ASSERT_EQ(::stat(temp.c_str(), &st), 0);
        // umask can only be read by setting it, so the old mask is put back at once. With a mask
        // of 022 the expected mode is 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
        // destroyed without Close: an export that failed in the record loop
    }
    // Destroying the filter without Close left the old content in place and removed the temporary
    // file.
    EXPECT_EQ(ReadBytes(target), "alt");
    EXPECT_EQ(Files(), std::vector<std::string>{"ziel.xlsx"});

    {
        auto filter = Create("ziel.xlsx");
        SetColumns(*filter, columns);
        filter->Open();
        AppendRow(*filter, {"?"});
        // Even after a row has been written, the destination stays untouched until Close.
        EXPECT_EQ(ReadBytes(target), "alt");
        filter->Close();
    }
    // "PK" is the zip signature that xlsx files start with.
    EXPECT_TRUE(ReadBytes(target).starts_with("PK"));
    EXPECT_EQ(Files(), std::vector<std::string>{"ziel.xlsx"});

    // A destination that cannot be replaced (a folder): Close fails and cleans up.
    fs::create_directory(Path("ordner.xlsx"));
    fs::path temp;
    {
        auto filter = Create("ordner.xlsx");
        SetColumns(*filter, columns);
        filter->Open();
        AppendRow(*filter, {"x"});
        temp = filter->TempFileName();
        // Replacing a folder fails, Close throws, and the filter still ends up inactive.
        EXPECT_THROW(filter->Close(), EExportFilterError);
        EXPECT_FALSE(filter->Active());
    }
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(Files(), (std::vector<std::string>{"ordner.xlsx", "ziel.xlsx"}));

    // A folder that does not exist: Open fails and leaves nothing.
    auto filter = Create("fehlt/ziel.xlsx");
    SetColumns(*filter, columns);
    // The missing folder "fehlt" makes Open throw before the filter becomes active.
    EXPECT_THROW(filter->Open(), EExportFilterError);
    EXPECT_FALSE(filter->Active());
}

}  // namespace
}  // namespace vk
