// velorand-cli as a command-line tool: --version, --help, --list-formats, the GNU option forms,
// the one-line answers to wrong calls, and export to standard output.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/json_text.h"
#include "cli_fixture.h"
#include "common/codepage.h"
#include "generator/vl_generator.h"

namespace vk::clitest {
namespace {

// Every one-line answer to a wrong call ends with this sentence, so the expected standard error is
// the case's line followed by it.
constexpr const char* kSeeHelp = " Die Aufrufe zeigt \"velorand-cli --help\".\n";

class CommandLineTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        // Binary mode writes the generated delivery's bytes unchanged. The tests read and compare
        // these bytes.
        std::ofstream out(dir / "lieferung.txt", std::ios::binary);
        gen::WriteDeliveryFile(out, gen::VLOutputFormat::Txt, gen::TVLGenerator(5), 0, 12);
        source = (dir / "lieferung.txt").string();
    }
    std::string Out(const std::string& name) const { return (dir / name).string(); }
    // Every file below the test folder except the program's own folders.
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        // Paths are compared with the config folder's path as a prefix to skip everything under
        // it. The fixture's stdout.txt and stderr.txt are also left out.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && !e.path().string().starts_with((dir / "config").string()) &&
                e.path().filename() != "stdout.txt" && e.path().filename() != "stderr.txt")
                files.push_back(e.path().lexically_relative(dir).string());
        // Sorting makes the result independent of the directory order, e.g. {"lieferung.txt"} when
        // nothing else was written.
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string source;
};

TEST_F(CommandLineTest, VersionHelpAndFormatList) {
    const CliResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "velorand-cli 1.1.0\n");

    const CliResult formats = Run({"--list-formats"});
    EXPECT_EQ(formats.exitCode, 0);
    // One tab-separated line per format: number, name, extension and a limit that is a number or
    // "unbegrenzt". Numbers 7 and 8 are not listed, and "--format=7" is refused below.
    EXPECT_EQ(formats.out,
              "1\tTextdatei (Trennzeichen)\ttxt\tunbegrenzt\n"
              "2\tFormatierter Text (Leerzeichen getrennt)\tprn\tunbegrenzt\n"
              "3\tCSV-Datei\tcsv\tunbegrenzt\n"
              "4\tdBASE III,IV-Datei\tdbf\tunbegrenzt\n"
              "5\tMS Excel 5.0-Arbeitsmappe\txls\t16383\n"
              "6\tMS Excel 97-Arbeitsmappe\txls\t65535\n"
              "9\tXML-Datei\txml\tunbegrenzt\n"
              "10\tExcel 2007-365\txlsx\t1048575\n");

    // The long and short forms must give the same text. It goes to standard output with an empty
    // standard error, and each fragment is only searched for, not matched as a whole.
    for (const char* help : {"--help", "-h"}) {
        const CliResult r = Run({help});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        for (const char* expected :
             {"   1  Textdatei (Trennzeichen) (*.txt)\n", "  10  Excel 2007-365 (*.xlsx)\n",
              "      7 Zeichensatz: 0 Windows, 1 DOS, 2 UTF-8\n      Vorgabe: 0|1|;|\"|0|\\r\\n|0\n",
              "      5 Beschreibungsdatei (*.INF) schreiben: 1 ja, 0 nein\n      Vorgabe: 0|\\r\\n|1|0|1\n",
              "      Vorgabe: 1|adressen|adresse|1|1|2|0\n", "Exit-Status: 0 Erfolg, 1 Fehler", "2 falscher Aufruf",
              "--list-formats", "--json", "--out=ZIEL"}) {
            EXPECT_NE(r.out.find(expected), std::string::npos) << expected;
        }
    }
}

