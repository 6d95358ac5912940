#include "converter/source_list_edit.h"

#include <gtest/gtest.h>

#include "common/scripted_user_interaction.h"
#include "converter_fixture.h"

namespace vk::test {
namespace {

// The editor on a list that holds a plain file and an archive of two files, as the main window
// hands it over.
class SourceListEditTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        list.OnGetArchiveMasks = [](const std::string&, std::vector<std::string>& masks) { masks = {"*.txt"}; };
        plain = Write("plain.txt", "p");
        archive = Zip("delivery.zip", {{"a.txt", "a"}, {"b.txt", "b"}});
        list.Add(plain, true);
        list.Add(archive, true);
        list.Items(0).FirstRecord = 0;
        list.Items(0).LastRecord = 4;
        list.Items(0).Positions.Add(0, 10);
        list.Items(0).Positions.Invalid = false;
        folder = list.Items(1).ExtractFolder;
    }

    // Name, validity, archive, folder and numbering of every entry.
    std::vector<std::string> Describe() const {
        std::vector<std::string> lines;
        for (int i = 0; i < list.Count(); ++i) {
            const TfcSourceFile& f = list.Items(i);
            lines.push_back(f.FileName + "|" + std::to_string(f.Valid) + "|" + f.ArchiveName + "|" + f.ExtractFolder +
                            "|" + std::to_string(f.FirstRecord) + "-" + std::to_string(f.LastRecord) + "|" +
                            std::to_string(f.Positions.Count()));
        }
        return lines;
    }

    TSourceListRow RowOf(TfcSourceListEdit& edit, TSourceListRow::Kind kind, const std::string& path) {
        for (const TSourceListRow& row : edit.Rows()) {
            if (row.RowKind == kind && row.Path == path) return row;
            for (const TSourceListRow& child : row.Children)
                if (child.RowKind == kind && child.Path == path) return child;
        }
        ADD_FAILURE() << "no row " << path;
        return {};
    }

    ScriptedUserInteraction ui;
    UserInteractionGuard guard{ui};
    TfcSourceFiles list;
    std::string plain, archive, folder;
};

TEST_F(SourceListEditTest, RowsShowArchivesWithTheirFilesAndInvalidFilesRed) {
    list.Items(0).Valid = false;
    TfcSourceListEdit edit(list, {});
    const std::vector<TSourceListRow> rows = edit.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, "plain.txt");
    EXPECT_EQ(rows[0].Folder, dir.string() + "/");
    EXPECT_TRUE(rows[0].Red);
    EXPECT_EQ(rows[1].RowKind, TSourceListRow::Archive);
    EXPECT_EQ(rows[1].Name, "delivery.zip");
    EXPECT_FALSE(rows[1].Red);
    ASSERT_EQ(rows[1].Children.size(), 2u);
    EXPECT_EQ(rows[1].Children[0].Folder, "");
    EXPECT_EQ(rows[1].Children[0].Index, 1);
}

// Cancelling brings back exactly the opening list, even when the archive itself is gone by
// then and the editor removed its files: nothing is rebuilt from names.
TEST_F(SourceListEditTest, CancelRestoresTheOpeningListExactly) {
    const std::vector<std::string> before = Describe();
    fs::remove(archive);
    {
        TfcSourceListEdit edit(list, {});
        ui.QueueAnswer(mrYes);
        ASSERT_TRUE(edit.RemoveRow(RowOf(edit, TSourceListRow::Archive, archive)));
        ui.QueueAnswer(mrYes);
        ASSERT_TRUE(edit.RemoveRow(RowOf(edit, TSourceListRow::File, plain)));
        const std::string added = Zip("more.zip", {{"c.txt", "c"}});
        edit.AddFiles({added});
        EXPECT_EQ(list.Count(), 1);
        // The kept files are still there while the editor is open.
        EXPECT_TRUE(fs::exists(fs::path(folder) / "a.txt"));
        edit.Cancel();
    }
    EXPECT_EQ(Describe(), before);
    EXPECT_TRUE(fs::exists(fs::path(folder) / "a.txt"));
    EXPECT_TRUE(fs::exists(fs::path(folder) / "b.txt"));
    // The archive added meanwhile left no folder behind; the kept one still belongs to the list.
    EXPECT_EQ(list.TempDirs, std::vector<std::string>{folder});
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(Temp())) folders += entry.is_directory();
    EXPECT_EQ(folders, 1);
}

