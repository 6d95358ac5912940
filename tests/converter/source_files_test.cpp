/*
 * Tests the source list's handling of plain files and archives. Archives are unpacked into
 * numbered folders under the temporary folder, and only members matching the masks that
 * OnGetArchiveMasks supplies are listed. Bad, oversized, unreadable and cancelled archives are
 * refused and leave no folder behind. Every way of removing entries deletes what it extracted, and
 * a saved list loads again from a configuration pool. Helpers for the record-position list, mask
 * matching and direct extraction are checked along the way.
 */
#include "converter/source_files.h"

#include <gtest/gtest.h>

#include "common/work_feedback.h"
#include "converter/zip_extract.h"
#include "converter_fixture.h"

namespace vk::test {
namespace {

// Each test gets a new list whose mask callback answers every archive with "*.txt" and "*.csv", so
// a member such as "bild.doc" is never listed. Tests that need other masks, or none, replace the
// callback.
class SourceFilesTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        files = std::make_unique<TfcSourceFiles>();
        files->OnGetArchiveMasks = [](const std::string&, std::vector<std::string>& masks) {
            masks = {"*.txt", "*.csv"};
        };
    }
    // The list is destroyed before the base teardown, so its own removal of extraction folders
    // runs while the temporary tree still exists.
    void TearDown() override {
        files.reset();
        TempDirTest::TearDown();
    }
    // The folder is "ovfc.tmp" for the first archive a list unpacks and "ovfc2.tmp" for the
    // second, as the tests below show.
    std::string Extracted(const std::string& folder, const std::string& name) const {
        return (Temp() / folder / name).string();
    }

    // Held by pointer so a test can destroy the list partway through and check what its
    // destruction removes.
    std::unique_ptr<TfcSourceFiles> files;
};

// Matching ignores case and must cover the whole name: "a.txt.bak" fails "*.txt" and "ab" fails
// "a". "*" also matches the empty name, and "?" stands for exactly one character. The last case
// gives each star many places to try, but the name has no "c", so the result must be false.
TEST(FileMaskTest, MatchesLikeTheArchiveReader) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    for (const Case& c : {Case{"a.txt", "*.txt", true}, Case{"A.TXT", "*.txt", true}, Case{"a.txt.bak", "*.txt", false},
                          Case{"data.csv", "d?ta.*", true}, Case{"x", "*", true}, Case{"", "*", true},
                          Case{"ab", "a", false}, Case{"aaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*c", false}}) {
        EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
    }
}

// Copies share their positions; a change to one never shows in another.
TEST(RecPositionenTest, CopiesChangeIndependently) {
    TfcRecPositionen original;
    // Entries are added as (offset, length): offsets 0, 10, 20 with lengths 1, 2, 3.
    for (int i = 0; i < 3; ++i) original.Add(i * 10, i + 1);
    TfcRecPositionen copy = original;
    copy.Add(30, 4);
    // After this, copy holds four entries starting at offset 0, and original holds two starting at
    // offset 10.
    original.Delete(0);
    ASSERT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy[0].Offset, 0);
    EXPECT_EQ(copy[3].Length, 4);
    ASSERT_EQ(original.Count(), 2);
    EXPECT_EQ(original[0].Offset, 10);
    TfcRecPositionen third = copy;
    // Clear both empties the list and marks it Invalid, while the copy it came from keeps its four
    // entries.
    third.Clear();
    EXPECT_TRUE(third.Invalid);
    EXPECT_EQ(third.Count(), 0);
    EXPECT_EQ(copy.Count(), 4);
    third = std::move(copy);  // a copy as well: the source keeps its list
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_EQ(third.Count(), 4);
}

TEST_F(SourceFilesTest, PlainFilesAreAppendedAndFoundIgnoringCase) {
    // Add returns the new entry's index. The same name added twice gets two entries.
    EXPECT_EQ(files->Add("/data/Eins.txt", true), 0);
    EXPECT_EQ(files->Add("/data/Eins.txt", false), 1);  // callers check for duplicates themselves
    // The lookup ignores case across the whole path, folder included. A name not in the list gives
    // -1.
    EXPECT_EQ(files->IndexOf("/DATA/eins.TXT"), 0);
    EXPECT_EQ(files->IndexOf("/data/zwei.txt"), -1);
    // A freshly added plain file counts as Valid and starts with FirstRecord -1. Archive members
    // and reloaded entries below are not Valid.
    EXPECT_TRUE(files->Items(0).Valid);
    EXPECT_EQ(files->Items(0).FirstRecord, -1);
    // Extension keeps its dot. Folder carries no trailing separator.
    EXPECT_EQ(files->Items(0).Extension(), ".txt");
    EXPECT_EQ(files->Items(0).Name(), "Eins.txt");
    EXPECT_EQ(files->Items(0).Folder(), "/data");
}

