// The Velorand loader: format checks, record counts and positions, record reads and their
// failures, filter values and sort keys.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/format.h"
#include "common/regional.h"
#include "common/xml_document.h"
#include "converter/record_filters.h"
#include "converter/sort_fields.h"
#include "velorand/velorand_fixture.h"

namespace vk::vltest {
namespace {

// Format fills the %s with the full path of the checked file, so each expected refusal is built
// from the same path the test wrote.
const char* const kUnknown = "Die Datei \"%s\" hat ein unbekanntes Format.";

// Runs the loader's format check on a freshly opened source and returns "ok" on a pass, or the
// message the check filled in, so one string comparison covers both outcomes.
std::string CheckMessage(TVelorandLoader& loader, const std::string& path) {
    TfcSourceFile file(path, true);
    file.Open();
    std::string message;
    return loader.CheckFile(file, message) ? std::string("ok") : message;
}

// ---- Format checks

struct CheckCase {
    // Also the file name written to the test folder; the cases rely on its extension choosing the
    // check, as empty.txt passes while empty.xml is refused.
    const char* name;
    std::string content;
    // Whether the check is expected to pass; a failing case expects the unknown-format message
    // naming the file.
    bool ok;
};

TEST_F(VelorandTest, FormatCheckAcceptsAndRefusesByContent) {
    const std::string record = gen::FormatTxtRecord(Record(0));
    std::string upperHeader = CsvFile({Record(0)});
    // Only the first kVLCsvHeaderSize characters, the header, are upper-cased; the record line
    // stays as generated, so the case shows the header comparison ignores letter case.
    for (std::size_t i = 0; i < kVLCsvHeaderSize; ++i) upperHeader[i] = static_cast<char>(std::toupper(upperHeader[i]));
    // TXT content must be whole records (an empty file passes, one byte short of a second record
    // fails); XML needs the known root and an Envelope version equal to 1 after trimming blanks; a
    // DOCTYPE with an entity is refused; any other extension passes whatever its content.
    const std::vector<CheckCase> cases = {
        {"empty.txt", "", true},
        {"two.txt", record + record, true},
        {"short.txt", record + record.substr(0, kVLTxtRecordSize - 1), false},
        {"upper.TXT", record, true},
        {"header.csv", CsvFile({Record(0)}), true},
        {"capitals.csv", upperHeader, true},
        {"shortheader.csv", std::string(kVLCsvHeader.substr(0, kVLCsvHeaderSize - 1)), false},
        {"wrongheader.csv", "X" + std::string(kVLCsvHeader.substr(1)) + "\r\n", false},
        {"good.xml", XmlFile({Record(0)}), true},
        {"noenvelope.xml", "<VelRnd-Kunde><pos/></VelRnd-Kunde>", true},
        {"version1.xml", XmlFile({}, "<Envelope Version=\" 1 \">"), true},
        {"blanks.xml", XmlFile({}, "<Envelope Version=\" 1.0 \">"), true},
        {"version2.xml", XmlFile({Record(0)}, "<Envelope Version=\"2\">"), false},
        {"noversion.xml", XmlFile({}, "<Envelope>"), false},
        {"foreign.xml", "<?xml version=\"1.0\"?>\r\n<Kunde><Envelope Version=\"1.0\"/></Kunde>\r\n", false},
        {"broken.xml", XmlFile({Record(0)}).substr(0, 300), false},
        {"empty.xml", "", false},
        {"entity.xml", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><VelRnd-Kunde/>", false},
        {"cp1252.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><VelRnd-Kunde>\x80</VelRnd-Kunde>", true},
        {"other.dat", "anything", true},
    };
    for (const CheckCase& c : cases) {
        // Each case writes its own file, so a refusal message carries that case's path.
        const std::string path = Write(c.name, c.content);
        EXPECT_EQ(CheckMessage(Loader(), path), c.ok ? std::string("ok") : Format(kUnknown, path)) << c.name;
    }
}

// A passed XML check is remembered for the unchanged file only: a file replaced since is read
// again.
TEST_F(VelorandTest, XmlCheckIsRepeatedForAChangedFile) {
    const std::string good = XmlFile({Record(0)});
    const std::string path = Write("again.xml", good);
    // The second check of the unchanged file must give the same result as the first.
    EXPECT_EQ(CheckMessage(Loader(), path), "ok");
    EXPECT_EQ(CheckMessage(Loader(), path), "ok");
    // Twenty bytes shorter, so the file's size alone already differs from the one that passed.
    Write("again.xml", good.substr(0, good.size() - 20));
    EXPECT_EQ(CheckMessage(Loader(), path), Format(kUnknown, path));
    std::string sameSize = good;
    // The record start tag turns into one that is never closed, while the file keeps exactly its
    // size.
    sameSize[sameSize.find("<pos>") + 1] = 'q';  // "<qos>" is never closed
    Write("again.xml", sameSize);
    // With the size unchanged, only the modification time, pushed five seconds ahead, marks the
    // file as replaced; the check must then parse it again and refuse it.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_EQ(CheckMessage(Loader(), path), Format(kUnknown, path));
}

// The check leaves records of the common shape to the record scanner; wherever such a record
// would change what the XML parser says, the parser reads it.
TEST_F(VelorandTest, XmlCheckJudgesEveryRecordInItsPlace) {
    // The text holds "--" and "?>", which would end a comment or processing instruction, so the
    // same record text means something else once it sits inside one.
    const std::string record = "<pos>\n<Kd_Na1>a--b?>c</Kd_Na1>\n</pos>\n";
    const std::string head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<VelRnd-Kunde>\n";
    const std::string envelope = "<Envelope Version=\"1.0\">\n";
    const std::string tail = "</Envelope>\n</VelRnd-Kunde>\n";
    std::string deep = head, deepEnd;
    // Counting VelRnd-Kunde as level 1, this opens levels 2 to kMaxDepth-1, so a record placed
    // here has its innermost element one level past kMaxDepth.
    for (int i = 2; i < TXMLDocument::kMaxDepth; ++i) deep += "<a>\n", deepEnd += "</a>\n";
    // crlf and cdata pass; a record inside a comment, instruction or attribute, before the root or
    // after its end, without an encoding but with a lone non-UTF-8 byte, or inside an unclosed
    // record, is refused. deepest.xml drops one nesting level and stays at the limit, while
    // deeper.xml is one level past it.
    const std::vector<CheckCase> cases = {
        {"content.xml", head + envelope + record + record + tail, true},
        {"crlf.xml", head + envelope + "<pos>\r\n<Kd_Na1>x</Kd_Na1>\r\n</pos>\r\n" + tail, true},
        {"comment.xml", head + envelope + "<!--\n" + record + "-->\n" + tail, false},
        {"instruction.xml", head + envelope + "<?pi\n" + record + "?>\n" + tail, false},
        {"attribute.xml", head + envelope + "<a b='\n" + record + "'/>\n" + tail, false},
        {"cdata.xml", head + envelope + "<![CDATA[\n" + record + "]]>\n" + tail, true},
        {"prolog.xml", "<?xml version=\"1.0\"?>\n" + record + head.substr(head.find('\n') + 1) + tail, false},
        {"after.xml", head + envelope + tail + record, false},
        {"utf8.xml", "<?xml version=\"1.0\"?>\n<VelRnd-Kunde>\n<pos>\n<Kd_Na1>\xC3</Kd_Na1>\n</pos>\n</VelRnd-Kunde>\n",
         false},
        {"unclosed.xml", head + envelope + "<pos>\n<Kd_Na1>x</Kd_Na1>\n" + record + tail, false},
        {"deepest.xml", deep.substr(0, deep.size() - 4) + record + deepEnd.substr(5) + "</VelRnd-Kunde>\n", true},
        {"deeper.xml", deep + record + deepEnd + "</VelRnd-Kunde>\n", false},
    };
    // The XML check is called by path here, without the loader or an opened source.
    for (const CheckCase& c : cases) EXPECT_EQ(IsVLXmlDelivery(Write(c.name, c.content)), c.ok) << c.name;
}

TEST_F(VelorandTest, XmlCheckRefusesDeepNesting) {
    std::string deep = "<VelRnd-Kunde>";
    // 300 nested levels, far past the parser's depth limit, must be refused and not parsed
    // through.
    for (int i = 0; i < 300; ++i) deep += "<a>";
    for (int i = 0; i < 300; ++i) deep += "</a>";
    deep += "</VelRnd-Kunde>";
    EXPECT_FALSE(IsVLXmlDelivery(Write("deep.xml", deep)));
}

TEST_F(VelorandTest, MissingFileFailsTheCheck) {
    const std::string path = (dir / "none.txt").string();
    // A missing file gets its own message rather than the unknown-format one.
    EXPECT_EQ(CheckMessage(Loader(), path), Format("Die Datei \"%s\" existiert nicht.", path));
}

// ---- Counting and reading

TEST_F(VelorandTest, EveryFormatReadsItsRecordsBack) {
    std::vector<VLRecordValues> records;
    for (int i = 0; i < 5; ++i) records.push_back(Record(i));
    // Each of the first three sources holds the same five records in order, which lets n % 5 below
    // name the expected record for any overall index.
    AddSource(Write("a.TXT", TxtFile(records)));
    AddSource(Write("b.csv", CsvFile(records)));
    AddSource(Write("c.xml", XmlFile(records)));
    AddSource(Write("d.dat", TxtFile(records)));
    // Fifteen and not twenty: the .dat source contributes no records.
    EXPECT_EQ(Loader().CountRecords(), 15);
    // LastRecord - FirstRecord + 1 is the source's record count; for the .dat source it is zero.
    EXPECT_EQ(Loader().Files[3].LastRecord - Loader().Files[3].FirstRecord + 1, 0);
    for (int n = 0; n < 15; ++n) {
        Loader().SelectRecord(n);
        // ASSERT stops at the first failing read, so its ErrorText is shown and not a run of
        // follow-up mismatches.
        ASSERT_TRUE(Loader().Succeeded()) << Loader().ErrorText;
        const VLRecordValues& want = records[static_cast<std::size_t>(n % 5)];
        EXPECT_EQ(Loader().Datensatz().Header.UebgID, want[vfUebgID]) << n;
        EXPECT_EQ(Loader().Datensatz().Original.Ort, want[vfKd_Ort]) << n;
        EXPECT_EQ(Loader().Datensatz().Erweiterungen.KdInfoDMC_Ascii, want[vfKdInfoDMC_Ascii]) << n;
    }
    // Releases the handles opened by SelectRecord before the test folder is removed.
    Loader().CloseFiles();
}

TEST_F(VelorandTest, LineEndsOfEitherKindGiveTheSamePositions) {
    const std::vector<VLRecordValues> records = {Record(0), Record(1), Record(2)};
    std::string noFinalEnd = CsvFile(records, "\n");
    // Drops the last "\n", so the final record ends at the end of the file with no line end after
    // it.
    noFinalEnd.pop_back();
    for (const std::string& content : {CsvFile(records, "\r\n"), CsvFile(records, "\n"), noFinalEnd}) {
        TfcSourceFile file(Write("x.csv", content), true);
        // All three endings (CRLF, LF, and LF with no final end) must give three records at
        // matching positions.
        ASSERT_EQ(Loader().GetRecordCount(file), 3);
        for (int i = 0; i < 3; ++i) {
            Loader().ReadRecord(file, i);
            ASSERT_TRUE(Loader().Succeeded()) << Loader().ErrorText;
            EXPECT_EQ(Loader().Datensatz().Header.UebgID, records[static_cast<std::size_t>(i)][vfUebgID]);
        }
    }
}

// The position list makes room from the first lines' length; lines much longer or shorter later
// must still all be found.
TEST_F(VelorandTest, PositionsOfLinesThatChangeTheirLength) {
    // The two-byte header "h\n" is skipped, so the first record starts at offset 2.
    std::string content = "h\n";
    std::vector<std::string> lines;
    // 100 lines of 60 characters, then 100 of 5000, then 100 of 56, so the line length both grows
    // and shrinks after the first lines.
    for (int i = 0; i < 300; ++i) lines.push_back(std::string(i < 100 ? 60 : (i < 200 ? 5000 : 56), 'x'));
    for (const std::string& line : lines) content += line + "\n";
    TfcSourceFile file(Write("x.csv", content), true);
    BuildCsvPositions(file);
    ASSERT_EQ(file.Positions.Count(), 300);
    // Each next offset is the previous offset plus its Length plus one byte for "\n", since Length
    // excludes the line end.
    std::int64_t offset = 2;
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(file.Positions[i].Offset, offset) << i;
        ASSERT_EQ(file.Positions[i].Length, static_cast<std::int32_t>(lines[static_cast<std::size_t>(i)].size())) << i;
        offset += file.Positions[i].Length + 1;
    }
}

TEST_F(VelorandTest, XmlBlocksNeedUnindentedTagLines) {
    const std::string xml = XmlFile({Record(0), Record(1)});
    auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
        // The search resumes after the inserted text, so a replacement is never matched again.
        for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
        return s;
    };
    const std::string indentedBoth = replaceAll(replaceAll(xml, "\n<pos>", "\n <pos>"), "\n</pos>", "\n </pos>");
    const std::string indentedStart = replaceAll(xml, "\n<pos>", "\n <pos>");
    TfcSourceFile both(Write("both.xml", indentedBoth), true);
    // With both tags indented no record block is found at all.
    EXPECT_EQ(Loader().GetRecordCount(both), 0);
    TfcSourceFile start(Write("start.xml", indentedStart), true);
    // With only the start tags indented, two blocks are still counted; they read without error but
    // give an empty UebgID.
    ASSERT_EQ(Loader().GetRecordCount(start), 2);
    for (int i = 0; i < 2; ++i) {
        Loader().ReadRecord(start, i);
        EXPECT_TRUE(Loader().Succeeded());
        EXPECT_EQ(Loader().Datensatz().Header.UebgID, "") << i;
    }
    TfcSourceFile plain(Write("plain.xml", xml), true);
    ASSERT_EQ(Loader().GetRecordCount(plain), 2);
    Loader().ReadRecord(plain, 1);
    // The unindented delivery reads its second record with the generated values.
    EXPECT_EQ(Loader().Datensatz().Header.UebgID, Record(1)[vfUebgID]);
}

TEST_F(VelorandTest, IndexOutsideTheFile) {
    const std::string path = Write("a.txt", TxtFile({Record(0), Record(1)}));
    TfcSourceFile file(path, true);
    for (int index : {-1, 2}) {
        // Cleared for each index, so the expected message cannot be left over from the previous
        // index.
        Loader().ErrorText.clear();
        Loader().ReadRecord(file, index);
        // Both -1 and 2, one past the last of the two records, produce the range message with the
        // requested index.
        EXPECT_EQ(Loader().ErrorText, Format("Index (%d) außerhalb des zulässigen Bereichs.", index));
    }
}

// A file cut after its records were counted: the records still there read as before, a record
// that is no longer whole is a read error naming the file, with and without the export's planned
// reads (read ahead on a second thread), in every format.
TEST_F(VelorandTest, ReadsOfAShortenedFileFailAtTheCutRecords) {
    std::vector<VLRecordValues> records;
    for (int i = 0; i < 40; ++i) records.push_back(Record(i));
    struct Case {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"a.txt", TxtFile(records)}, {"b.csv", CsvFile(records)}, {"c.xml", XmlFile(records)}};
    std::vector<int> order;
    // 17 and 40 share no factor, so this visits every index 0..39 once, out of file order.
    for (int i = 0; i < 40; ++i) order.push_back((i * 17) % 40);
    for (const Case& c : cases) {
        for (const bool planned : {false, true}) {
            // Each round starts again from one freshly written, uncut source.
            Loader().Files.ClearAll();
            const std::string path = Write(c.name, c.content);
            AddSource(path);
            ASSERT_EQ(Loader().CountRecords(), 40) << c.name;
            const TfcSourceFile& file = Loader().Files[0];
            std::vector<std::int64_t> ends;
            for (int n = 0; n < 40; ++n) {
                // TXT records have a fixed size, so record n ends at kVLTxtRecordSize * (n + 1);
                // the other formats take offset plus length from the counted positions.
                ends.push_back(VLFileTypeOf(path) == TVLFileType::Txt
                                   ? static_cast<std::int64_t>(kVLTxtRecordSize) * (n + 1)
                                   : file.Positions[n].Offset + file.Positions[n].Length);
            }
            // Cut a little into record 25: the 25 records before it stay whole.
            const std::int64_t cut = ends[24] + 10;
            // The file is shortened only after CountRecords, so the loader still holds the
            // positions of all 40 records.
            std::filesystem::resize_file(path, static_cast<std::uintmax_t>(cut));
            // In the planned round the same out-of-order sequence is handed to the read-ahead
            // before the reads.
            if (planned) Loader().PlanReads(order);
            const std::string cutMessage = Format(
                "Fehler beim Lesen der Datei \"%s\".\n(Die Datei endet vor dem Ende eines Datensatzes; sie ist "
                "seit dem Zählen der Datensätze kürzer geworden.)",
                path);
            for (int n : order) {
                Loader().ErrorText.clear();
                Loader().SelectRecord(n);
                // For example, record 24 ends exactly at ends[24], which is at most the cut, so it
                // still reads; record 25 ends after the cut and must fail.
                const bool whole = ends[static_cast<std::size_t>(n)] <= cut;
                EXPECT_EQ(Loader().ErrorText, whole ? "" : cutMessage) << c.name << " " << n;
                if (whole) {
                    EXPECT_EQ(Loader().Datensatz().Header.UebgID, records[static_cast<std::size_t>(n)][vfUebgID]);
                }
            }
            Loader().CloseFiles();
        }
    }
}

