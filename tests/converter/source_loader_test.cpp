/*
 * Tests the loader that reads semicolon-separated records from a list of source files. Counting
 * walks every file, gives each a range of global record numbers and closes it again. Selecting a
 * global number then finds the owning file and reads its fields. The tests check the German error
 * texts for an empty list, a missing file, an unreadable record and an unknown format, and how the
 * read stream handles offsets past its end.
 */
#include "converter/source_loader.h"

#include <gtest/gtest.h>

#include "converter_fixture.h"

namespace vk::test {
namespace {

class SourceLoaderTest : public TempDirTest {
protected:
    LineLoader loader;
};

TEST_F(SourceLoaderTest, RecordsAreNumberedAcrossFiles) {
    loader.Files.Add(Write("a.lst", "1;a\n2;b\n3;c"), true);
    loader.Files.Add(Write("leer.lst", ""), true);
    loader.Files.Add(Write("b.lst", "4;d\n5;e"), true);
    EXPECT_EQ(loader.CountRecords(), 5);
    EXPECT_TRUE(loader.Succeeded());
    // Worked ranges: a.lst holds records 0 to 2; the empty leer.lst gets 3 to 2, a first number
    // past its last, so it owns no record; b.lst continues with 3 to 4.
    const std::vector<std::pair<int, int>> expected = {{0, 2}, {3, 2}, {3, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loader.Files[i].FirstRecord, expected[i].first) << i;
        EXPECT_EQ(loader.Files[i].LastRecord, expected[i].second) << i;
        EXPECT_FALSE(loader.Files[i].IsOpen()) << "closed after counting";
    }
    // Global record 3 falls in the third file, and Part(1) is the second field of "4;d".
    loader.SelectRecord(3);
    EXPECT_TRUE(loader.Succeeded());
    EXPECT_EQ(loader.CurrentFile, 2);
    EXPECT_EQ(loader.Part(1), "d");
    loader.SelectRecord(2);
    EXPECT_EQ(loader.Part(1), "c");
    // Five records are numbered 0 to 4, so 5 is out of range and leaves no file selected.
    loader.SelectRecord(5);
    EXPECT_EQ(loader.ErrorText, "Index (5) außerhalb des zulässigen Bereichs.");
    EXPECT_EQ(loader.CurrentFile, -1);
}

// Counting still finds two records here; only selecting the broken second one fails, and the
// message names the file.
TEST_F(SourceLoaderTest, ReadErrorsNameTheFile) {
    const std::string file = Write("a.lst", "1;a\nkaputt");
    loader.Files.Add(file, true);
    ASSERT_EQ(loader.CountRecords(), 2);
    loader.SelectRecord(1);
    EXPECT_EQ(loader.ErrorText, "Fehler beim Lesen der Datei \"" + file + "\".\n(Satz unlesbar)");
}

TEST_F(SourceLoaderTest, OpeningAndCheckingReportTheFirstFailure) {
    EXPECT_EQ(loader.CountRecords(), 0);
    EXPECT_EQ(loader.ErrorText, "Bitte geben Sie zunächst eine Quelldatei an.");

    const std::string good = Write("a.lst", "1;a");
    const std::string missing = (dir / "fehlt.lst").string();
    // The missing file comes second, so a failure after a successful open must close the earlier
    // file again.
    loader.Files.Add(good, true);
    loader.Files.Add(missing, true);
    EXPECT_EQ(loader.CountRecords(), 0);
    EXPECT_EQ(loader.ErrorText, "Fehler beim Öffnen der Datei \"" + missing + "\".");
    EXPECT_FALSE(loader.Files[0].IsOpen());

    // Removing the missing entry puts the bad file at index 1, where the format check leaves it
    // closed.
    loader.Files.DeleteFile(1);
    const std::string bad = Write("x.bad", "");
    loader.Files.Add(bad, true);
    loader.CheckFiles();
    EXPECT_EQ(loader.ErrorText, "Die Datei \"" + bad + "\" hat ein unbekanntes Format.");
    EXPECT_FALSE(loader.Files[1].IsOpen());
}

TEST_F(SourceLoaderTest, CheckFileNameBeforeAdding) {
    struct Case {
        std::string path;
        bool ok;
        std::string message;
    };
    const std::string missing = (dir / "fehlt.lst").string();
    const std::string bad = Write("x.bad", "1");
    for (const Case& c :
         {Case{"", false, "(keine Datei)"}, Case{missing, false, "Die Datei \"" + missing + "\" existiert nicht."},
          Case{bad, false, "Die Datei \"" + bad + "\" hat ein unbekanntes Format."},
          Case{dir.string(), false, ""},  // a folder does not open as a file
          Case{Write("gut.lst", "1;a"), true, ""}}) {
        // Seeded with text so each case shows that the check overwrites the message, even to empty
        // on success or for a folder.
        std::string message = "vorher";
        EXPECT_EQ(loader.CheckFileName(c.path, message), c.ok) << c.path;
        EXPECT_EQ(message, c.message) << c.path;
    }
}

// ReadAt clips a read to the end of the file, and an offset past the end or a negative one yields
// nothing.
TEST_F(SourceLoaderTest, PositionsOutsideTheFileReadNothing) {
    const std::string file = Write("a.lst", "12345");
    auto stream = TfcReadStream::Open(file);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), 5);
    EXPECT_EQ(stream->ReadAt(3, 100), "45");
    EXPECT_EQ(stream->ReadAt(9, 100), "");
    EXPECT_EQ(stream->ReadAt(-1, 2), "");
}

}  // namespace
}  // namespace vk::test