// Without the callback the archive is refused with -1, before any extraction folder is made.
TEST_F(SourceFilesTest, ArchiveWithoutMaskCallbackIsRefused) {
    const std::string archive = Zip("a.zip", {{"a.txt", "1"}});
    files->OnGetArchiveMasks = nullptr;
    EXPECT_EQ(files->Add(archive, true), -1);
    EXPECT_EQ(files->Count(), 0);
    EXPECT_FALSE(fs::exists(Temp() / "ovfc.tmp"));
}

TEST_F(SourceFilesTest, ArchivesAreExtractedOnceIntoNumberedFolders) {
    const std::string first =
        Zip("erste.ZIP", {{"b.csv", "x"}, {"a.txt", "y"}, {"bild.doc", "z"}, {"unter/c.txt", "w"}, {"leer/", ""}});
    // The archive order (b.csv, a.txt, ...) does not decide the listing. Members come out sorted
    // by path: a.txt, b.csv, unter/c.txt. bild.doc fails the masks and the empty "leer/" folder
    // entry adds nothing, leaving three entries.
    EXPECT_EQ(files->Add(first, true), 2);
    ASSERT_EQ(files->Count(), 3);
    EXPECT_EQ(files->Items(0).FileName, Extracted("ovfc.tmp", "a.txt"));
    EXPECT_EQ(files->Items(1).FileName, Extracted("ovfc.tmp", "b.csv"));
    EXPECT_EQ(files->Items(2).FileName, Extracted("ovfc.tmp", "unter/c.txt"));
    for (int i = 0; i < 3; ++i) {
        // Every member remembers its archive, and none is Valid yet.
        EXPECT_EQ(files->Items(i).ArchiveName, first);
        EXPECT_FALSE(files->Items(i).Valid);
    }
    EXPECT_FALSE(fs::exists(Extracted("ovfc.tmp", "bild.doc")));
    // The list records each folder it made, so it can delete them later.
    EXPECT_EQ(files->TempDirs, std::vector<std::string>{(Temp() / "ovfc.tmp").string()});

    EXPECT_EQ(files->Add(first, true), 0);  // the same archive again: not extracted twice
    EXPECT_EQ(files->Count(), 3);

    const std::string second = Zip("zweite.zip", {{"d.txt", "v"}});
    // A second archive gets the next numbered folder, so members of both can share a name without
    // clashing.
    EXPECT_EQ(files->Add(second, true), 3);
    EXPECT_EQ(files->Items(3).FileName, Extracted("ovfc2.tmp", "d.txt"));
    EXPECT_EQ(files->IndexOfArchive(second), 3);
}

TEST_F(SourceFilesTest, EntriesNeverLeaveTheExtractionFolder) {
    const std::string archive = Zip("boese.zip", {{"../flucht.txt", "1"},
                                                  {"/absolut.txt", "2"},
                                                  {"x/../../weiter.txt", "3"},
                                                  {"..\\rueck.txt", "4"},
                                                  {"link.txt@", "../../../../etc/passwd"},
                                                  {"gut.txt", "5"}});
    // Entries that climb out with "..", start at the root, use a backslash "..", or are the link
    // entry are skipped without an error. Only gut.txt arrives, at index 0.
    EXPECT_EQ(files->Add(archive, false), 0);
    ASSERT_EQ(files->Count(), 1);
    EXPECT_EQ(files->Items(0).FileName, Extracted("ovfc.tmp", "gut.txt"));
    // The listing shows nothing written outside the extraction folder, next to the archive itself.
    const std::vector<std::string> expected = {"boese.zip", "velorand-konverter", "velorand-konverter/ovfc.tmp",
                                               "velorand-konverter/ovfc.tmp/gut.txt"};
    EXPECT_EQ(Listing(), expected);
}

