// velorand-cli --stat: output bytes, refused sources, failures and wrong calls.
#include <string>
#include <vector>

#include <zip.h>

#include "cli/cli_fixture.h"
#include "generator/vl_generator.h"

namespace vk::clitest {
namespace {

// Checks velorand-cli --stat on generated delivery records written as TXT, CSV and XML files and
// as ZIP archives, against exact text or JSON on standard output, messages on standard error and
// exit codes. Record takes a record from TVLGenerator(3) and overrides only the address attribute
// and the ID, so the statistics depend on those two values alone. Csv, Txt and Xml wrap records in
// each file format. kThreeRecords is the expected text whenever the records (5,42), (10,7) and
// (5,42) are read, however they are spread over files. The failure test writes one bad file per
// case and puts its path in place of %s.
gen::VLRecordValues Record(int index, const std::string& adrMerk, const std::string& velRndID) {
    gen::VLRecordValues r = gen::TVLGenerator(3).MakeRecord(0, index);
    r.Values[vfAdrMerk] = adrMerk;
    r.Values[vfVelRndID] = velRndID;
    return r;
}

// A header line first, then one line per record, all ending in CRLF.
std::string Csv(const std::vector<gen::VLRecordValues>& records) {
    std::string text = std::string(kVLCsvHeader) + "\r\n";
    for (const auto& r : records) text += gen::FormatCsvLine(r) + "\r\n";
    return text;
}

// No header: the formatted records are appended one after the other with nothing added between
// them.
std::string Txt(const std::vector<gen::VLRecordValues>& records) {
    std::string text;
    for (const auto& r : records) text += gen::FormatTxtRecord(r);
    return text;
}

// An ISO-8859-1 declaration and the VelRnd-Kunde/Envelope wrapper with CRLF line ends, the records
// in between.
std::string Xml(const std::vector<gen::VLRecordValues>& records) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<VelRnd-Kunde>\r\n<Envelope Version=\"1\">\r\n";
    for (const auto& r : records) text += gen::FormatXmlRecord(r, true);
    return text + "</Envelope>\r\n</VelRnd-Kunde>\r\n";
}

// Attribute 5 occurs twice and is printed as "05"; attribute 10 occurs once. ID 42 occurs twice
// and ID 7 once. IDs are listed 7 before 42, so in numeric order, and their description column
// stays empty.
const char* const kThreeRecords =
    "3 Datensätze; 2 Adressmerkmale; 2 Velorand-IDs\n"
    "Adressmerkmal:\n"
    "05\t2\t<unbekannt>\n"
    "10\t1\tEmpfänger/Firma unter der angegebenen Anschrift nicht zu ermitteln\n"
    "Velorand-ID:\n"
    "7\t1\t\n"
    "42\t2\t\n";

// Two records in the TXT file and one in the CSV file add up to the three of kThreeRecords.
TEST_F(CliTest, StatisticsOfSeveralFormats) {
    const std::string txt = Write("a.txt", Txt({Record(0, "5", "42"), Record(1, "10", "7")}));
    const std::string csv = Write("b.csv", Csv({Record(2, "5", "42")}));
    const CliResult r = Run({"--stat", txt, csv});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kThreeRecords);
    EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, ArchiveAndDuplicateSource) {
    const std::string txt = Write("a.txt", Txt({Record(0, "5", "42"), Record(1, "10", "7")}));
    const std::string xml = Xml({Record(2, "5", "42")});
    const std::string zip = (dir / "c.zip").string();
    int error = 0;
    // zip_source_buffer is given 0, so libzip does not take over xml; the buffer must stay alive
    // until zip_close, which writes the data.
    zip_t* z = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    zip_file_add(z, "c.xml", zip_source_buffer(z, xml.data(), xml.size(), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    // The second txt is refused with a message on standard error, yet the exit code stays 0 and
    // the counts stay at three.
    const CliResult r = Run({"--stat", txt, zip, txt, "REGKEYPREFIX=Probe"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kThreeRecords);
    EXPECT_EQ(r.err, "Die Datei \"" + txt + "\" ist bereits in der Liste enthalten.\n");
    // The settings went one level deeper, with the answers forced at every start.
    const std::string registry = Read(dir / "config" / "registry.txt");
    EXPECT_NE(registry.find("Velorand-Konverter\tProbe\tSettings\tDlgs\n"), std::string::npos) << registry;
    EXPECT_NE(registry.find("1100\t7"), std::string::npos) << registry;
    // Extraction folders are gone after the run.
    std::vector<std::string> left;
    // Walks everything left under the run folder after the process ended.
    for (const auto& e : fs::recursive_directory_iterator(dir / "run")) left.push_back(e.path().string());
    EXPECT_EQ(left.size(), 1u);  // the private temporary folder itself, empty
}

// An archive of many more members than the process may hold open files.
TEST_F(CliTest, StatisticsOfAnArchiveWithManyMembersUnderALowOpenFileLimit) {
    // 600 members against the limit of 256 given to Run. Odd indexes use attribute 5 and even ones
    // use 10, all with ID 42, which gives 2 attributes and 1 ID.
    constexpr int kMembers = 600;
    // Holds every member's text until zip_close, since the buffers are not copied before then.
    std::vector<std::string> contents;
    for (int i = 0; i < kMembers; ++i) contents.push_back(Txt({Record(i, i % 2 ? "5" : "10", "42")}));
    const std::string zip = (dir / "viele.zip").string();
    int error = 0;
    zip_t* z = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < kMembers; ++i) {
        const std::string& content = contents[static_cast<std::size_t>(i)];
        const std::string name = std::to_string(i) + ".txt";
        zip_file_add(z, name.c_str(), zip_source_buffer(z, content.data(), content.size(), 0), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
    const CliResult r = Run({"--stat", zip}, 256);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("600 Datensätze; 2 Adressmerkmale; 1 Velorand-ID\n")) << r.out;
    EXPECT_EQ(r.err, "");
}

// One badly formed source, the file name it is written under, and the message expected on standard
// error.
struct Failure {
    const char* name;
    std::string content;
    const char* message;  // %s is the file's path
};

// Cases in order: the first byte of a TXT record cut off, an unknown CSV header, one field too
// many, the month 13 in the franking date, a foreign XML root, an unclosed envelope, and a ZIP
// signature followed by junk.
TEST_F(CliTest, FailuresGoToStandardErrorWithExitCodeOne) {
    std::string line = gen::FormatCsvLine(Record(0, "5", "1"));
    auto badDate = Record(1, "5", "1");
    badDate.Values[vfFrkDat] = "2025-13-01";
    const std::vector<Failure> cases = {
        {"short.txt", Txt({Record(0, "5", "1")}).substr(1), "Die Datei \"%s\" hat ein unbekanntes Format."},
        {"header.csv", "UebgID;Fehlercodes\r\n", "Die Datei \"%s\" hat ein unbekanntes Format."},
        {"fields.csv", std::string(kVLCsvHeader) + "\r\n" + line + ";\"x\"\r\n",
         "Fehler beim Lesen der Datei \"%s\".\n(Unbekanntes Format.)"},
        {"date.txt", Txt({badDate}), "Fehler beim Lesen der Datei \"%s\".\n(Ungültiges Frankierdatum \"2025-13-01\".)"},
        {"foreign.xml", "<?xml version=\"1.0\"?><Kunde/>", "Die Datei \"%s\" hat ein unbekanntes Format."},
        {"broken.xml", "<VelRnd-Kunde><Envelope Version=\"1.0\">", "Die Datei \"%s\" hat ein unbekanntes Format."},
        {"broken.zip", "PK\x03\x04 no archive", "Das Archiv \"%s\" konnte nicht geöffnet werden."},
    };
    for (const Failure& c : cases) {
        const std::string path = Write(c.name, c.content);
        const CliResult r = Run({"--stat", path});
        std::string expected = c.message;
        // Only the first %s is replaced; each message holds exactly one.
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, expected + "\n") << c.name;
    }
    // Kept outside the table, because Write would create the file.
    const std::string missing = (dir / "none.txt").string();
    const CliResult r = Run({"--stat", missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Die Datei \"" + missing + "\" existiert nicht.\n");
}

// The same statistics as one JSON object, in the text's order; an archive is named once.
TEST_F(CliTest, StatisticsAsJson) {
    const std::string txt = Write("a.txt", Txt({Record(0, "5", "42"), Record(1, "10", "7")}));
    const std::string xml = Xml({Record(2, "5", "42")});
    const std::string zip = (dir / "c\t1.zip").string();  // a name that JSON must escape
    int error = 0;
    zip_t* z = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    zip_file_add(z, "c.xml", zip_source_buffer(z, xml.data(), xml.size(), 0), 0);
    zip_file_add(z, "d.xml", zip_source_buffer(z, xml.data(), xml.size(), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    const CliResult r = Run({"--json", "--stat", txt, zip});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // A tab in a file name comes out in JSON as backslash-t, so the expected path is built with
    // those two characters.
    const std::string quotedZip = (dir / "c\\t1.zip").string();
    EXPECT_EQ(r.out,
              "{\"records\":4,\"attributes\":[{\"value\":\"05\",\"description\":\"<unbekannt>\",\"count\":3},"
              "{\"value\":\"10\",\"description\":\"Empfänger/Firma unter der angegebenen Anschrift nicht zu "
              "ermitteln\",\"count\":1}],\"ids\":[{\"value\":\"7\",\"count\":1},{\"value\":\"42\",\"count\":3}],"
              "\"sources\":[\"" +
                  txt + "\",\"" + quotedZip + "\"]}\n");
}

}  // namespace
}  // namespace vk::clitest