std::size_t OpenHandles() {
    std::size_t count = 0;
    // Each entry under /proc/self/fd is one of this process's open descriptors; the iterator's own
    // handle is counted in every call alike.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Hundreds of sources, read in file order and out of it (the export's planned reads on the
// read-ahead thread), hold a few handles, not one or two per source.
TEST_F(VelorandTest, ManySourcesHoldFewHandles) {
    constexpr int kSources = 300;
    std::vector<VLRecordValues> records;
    for (int i = 0; i < kSources; ++i) {
        records.push_back(Record(i));
        // Sources alternate between TXT and CSV, one record each.
        const bool csv = i % 2 == 1;
        AddSource(Write(std::to_string(i) + (csv ? ".csv" : ".txt"),
                        csv ? CsvFile({records.back()}) : TxtFile({records.back()})));
    }
    const std::size_t before = OpenHandles();
    ASSERT_EQ(Statistics(), "");
    ASSERT_EQ(Loader().CountRecords(), kSources);
    std::vector<int> order;
    for (int i = 0; i < kSources; ++i) order.push_back(i);
    // 7919 shares no factor with 300, so the second half of the order is a permutation of every
    // source, out of file order.
    for (int i = 0; i < kSources; ++i) order.push_back((i * 7919) % kSources);
    std::size_t most = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The plan covers only the out-of-order second pass; the first 300 reads run in file order
        // without it.
        if (i == static_cast<std::size_t>(kSources)) Loader().PlanReads({order.begin() + kSources, order.end()});
        Loader().SelectRecord(order[i]);
        ASSERT_TRUE(Loader().Succeeded()) << Loader().ErrorText;
        EXPECT_EQ(Loader().Datensatz().Header.UebgID, records[static_cast<std::size_t>(order[i])][vfUebgID]);
        // Tracks the peak of open descriptors over all 600 reads.
        most = std::max(most, OpenHandles());
    }
    Loader().PlanReads({});  // ends the read-ahead thread
    Loader().CloseFiles();
    // The frame's open sources and the read-ahead thread's, far below one per source.
    EXPECT_LE(most, before + TfcSourceFiles::kMostOpenForReading + 64 + 8);
    // After CloseFiles, every handle the reads opened must be released.
    EXPECT_EQ(OpenHandles(), before);
}