// A matching member that cannot be written refuses the whole archive with its name: leaving it out
// would lose its records without a word.
TEST_F(SourceFilesTest, MembersThatCannotBeUnpackedRefuseTheArchive) {
    std::string umlauts;
    // 130 two-byte UTF-8 "ä" plus ".txt" make a single file name of 264 bytes.
    for (int i = 0; i < 130; ++i) umlauts += "ä";
    std::string deep, tooDeep;
    // "deep" has 2100 folder levels, a path of 4208 characters. "tooDeep" has exactly
    // kArchiveMaxDepth levels and is refused for its depth.
    for (std::size_t i = 0; i < 2100; ++i) deep += "d/";
    for (std::size_t i = 0; i < kArchiveMaxDepth; ++i) tooDeep += "e/";
    deep += "tief.txt";
    tooDeep += "tief.txt";
    struct Case {
        std::vector<std::pair<std::string, std::string>> members;
        std::string refused;  // the member named in the message
    };
    // In the second and third cases "teil.txt" is both a file and a folder. Whichever comes later
    // in the archive cannot be written and is the one named, so members are written in archive
    // order. The last case expects a long name cut to its first and last 100 characters around
    // "…".
    const std::vector<Case> cases = {
        {{{"gut.txt", "1"}, {umlauts + ".txt", "2"}}, umlauts + ".txt"},
        {{{"gut.txt", "1"}, {"teil.txt", "2"}, {"teil.txt/innen.txt", "3"}}, "teil.txt/innen.txt"},
        {{{"teil.txt/innen.txt", "3"}, {"teil.txt", "2"}, {"gut.txt", "1"}}, "teil.txt"},
        {{{"gut.txt", "1"}, {tooDeep, "2"}}, tooDeep},
        {{{"gut.txt", "1"}, {deep, "2"}}, deep.substr(0, 100) + "…" + deep.substr(deep.size() - 100)},
    };
    for (const Case& c : cases) {
        const std::string archive = Zip("defekt.zip", c.members);
        try {
            files->Add(archive, false);
            ADD_FAILURE() << "no error for " << c.refused.substr(0, 40);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      "Die Datei \"" + c.refused + "\" im Archiv \"" + archive + "\" konnte nicht entpackt werden.");
        }
        // Members written before the failing one go too: nothing is listed and the folder is gone.
        EXPECT_EQ(files->Count(), 0);
        EXPECT_FALSE(fs::exists(Temp() / "ovfc.tmp"));
    }
    // As deep as allowed is still unpacked.
    const std::string deepest = tooDeep.substr(2);
    EXPECT_EQ(files->Add(Zip("tief.zip", {{deepest, "1"}}), false), 0);
    EXPECT_EQ(files->Items(0).FileName, Extracted("ovfc.tmp", deepest));
}