TEST_F(SourceListEditTest, CancelAfterRemoveAllAndDestructionWithoutCloseRestoreToo) {
    const std::vector<std::string> before = Describe();
    {
        TfcSourceListEdit edit(list, {});
        ui.QueueAnswer(mrYes);
        ASSERT_TRUE(edit.RemoveAll());
        EXPECT_EQ(list.Count(), 0);
        EXPECT_TRUE(fs::exists(folder));
    }  // closed other than with OK
    EXPECT_EQ(Describe(), before);
}

TEST_F(SourceListEditTest, CommitDeletesWhatIsNoLongerListedAndKeepsTheRest) {
    {
        TfcSourceListEdit edit(list, {});
        ui.QueueAnswer(mrYes);
        ASSERT_TRUE(edit.RemoveRow(RowOf(edit, TSourceListRow::ArchiveFile, folder + "/a.txt")));
        ui.QueueAnswer(mrNo);  // the plain file stays
        EXPECT_FALSE(edit.RemoveRow(RowOf(edit, TSourceListRow::File, plain)));
        EXPECT_TRUE(edit.Changed());
        edit.Commit();
    }
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(fs::exists(fs::path(folder) / "a.txt"));
    EXPECT_TRUE(fs::exists(fs::path(folder) / "b.txt"));
    EXPECT_TRUE(fs::exists(plain));
    // The folder now belongs to the edited list: removing the archive removes it.
    list.DeleteArchive(1);
    EXPECT_FALSE(fs::exists(folder));

    TfcSourceListEdit second(list, {});
    ui.QueueAnswer(mrYes);
    ASSERT_TRUE(second.RemoveAll());
    second.Commit();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(fs::exists(plain));  // a user's own file is never deleted
}

TEST_F(SourceListEditTest, QuestionsChecksAndDuplicates) {
    const std::string bad = Write("other.bad", "x");
    TfcSourceListEdit edit(list, [](const std::string& path, std::string& message) {
        if (path.ends_with(".bad")) {
            message = "unbrauchbar: " + path;
            return false;
        }
        return true;
    });
    const std::size_t shownBefore = ui.Shown().size();
    edit.AddFiles({plain, bad});
    ASSERT_EQ(ui.Shown().size(), shownBefore + 2);
    EXPECT_EQ(ui.Shown()[shownBefore].text, "Die Datei \"" + plain + "\" ist bereits in der Liste enthalten.");
    EXPECT_EQ(ui.Shown()[shownBefore + 1].text, "unbrauchbar: " + bad);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(edit.Changed());

    // "-" asks with the full path first, then the removal's own question.
    ui.QueueAnswer(mrYes);
    ui.QueueAnswer(mrYes);
    ASSERT_TRUE(edit.RemoveRowByKey(RowOf(edit, TSourceListRow::File, plain)));
    const auto& shown = ui.Shown();
    EXPECT_EQ(shown[shown.size() - 2].text,
              "Möchten Sie die Datei \"" + plain + "\" wirklichen aus der Liste entfernen?");
    EXPECT_EQ(shown.back().text, "Möchten Sie die Datei \"plain.txt\" wirklich aus der Liste entfernen?");
    EXPECT_EQ(shown.back().buttons, mbYes | mbNo);
    ui.QueueAnswer(mrNo);
    EXPECT_FALSE(edit.RemoveRow(RowOf(edit, TSourceListRow::Archive, archive)));
    EXPECT_EQ(ui.Shown().back().text,
              "Möchten Sie das Archiv \"delivery.zip\" mit allen Dateien aus der Liste entfernen?");
}

}  // namespace
}  // namespace vk::test