// Records parsed ahead on the read-ahead thread are the records a read of its own gives, in every
// format, with the same message for a bad record; a read off the plan is still served.
TEST_F(VelorandTest, PlannedReadsOfEveryFormatAgreeWithSingleReads) {
    std::vector<VLRecordValues> records;
    for (int i = 0; i < 30; ++i) records.push_back(Record(i));
    // February 30 is no valid date, so record 7 of each source fails to read.
    records[7].Values[vfFrkDat] = "2026-02-30";
    AddSource(Write("a.txt", TxtFile(records)));
    AddSource(Write("b.csv", CsvFile(records)));
    AddSource(Write("c.xml", XmlFile(records)));
    // Three sources of 30 records each; the bad records are at indices 7, 37 and 67.
    ASSERT_EQ(Loader().CountRecords(), 90);
    struct Seen {
        std::string id, place, error;
        bool operator==(const Seen&) const = default;
    };
    const auto read = [&](int n) {
        Loader().ErrorText.clear();
        Loader().SelectRecord(n);
        // Compares id, place and error text together, so a planned read must reproduce even the
        // failure message.
        return Seen{Loader().Datensatz().Header.UebgID, Loader().Datensatz().Original.Ort, Loader().ErrorText};
    };
    std::vector<int> order;
    // 37 shares no factor with 90, so each of the 90 indices comes up once, out of file order.
    for (int i = 0; i < 90; ++i) order.push_back((i * 37) % 90);
    std::vector<Seen> single;
    // Reads without a plan give the reference results.
    for (int n : order) single.push_back(read(n));
    // A non-empty first id makes the later equality checks meaningful rather than a match of empty
    // fields.
    EXPECT_NE(single[0].id, "");
    Loader().PlanReads(order);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(read(order[i]), single[i]) << order[i];
        // Exactly the records at position 7 of a source carry an error.
        EXPECT_EQ(single[i].error.empty(), order[i] % 30 != 7) << order[i];
    }
    // A fresh plan; after order[0] the reads jump to order[5], skipping the planned order[1] to
    // order[4], and must still match, as must order[6] afterwards.
    Loader().PlanReads(order);
    EXPECT_EQ(read(order[0]), single[0]);
    EXPECT_EQ(read(order[5]), single[5]);  // off the plan
    EXPECT_EQ(read(order[6]), single[6]);
    Loader().CloseFiles();
}