TEST_F(CommandLineTest, WrongCallsGiveOneLineNamingTheProblem) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // Every case must end with exit code 2, nothing on standard output, and exactly its line plus
    // kSeeHelp on standard error. args[0] labels a failure.
    for (const Case& c : {
             Case{{"--gibtsnicht", source}, "Unbekannte Option \"--gibtsnicht\"."},
             Case{{"--format=1", "--out=" + Out("x"), "--fitler", source}, "Unbekannte Option \"--fitler\"."},
             Case{{"--format=1", source, "--out"}, "Bei der Option \"--out\" fehlt der Wert."},
             Case{{"--stat=ja", source}, "Die Option \"--stat\" erwartet keinen Wert."},
             Case{{"--stat"}, "Bei --stat fehlt die Quelldatei."},
             Case{{"REGKEYPREFIX=x", "--stat"}, "Bei --stat fehlt die Quelldatei."},
             Case{{"--news", "--json"}, "Die Option \"--json\" passt nicht zu diesem Aufruf."},
             Case{{"--format=1", source},
                  "Für einen Export sind --format=, --out= und mindestens eine Quelldatei nötig."},
             Case{{"--format=7", "--out=" + Out("x"), source}, "Unbekanntes Exportformat \"7\"."},
             Case{{"/CFG=" + Out("a.cfg")}, "Eine Konfigurationsdatei wird nur mit /EXECUTE ausgeführt."},
             Case{{"/EXECUTE", "--format=1"},
                  "/EXECUTE führt die Konfigurationsdatei aus; Format und Optionen stehen in ihr."},
             Case{{"--save-cfg=", "--format=1", "--out=" + Out("x"), source}, "Bei --save-cfg fehlt der Dateiname."},
             Case{{"--format=1", "--out=" + Out("x"), "--save-cfg", source},
                  "Ohne /EXECUTE braucht --save-cfg einen Dateinamen: --save-cfg=DATEI."},
             Case{{"--format=6", "--out=-", source},
                  "Das Format \"MS Excel 97-Arbeitsmappe\" kann nicht auf die Standardausgabe geschrieben werden; das "
                  "können nur Textdatei, CSV-Datei und XML-Datei."},
             Case{{source}, "Unerwartetes Argument \"" + source + "\"."},
         }) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_EQ(r.out, "") << c.args[0];
        EXPECT_EQ(r.err, c.line + kSeeHelp) << c.args[0];
    }
    // None of the wrong calls may leave a file behind, not even the "x" named with --out=.
    EXPECT_EQ(Files(), std::vector<std::string>{"lieferung.txt"});
}

TEST_F(CommandLineTest, WithoutArgumentsTheUsageGoesToStandardError) {
    const CliResult r = Run({});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // rfind at position 0 checks that standard error starts with the usage text.
    EXPECT_EQ(r.err.rfind("Aufruf:\n  velorand-cli --stat [--json] QUELLE...\n", 0), 0u) << r.err;
}

// "--name value" reads as "--name=value"; "--" ends the options, so a file may start with "-";
// paths that merely contain the classic switch names are no switches.
TEST_F(CommandLineTest, GnuFormsAndPathsThatLookLikeSwitches) {
    // A source whose name starts with "-" can only be passed after "--".
    fs::copy_file(source, dir / "-heute.txt");
    // The output path then contains "CFG=" and "executed". It must still be taken as a plain path.
    fs::create_directories(dir / "executed" / "CFG=x");
    const std::string executed = Out("executed/CFG=x/a.txt");
    ASSERT_EQ(Run({"--format=3", "--out=" + Out("gleich.csv"), source}).exitCode, 0);
    ASSERT_EQ(Run({"--format", "3", "--out", Out("getrennt.csv"), "--", Out("-heute.txt")}).exitCode, 0);
    const CliResult r = Run({"--format=3", "--out=" + executed, source});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // All three runs export the same delivery, so the three outputs must be equal.
    EXPECT_EQ(Read(Out("getrennt.csv")), Read(Out("gleich.csv")));
    EXPECT_EQ(Read(executed), Read(Out("gleich.csv")));
    // The size check shows the export is not empty.
    EXPECT_GT(Read(executed).size(), 1000u);
}

