// velorand-cli with the Excel 2007-365 format (10): the workbook of a generated delivery holds the
// values of the CSV export of the same records as openpyxl and LibreOffice read them; a saved
// configuration with format 10 runs unattended and names the format in its description file.
#include "cli_fixture.h"
#include "common/format.h"
#include "excel/excel_test_util.h"
#include "generator/vl_generator.h"

namespace vk::clitest {
namespace {

constexpr int kRecords = 40;

class XlsxCliTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        std::ofstream out(dir / "lieferung.txt", std::ios::binary);
        gen::WriteDeliveryFile(out, gen::VLOutputFormat::Txt, gen::TVLGenerator(23), 0, kRecords);
        source = (dir / "lieferung.txt").string();
    }
    std::string Out(const std::string& name) const { return (dir / name).string(); }
    // read_xlsx.py's verdict, "same ROWS x COLUMNS" when every cell matches the CSV.
    static std::string Compare(const std::string& mode, const std::string& file, const std::string& csv) {
        int status = 0;
        const std::string out = test::Run(test::Python() + " " VK_SOURCE_DIR "/tests/export/read_xlsx.py " + mode +
                                              " '" + file + "' '" + csv + "' 2>&1",
                                          status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }

    std::string source;
};

TEST_F(XlsxCliTest, WorkbookHoldsTheCsvExportsValues) {
    for (const std::string format : {"10", "3"}) {
        const CliResult r = Run({"--format=" + format, "--out=" + Out(format == "3" ? "a.csv" : "a.xlsx"), source});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    const std::string same = Format("same %d x 56\n", kRecords + 1);
    EXPECT_EQ(Compare("compare", Out("a.xlsx"), Out("a.csv")), same);

    int status = 0;
    test::Run("command -v soffice", status);
    if (status != 0) GTEST_SKIP() << "soffice (LibreOffice) is not installed: the LibreOffice check is skipped";
    // Semicolons, quoted text cells, UTF-8 and unformatted numbers; a private profile.
    const std::string log =
        test::Run("cd '" + dir.string() + "' && LC_ALL=C.UTF-8 soffice -env:UserInstallation=file://" + dir.string() +
                      "/lo-profile --headless --norestore --convert-to 'csv:Text - txt - csv "
                      "(StarCalc):59,34,76,1,,0,true,true,false'"
                      " --outdir lo a.xlsx 2>&1",
                  status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(Compare("compare-lo", Out("lo/a.csv"), Out("a.csv")), same);
}

TEST_F(XlsxCliTest, SavedConfigurationWithFormat10RunsUnattended) {
    const CliResult saved =
        Run({"--format=10", "--description", "--out=" + Out("b.xlsx"), "--save-cfg=" + Out("b.cfg"), source});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_NE(Read(Out("b-descr.txt")).find("Excel 2007-365"), std::string::npos);
    fs::remove(Out("b.xlsx"));
    const CliResult r = Run({"/CFG=" + Out("b.cfg"), "/EXECUTE"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(Run({"--format=3", "--out=" + Out("b.csv"), source}).exitCode, 0);
    EXPECT_EQ(Compare("compare", Out("b.xlsx"), Out("b.csv")), Format("same %d x 56\n", kRecords + 1));
    EXPECT_EQ(Run({"--format=11", "--out=" + Out("c.xlsx"), source}).exitCode, 2);
}

}  // namespace
}  // namespace vk::clitest