TEST_F(VelorandTest, ReadsInAndOutOfFileOrderAgreeAndCountingRereads) {
    // More than one read-ahead block of records, read forwards, backwards and skipping.
    std::vector<VLRecordValues> records;
    for (int i = 0; i < 400; ++i) records.push_back(Record(i));
    const std::string path = Write("a.txt", TxtFile(records));
    AddSource(path);
    ASSERT_EQ(Loader().CountRecords(), 400);
    std::vector<int> order;
    for (int i = 0; i < 400; ++i) order.push_back(i);
    for (int i = 399; i >= 0; --i) order.push_back(i);
    // Every seventh record, a skipping pass after the forward and backward ones.
    for (int i = 0; i < 400; i += 7) order.push_back(i);
    for (int n : order) {
        Loader().SelectRecord(n);
        ASSERT_EQ(Loader().Datensatz().Header.UebgID, records[static_cast<std::size_t>(n)][vfUebgID]) << n;
    }
    // The file changes between two runs: the next count forgets what was read ahead.
    Loader().SelectRecord(0);
    // Reads near the start so data of the old content has been read ahead before the file changes.
    Loader().SelectRecord(1);
    std::vector<VLRecordValues> other;
    for (int i = 0; i < 400; ++i) other.push_back(Record(1000 + i));
    // Same count, other content, so only the new count can tell the loader to drop what it read
    // ahead.
    Write("a.txt", TxtFile(other));
    ASSERT_EQ(Loader().CountRecords(), 400);
    Loader().SelectRecord(1);
    // The read after the recount gives the new file's record, not a record read ahead from the old
    // one.
    EXPECT_EQ(Loader().Datensatz().Header.UebgID, other[1][vfUebgID]);
    Loader().CloseFiles();
}