// "--out=-": the export goes to standard output, without ".INF" or description file; the files
// written meanwhile are gone.
TEST_F(CommandLineTest, ExportToStandardOutput) {
    // These formats succeed on standard output. Each is first written to a file as the reference.
    for (const char* format : {"1", "2", "3", "9"}) {
        const std::string file = Out(std::string("datei") + format);
        ASSERT_EQ(Run({"--format=" + std::string(format), "--out=" + file, source}).exitCode, 0);
        const CliResult r = Run({"--format", format, "--out", "-", source});
        EXPECT_EQ(r.exitCode, 0) << format << r.err;
        EXPECT_EQ(r.err, "") << format;
        EXPECT_EQ(r.out, Read(file)) << format;
        // The file export may write an ".INF" beside its file. Removing both leaves only the
        // source, so the check below shows the standard-output runs wrote nothing.
        fs::remove(file);
        fs::remove(file + ".INF");
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"lieferung.txt"});
    // A saved job with a binary format refuses too, as a failed run.
    ASSERT_EQ(Run({"--format=4", "--out=" + Out("a.dbf"), "--save-cfg=" + Out("dbase.cfg"), source}).exitCode, 0);
    // The saved dBASE job fails with exit code 1, not the 2 of a wrong call.
    const CliResult r = Run({"/CFG=" + Out("dbase.cfg"), "/EXECUTE", "--out=-"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Das Format \"dBASE III,IV-Datei\" kann nicht auf die Standardausgabe geschrieben werden"),
              std::string::npos)
        << r.err;
}

// "--options" takes the UTF-8 character set: names with umlauts in UTF-8, and every fixed-width
// line as many characters long.
TEST_F(CommandLineTest, Utf8CharacterSet) {
    const std::string example = std::string(VK_SOURCE_DIR) + "/examples/lieferung/velorand_beispiel.txt";
    // The seventh field is the character set, 2 being UTF-8 as the help text shows. The line end
    // here is a bare "\n".
    const CliResult delimited = Run({"--format=1", "--options=0|1|;|\"|0|\n|2", "--out=-", example});
    ASSERT_EQ(delimited.exitCode, 0) << delimited.err;
    EXPECT_NE(delimited.out.find("\"\u00d6zt\u00fcrk\""), std::string::npos);
    const CliResult fixed = Run({"--format=2", "--options=0|\n|2|0|0", "--out=-", example});
    ASSERT_EQ(fixed.exitCode, 0) << fixed.err;
    EXPECT_NE(fixed.out.find("\u00d6zt\u00fcrk "), std::string::npos);
    std::set<std::size_t> widths;
    std::istringstream lines(fixed.out);
    // Utf8Length counts characters, not bytes, so equal widths leave a single value in the set.
    for (std::string line; std::getline(lines, line);) widths.insert(Utf8Length(line));
    EXPECT_EQ(widths.size(), 1u);
    // Byte size differing from character count proves multi-byte characters are present.
    EXPECT_NE(fixed.out.size(), Utf8Length(fixed.out));  // there are characters of several bytes
}

TEST(JsonTextTest, StringsAreEscapedToValidJson) {
    struct Case {
        std::string text;
        std::string json;
    };
    for (const Case& c : {
             Case{"Müller", "\"Müller\""},
             Case{"a\"b\\c", "\"a\\\"b\\\\c\""},
             Case{"z1\r\nz2\t\x1a", "\"z1\\r\\nz2\\t\\u001a\""},
             Case{"kaputt\xC3(", "\"kaputt\\ufffd(\""},
             Case{"", "\"\""},
         }) {
        std::string out = "[";
        cli::AppendJsonString(out, c.text);
        EXPECT_EQ(out, "[" + c.json) << c.text;
    }
}

}  // namespace
}  // namespace vk::clitest