TEST_F(SourceFilesTest, ArchivesThatExpandTooFarAreRefused) {
    // Declared sizes far beyond the limit: refused before anything is written.
    std::string archive = Zip("riesig.zip", {{"a.txt", std::string(1000, 'a')}});
    {
        // The stream is opened for reading and writing without truncation, so only the four
        // patched bytes change.
        std::fstream f(archive, std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        const std::string central("PK\x01\x02", 4);
        const auto at = bytes.find(central);
        ASSERT_NE(at, std::string::npos);
        // In a ZIP central directory header the uncompressed size sits 24 bytes after the
        // signature. The little-endian bytes 00 ff ff fe give 0xfeffff00, about 4.28 billion
        // bytes.
        f.seekp(static_cast<std::streamoff>(at + 24));
        f.write("\x00\xff\xff\xfe", 4);  // uncompressed size about 4 GB
    }
    try {
        files->Add(archive, false);
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The archive is refused only when it would exceed both 100 times its own size and 1 GB.
        EXPECT_EQ(e.Message(), "Das Archiv \"" + archive +
                                   "\" ist zu groß zum Entpacken.|Es würde mehr als das 100-fache seiner "
                                   "eigenen Größe und mehr als 1 GB belegen.");
    }
    EXPECT_EQ(files->Count(), 0);
    EXPECT_FALSE(fs::exists(Temp() / "ovfc.tmp"));

    // Bytes that really arrive are counted as well.
    const std::string honest =
        Zip("ehrlich.zip", {{"a.txt", std::string(5000, 'a')}, {"b.txt", std::string(5000, 'b')}});
    fs::create_directories(dir / "ziel");
    // The fourth argument is a byte limit on what is actually written. Two members of 5000 bytes
    // give 10000, which fails at 6000 and passes at exactly 10000, and two members are then
    // reported.
    EXPECT_THROW(ExtractArchive(honest, (dir / "ziel").string(), {"*"}, 6000), EArchiveError);
    EXPECT_EQ(ExtractArchive(honest, (dir / "ziel").string(), {"*"}, 10000), 2);
}

TEST_F(SourceFilesTest, FailedExtractionsLeaveNoFolder) {
    const std::string empty = Zip("leer.zip", {{"bild.doc", "1"}});
    const std::string damaged = Write("kaputt.zip", "PK\x03\x04 kein Archiv");
    struct Case {
        std::string archive;
        std::string message;
    };
    // An archive with no matching member at its top level and a file that only starts like a ZIP
    // fail with different messages. Neither leaves a listed entry, a folder or a TempDirs record.
    for (const Case& c : {Case{empty, "Das Archiv enthält in der ersten Ebene keine gültigen Quelldateien."},
                          Case{damaged, "Das Archiv \"" + damaged + "\" konnte nicht geöffnet werden."}}) {
        try {
            files->Add(c.archive, false);
            ADD_FAILURE() << "no error for " << c.archive;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(files->Count(), 0);
        EXPECT_FALSE(fs::exists(Temp() / "ovfc.tmp"));
        EXPECT_TRUE(files->TempDirs.empty());
    }
}

TEST_F(SourceFilesTest, ExtractionFoldersAreGoneAfterEveryWayOfRemoval) {
    const std::string archive = Zip("a.zip", {{"a.txt", "1"}, {"sub/b.txt", "2"}});
    const std::string plain = Write("eigen.txt", "3");
    using Action = std::function<void(std::unique_ptr<TfcSourceFiles>&)>;
    const std::vector<std::pair<const char*, Action>> actions = {
        {"ClearAll", [](auto& f) { f->ClearAll(); }},
        {"DeleteArchive", [](auto& f) { f->DeleteArchive(2); }},
        {"destruction", [](auto& f) { f.reset(); }},
        {"DeleteFile each, then destruction",
         [](auto& f) {
             while (f->Count() > 0) f->DeleteFile(0);
             f.reset();
         }},
    };
    for (const auto& [name, action] : actions) {
        // The destroying actions leave no list, so the next round starts with a new one.
        if (!files) files = std::make_unique<TfcSourceFiles>();
        files->OnGetArchiveMasks = [](const std::string&, std::vector<std::string>& m) { m = {"*.txt"}; };
        // The plain file takes index 0 and the two archive members take 1 and 2.
        files->Add(plain, true);
        ASSERT_EQ(files->Add(archive, false), 2) << name;
        // A member is held open before each removal, so cleanup must also succeed with one of its
        // files open.
        ASSERT_TRUE(files->Items(2).Open());
        action(files);
        EXPECT_FALSE(fs::exists(Temp() / "ovfc.tmp")) << name;
        EXPECT_TRUE(fs::exists(plain)) << name;  // a user's own file is never deleted
        if (files) {
            EXPECT_TRUE(files->TempDirs.empty()) << name;
            // Clears the surviving list so the next round starts empty.
            files->ClearAll();
        }
    }
}

TEST_F(SourceFilesTest, DeleteFileAndDeleteArchiveRemoveWhatTheySay) {
    const std::string a = Zip("a.zip", {{"a1.txt", "1"}, {"sub/a2.txt", "2"}});
    const std::string b = Zip("b.zip", {{"b1.txt", "3"}});
    files->Add(a, false);
    files->Add(b, false);
    ASSERT_EQ(files->Count(), 3);

    // DeleteFile removes only that member's extracted file. Its sibling and the shared folder
    // stay.
    files->DeleteFile(0);
    EXPECT_EQ(files->Count(), 2);
    EXPECT_FALSE(fs::exists(Extracted("ovfc.tmp", "a1.txt")));
    EXPECT_TRUE(fs::exists(Extracted("ovfc.tmp", "sub/a2.txt")));
    files->DeleteFile(7);  // out of range: nothing
    EXPECT_EQ(files->Count(), 2);

    // Adding an archive that still has a listed member does not unpack it again, so the count
    // stays at 2.
    files->Add(a, false);  // still listed through sub/a2.txt: not extracted again
    EXPECT_EQ(files->Count(), 2);

    // DeleteArchive takes the entry's archive with it, here b.zip and its folder ovfc2.tmp, and
    // leaves a.zip's folder.
    files->DeleteArchive(1);  // b1.txt
    ASSERT_EQ(files->Count(), 1);
    EXPECT_EQ(files->Items(0).FileName, Extracted("ovfc.tmp", "sub/a2.txt"));
    EXPECT_FALSE(fs::exists(Temp() / "ovfc2.tmp"));
    EXPECT_TRUE(fs::exists(Temp() / "ovfc.tmp"));
}

TEST_F(SourceFilesTest, ListSavesAndLoadsItselfReextractingArchivesOnce) {
    const std::string plain = Write("eigen.txt", "1");
    const std::string archive = Zip("a.zip", {{"a1.txt", "1"}, {"a2.txt", "2"}, {"a3.csv", "3"}});
    files->Add(plain, true);
    files->Add(archive, false);
    const std::string config = (dir / "liste.cfg").string();
    {
        TestConfigFile out(config);
        out.Open(vpmWrite);
        files->SaveToPool(out);
        out.Close();
    }
    // Destroying the list deletes the folder, so the load below must unpack the archive again.
    files.reset();  // the extraction folder goes with the list
    ASSERT_FALSE(fs::exists(Temp() / "ovfc.tmp"));

    auto loaded = std::make_unique<TfcSourceFiles>();
    loaded->OnGetArchiveMasks = [](const std::string&, std::vector<std::string>& m) { m = {"*.txt", "*.csv"}; };
    TestConfigFile in(config);
    in.Open(vpmRead);
    loaded->LoadFromPool(in);
    in.Close();
    // The plain file comes back with all three archive members, unpacked once into a single
    // folder. Reloaded entries are not Valid.
    ASSERT_EQ(loaded->Count(), 4);
    EXPECT_EQ(loaded->Items(0).FileName, plain);
    EXPECT_FALSE(loaded->Items(0).Valid);
    EXPECT_EQ(loaded->Items(3).FileName, Extracted("ovfc.tmp", "a3.csv"));
    EXPECT_EQ(loaded->TempDirs.size(), 1u);

    // The archive is gone but an extracted file is still there: that file is listed.
    fs::remove(archive);
    // The list "loaded" is still alive and keeps ovfc.tmp. With the archive gone, this list has no
    // mask callback and lists the files already there. It drops the link to the archive, so no
    // archive is reopened.
    auto again = std::make_unique<TfcSourceFiles>();
    TestConfigFile in2(config);
    in2.Open(vpmRead);
    again->LoadFromPool(in2);
    in2.Close();
    ASSERT_EQ(again->Count(), 4);
    EXPECT_EQ(again->Items(1).FileName, Extracted("ovfc.tmp", "a1.txt"));
    EXPECT_TRUE(again->Items(1).ArchiveName.empty());
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// A newer program's source list and file blocks (higher versions, same items) load.
TEST_F(SourceFilesTest, NewerSourceListBlocksLoad) {
    const std::string plain = Write("a.txt", "x");
    const std::string config = (dir / "neu.cfg").string();
    {
        TestConfigFile out(config);
        out.Open(vpmWrite);
        // Written by hand: an outer block of version 4 holds a count of 1 and one file block of
        // version 3 with the name and an empty second string. The loader must accept these version
        // numbers.
        out.BeginBlock(4);
        out.WriteInteger(1);
        out.BeginBlock(3);
        out.WriteString(plain);
        out.WriteString("");
        out.EndBlock();
        out.EndBlock();
        out.Close();
    }
    TfcSourceFiles loaded;
    TestConfigFile in(config);
    in.Open(vpmRead);
    loaded.LoadFromPool(in);
    in.Close();
    ASSERT_EQ(loaded.Count(), 1);
    EXPECT_EQ(loaded.Items(0).FileName, plain);
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// Extracting an archive reports its work; a cancel ends the extraction as a cancel and leaves
// no extraction folder behind.
TEST_F(SourceFilesTest, ExtractionReportsWorkAndCanBeCancelled) {
    const std::string archive = Zip("a.zip", {{"a1.txt", std::string(200000, 'x')}, {"a2.txt", "2"}});
    std::int64_t announced = 0, reported = 0;
    {
        // A negative total means no total is announced with that report. Returning true lets the
        // work go on.
        const ScopedWorkFeedback feedback([&](std::int64_t units, std::int64_t total) {
            if (total >= 0) announced = total;
            reported += units;
            return true;
        });
        files->Add(archive, true);
    }
    // 200000 + 1 uncompressed bytes make 200001, both as the announced total and as the sum of the
    // reports.
    EXPECT_EQ(announced, 200001);
    EXPECT_EQ(reported, 200001);
    files->ClearAll();
    // The callback agrees only to reports of zero units, so the first real progress report
    // cancels. The result is EUserCancel, an empty list and no folder.
    const ScopedWorkFeedback cancel([](std::int64_t units, std::int64_t) { return units == 0; });
    EXPECT_THROW(files->Add(archive, true), EUserCancel);
    EXPECT_EQ(files->Count(), 0);
    EXPECT_FALSE(fs::exists(Temp() / "ovfc.tmp"));
}

}  // namespace
}  // namespace vk::test