struct ReadFailure {
    const char* name;
    std::string content;
    std::string message;  // the parser's message inside the frame's wrapping
};

TEST_F(VelorandTest, BadRecordsEndTheStatisticsWithTheParserMessage) {
    VLRecordValues badDate = Record(1);
    badDate.Values[vfFrkDat] = "2026-02-30";
    const std::string line = gen::FormatCsvLine(Record(0));
    // fields55 loses its last field (cut at the last ';'), fields57 gains one empty quoted field;
    // in date.txt the bad record comes second, after a good one.
    const std::vector<ReadFailure> cases = {
        {"fields55.csv", std::string(kVLCsvHeader) + "\r\n" + line.substr(0, line.rfind(';')) + "\r\n",
         "Unbekanntes Format."},
        {"fields57.csv", std::string(kVLCsvHeader) + "\r\n" + line + ";\"\"\r\n", "Unbekanntes Format."},
        {"date.txt", TxtFile({Record(0), badDate}), "Ungültiges Frankierdatum \"2026-02-30\"."},
        {"date.csv", CsvFile({badDate}), "Ungültiges Frankierdatum \"2026-02-30\"."},
    };
    for (const ReadFailure& c : cases) {
        // Only the current case's file is a source, so the message must name it.
        Loader().Files.ClearAll();
        const std::string path = Write(c.name, c.content);
        AddSource(path);
        // The statistics stop at the failing record and wrap the parser's text with the file name.
        EXPECT_EQ(Statistics(), Format("Fehler beim Lesen der Datei \"%s\".\n(%s)", path, c.message)) << c.name;
    }
}

TEST_F(VelorandTest, OverlongRecordTextIsRefusedNotRead) {
    // One line of kVLMaxRecordBytes + 1 bytes after the header.
    TfcSourceFile file(Write("huge.csv", std::string(kVLCsvHeader) + "\r\n" + std::string(kVLMaxRecordBytes + 1, 'x')),
                       true);
    // The oversized line is still counted as one position.
    ASSERT_EQ(Loader().GetRecordCount(file), 1);
    Loader().ReadRecord(file, 0);
    // The read refuses it with the format message instead of parsing it.
    EXPECT_EQ(Loader().ErrorText, "Unbekanntes Format.");
}

// Lines too short to be records end the positions at the first of them: a delivery of empty lines
// costs no memory per line, and is refused by the read of that first line as before.
TEST_F(VelorandTest, PositionsEndAtTheFirstLineTooShortForARecord) {
    const std::string header = std::string(kVLCsvHeader) + "\r\n";
    const std::string record = gen::FormatCsvLine(Record(0)) + "\r\n";
    // kVLFieldCount - 1 separators give a line of kVLFieldCount empty fields, the shortest line
    // that is still a record.
    const std::string emptyFields = std::string(kVLFieldCount - 1, ';') + "\r\n";
    const std::string manyEmpty(20000, '\n');
    struct Case {
        const char* name;
        std::string content;
        int positions;
        bool readable;  // the statistics go through
    };
    // empty_lines keeps only its first empty line; records_then_empty keeps two records and the
    // first empty line, losing the last record; short_line, one separator short, ends at that
    // line; only empty_fields reads through.
    const std::vector<Case> cases = {
        {"empty_lines.csv", header + manyEmpty, 1, false},
        {"records_then_empty.csv", header + record + record + manyEmpty + record, 3, false},
        {"short_line.csv", header + record + std::string(kVLFieldCount - 2, ';') + "\r\n" + record, 2, false},
        {"empty_fields.csv", header + emptyFields + record, 2, true},
    };
    for (const Case& c : cases) {
        Loader().Files.ClearAll();
        const std::string path = Write(c.name, c.content);
        // A separate source object, so the count is taken without the loader's own file list.
        TfcSourceFile file(path, true);
        EXPECT_EQ(Loader().GetRecordCount(file), c.positions) << c.name;
        AddSource(path);
        const std::string refusal = Format("Fehler beim Lesen der Datei \"%s\".\n(Unbekanntes Format.)", path);
        // The refusal comes from reading the first too-short line, named with this case's file.
        EXPECT_EQ(Statistics(), c.readable ? "" : refusal) << c.name;
    }
}

// ---- Filter values and sort keys

TEST_F(VelorandTest, AddressAttributeIsTwoDigitsAndMatchesThatText) {
    // Address attributes 5, 10, 5 and identifiers 42, 7, 7, so each filter sees one value twice.
    TfcSourceFile file(Write("a.txt", TxtFile({Record(0, "5", "42"), Record(1, "10", "7"), Record(2, "5", "7")})),
                       true);
    TfcFilterValues adr, ids;
    // Starts a collection pass; every value collected before FinishCollecting is handed over
    // there.
    Loader().StartCollecting();
    for (int i = 0; i < 3; ++i) {
        Loader().ReadRecord(file, i);
        Loader().CollectFilterValue(vlFilterAdrMerk, adr);
        Loader().CollectFilterValue(vlFilterVelRndID, ids);
        Loader().CollectFilterValue(2, ids);  // no such filter: nothing
    }
    // Filter numbers 0 to 2, with 2 given the identifier list again; being no filter, it must
    // leave that list as it was.
    for (int j = 0; j < 3; ++j) Loader().FinishCollecting(j, j == vlFilterAdrMerk ? adr : ids);
    ASSERT_EQ(adr.Count(), 2);
    // The attribute value is written with two digits, so 5 becomes "05".
    EXPECT_EQ(adr[0].Value, "05");
    EXPECT_EQ(adr[0].Count, 2);
    EXPECT_EQ(adr[1].Value, "10");
    TVLSchicksaal five;
    five.AdrMerk = 5;
    // The attribute's description is the text a TVLSchicksaal with that number gives.
    EXPECT_EQ(adr[0].Description, five.GetAdrMerkText());
    ASSERT_EQ(ids.Count(), 2);
    EXPECT_EQ(ids[0].Value, "7");  // handed over in numeric order
    EXPECT_EQ(ids[0].Count, 2);
    EXPECT_EQ(ids[1].Value, "42");
    // Identifiers carry no description.
    EXPECT_EQ(ids[1].Description, "");

    adr.DeselectAll();
    // Only "05" is chosen; record 0 (attribute 5) matches, record 1 (attribute 10) does not.
    adr.SelectValue("05", true);
    Loader().ReadRecord(file, 0);
    EXPECT_TRUE(Loader().MatchesFilter(vlFilterAdrMerk, adr));
    Loader().ReadRecord(file, 1);
    EXPECT_FALSE(Loader().MatchesFilter(vlFilterAdrMerk, adr));
    // A filter number with no filter never matches.
    EXPECT_FALSE(Loader().MatchesFilter(5, adr));
}

TEST_F(VelorandTest, PaddedNumbersFollowTheNumberFormat) {
    for (std::int64_t v : {0LL, 5LL, 42LL, 99999LL, -5LL, -123456LL, 2147483647LL, -2147483648LL}) {
        // For values in the 32-bit range the result equals the number format with that many zeros,
        // including the sign before the zeros and values wider than the width left whole.
        EXPECT_EQ(VLZeroPadded(v, 2), FormatFloat("00", static_cast<double>(v))) << v;
        EXPECT_EQ(VLZeroPadded(v, 10), FormatFloat("0000000000", static_cast<double>(v))) << v;
    }
    // Beyond what a double holds exactly, and widths at and past the longest number.
    EXPECT_EQ(VLZeroPadded(INT64_MIN, 20), "-09223372036854775808");
    EXPECT_EQ(VLZeroPadded(INT64_MAX, 25), "0000009223372036854775807");
    EXPECT_EQ(VLZeroPadded(-7, 21), "-000000000000000000007");
    // Width 0 adds no zeros.
    EXPECT_EQ(VLZeroPadded(7, 0), "7");
}

TEST_F(VelorandTest, SortKeyPartsHaveFixedWidths) {
    VLRecordValues r = Record(0, "5", "123");
    // Values chosen so each key part below has a known padding.
    r.Values[vfSdgNr] = "77";
    r.Values[vfFrkDat] = "2026-03-04";
    r.Values[vfKdInfoDMC] = "Müller";
    r.Values[vfUebgID] = "ABC";
    VLRecordValues noDate = r;
    noDate.Values[vfFrkDat] = "";
    TfcSourceFile file(Write("a.csv", CsvFile({r, noDate})), true);
    Loader().ReadRecord(file, 0);
    ASSERT_TRUE(Loader().Succeeded()) << Loader().ErrorText;
    struct Part {
        int number;
        std::string key;
    };
    // Sort numbers 1 to 6: ID, attribute and shipment number zero-padded to 10, the date as a
    // blank and yyyymmdd, the customer text right-aligned with blanks, and the transfer ID
    // zero-padded to 20.
    const std::vector<Part> parts = {
        {1, "0000000123"},
        {2, "0000000005"},
        {3, " 20260304"},
        {4, "0000000077"},
        {5, std::string(45, ' ') + "Müller"},
        {6, std::string(17, '0') + "ABC"},
    };
    std::string all;
    TfcSortFields every;
    for (const Part& p : parts) {
        TfcSortFields one;
        one.Add("x", p.number);
        std::string key;
        Loader().BuildSortKey(one, key);
        EXPECT_EQ(key, p.key) << p.number;
        every.Add("x", p.number);
        all += p.key;
    }
    // Starts with text so the check shows the key is replaced, not appended to.
    std::string key = "old";
    Loader().BuildSortKey(every, key);
    // Several sort fields give their parts joined in the order added.
    EXPECT_EQ(key, all);
    Loader().ReadRecord(file, 1);
    TfcSortFields date;
    date.Add("x", vlSortFrkDat);
    Loader().BuildSortKey(date, key);
    // A record with an empty date still yields a fixed-width date part.
    EXPECT_EQ(key, " 18991230");
}

TEST_F(VelorandTest, LongTransferIdKeepsItsLastTwentyCharacters) {
    VLRecordValues r = Record(0);
    // The column takes 20 characters, so "Ä" and "1234" are dropped.
    r.Values[vfUebgID] = "Ä123456789012345678901234";  // 25 characters, longer than the column
    TfcSourceFile file(Write("a.csv", CsvFile({r})), true);
    Loader().ReadRecord(file, 0);
    TfcSortFields order;
    order.Add("x", vlSortUebgID);
    std::string key;
    Loader().BuildSortKey(order, key);
    // Characters 6 to 25 remain, the end of the ID and not its start.
    EXPECT_EQ(key, "56789012345678901234");
}

}  // namespace
}  // namespace vk::vltest
