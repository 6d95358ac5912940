/*
 * Exercises TDataFieldManagerExport end to end. RowsManager serves rows held in memory, and
 * SetColumns builds field definitions whose ItemID picks the row column. Run hands both to Export
 * with a format number, a destination and an optional description file. The fixture gives each
 * test a fresh temporary folder, a settings store holding the product name and version, and a
 * ScriptedUserInteraction that records message boxes, progress windows and opened files. A fake
 * xdg-mime on PATH keeps the open-file offer independent of this machine. The assertions read the
 * written bytes back and inspect what the scripted interface recorded.
 */
#include "export/data_field_manager_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/scripted_user_interaction.h"
#include "common/temp_settings.h"
#include "export/export_formats.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Records in memory; the column of a definition is its ItemID.
class RowsManager : public TDataFieldManager {
public:
    // The cursor starts at -1, before any record, so the exporter must call First before reading.
    // Reading at -1 converts to a huge size_t, and at() throws.
    explicit RowsManager(Rows rows) : TDataFieldManager(0), rows_(std::move(rows)) {}
    int GetRecordCount() const override { return static_cast<int>(rows_.size()); }
    void First() override { pos_ = 0; }
    void Next() override { ++pos_; }
    bool IsEOF() const override { return pos_ >= static_cast<int>(rows_.size()); }
    int GetRecordIndex() const override { return pos_; }
    // Both lookups use at(). A cursor past the last row, or an ItemID beyond the row's width,
    // throws std::out_of_range instead of reading outside the vector.
    std::string GetFieldValue(const TDataFieldDef& definition) override {
        return rows_.at(static_cast<std::size_t>(pos_)).at(static_cast<std::size_t>(definition.ItemID));
    }

private:
    Rows rows_;
    int pos_ = -1;
};

// Describes one column for SetColumns: name, caption (empty in several tests), data type, declared
// size and an options string passed to the definition unchanged. Members left out default to an
// alphanumeric column of size 0 with no options.
struct Column {
    std::string name, caption;
    std::uint8_t type = dtAlphanumeric;
    int size = 0;
    std::string options = {};
};

// Binary mode keeps CR LF pairs and single-byte characters exactly as written. A file that cannot
// be opened reads as an empty string, which is why the tests check existence separately.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A desktop whose every file type opens with `application` (none when empty): a fake xdg-mime
// first in PATH, which counts its calls in the file "asked" beside it. Tests must not depend on
// the applications this machine happens to have registered.
class FakeDesktop {
public:
    // Saves PATH, as an empty string when it is unset. Then writes a shell script that appends the
    // two bytes "x\n" to the counting file on each call and prints the application name when one
    // is given. Finally puts the folder in front of PATH so this script is found first.
    FakeDesktop(const fs::path& folder, const std::string& application)
        : old_(std::getenv("PATH") ? std::getenv("PATH") : ""), asked_(folder / "asked") {
        fs::create_directories(folder);
        const fs::path tool = folder / "xdg-mime";
        std::ofstream(tool) << "#!/bin/sh\necho x >>'" << asked_.string() << "'\n"
                            << (application.empty() ? "" : "echo " + application + "\n");
        // Replaces the file's permissions so its owner can execute the script.
        fs::permissions(tool, fs::perms::owner_all);
        ::setenv("PATH", (folder.string() + ":" + old_).c_str(), 1);
    }
    // Restores the saved PATH. A PATH that was unset before comes back as an empty variable, not
    // as an unset one.
    ~FakeDesktop() { ::setenv("PATH", old_.c_str(), 1); }
    // Each call appended two bytes, so half the size is the number of calls: three calls leave six
    // bytes and report 3. No file means no call.
    std::uintmax_t Asked() const { return fs::exists(asked_) ? fs::file_size(asked_) / 2 : 0; }

private:
    std::string old_;
    fs::path asked_;
};

class ExportRunTest : public fixtures::SettingsTest {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's name. A
        // null result stops the test before anything is written.
        std::string pattern = (fs::temp_directory_path() / "vk_export_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The default desktop names no application, so every export sees an unregistered file type
        // and offers nothing to open.
        desktop.emplace(DesktopFolder(), "");
        // These two values form the heading "Beschreibung der Velorand-Konverter 1.1.0
        // Export-Definition" that the description tests check.
        Store().WriteString("System", "ProductName", psProgram, "Velorand-Konverter");
        Store().WriteString("System", "ProductVersion", psProgram, "1.1.0");
    }
    void TearDown() override {
        // The fake desktop goes first, so PATH is restored before its folder disappears. The
        // error_code overloads keep a missing folder from throwing during cleanup.
        desktop.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove_all(DesktopFolder(), ec);
    }

    void SetColumns(const std::vector<Column>& columns) {
        fields.Clear();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The second constructor argument is the column index i, which
            // RowsManager::GetFieldValue uses to pick the value from each row. Every column gets
            // Decimals -1.
            auto def = std::make_unique<TDataFieldDef>(1, static_cast<std::int32_t>(i), columns[i].name);
            def->Caption = columns[i].caption;
            def->DataType = columns[i].type;
            def->Size = columns[i].size;
            def->Decimals = -1;
            def->Options = columns[i].options;
            fields.Add(std::move(def));
        }
    }
    bool Run(const Rows& rows, int format, const std::string& destination, const std::string& description = {},
             const std::string& options = {}) {
        // Each call replaces the row manager, so the exporter never reads the rows of an earlier
        // run. Run always passes true as the third Export argument;
        // OffersToOpenACreatedFileOfARegisteredType passes false directly to show an export
        // without the open offer.
        data = std::make_unique<RowsManager>(rows);
        run.SetDataFields(data.get());
        return run.Export(destination, description, true, options, fields, format);
    }
    // Beside the export folder, whose listing some tests compare.
    fs::path DesktopFolder() const { return dir.string() + "_desktop"; }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Collects the text of every message box shown since the fixture was built, in order. The list
    // accumulates across several Run calls within one test.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& r : ui.Shown()) texts.push_back(r.text);
        return texts;
    }

    fs::path dir;
    std::optional<FakeDesktop> desktop;
    ScriptedUserInteraction ui;
    // Declared after ui, so it is built after the interaction it installs and destroyed before it.
    UserInteractionGuard guard{ui};
    TDataFieldDefs fields;
    std::unique_ptr<RowsManager> data;
    // Declared after data, so it is destroyed first and never outlives the row manager passed to
    // SetDataFields.
    TDataFieldManagerExport run;
};

TEST_F(ExportRunTest, WritesTheFileAndTheWholeDescription) {
    // Format 1 writes semicolon-separated quoted fields with CR LF line ends. The empty caption
    // falls back to the field name PLZ, both in the header row and in the description.
    SetColumns({{"Name", "Straße"}, {"PLZ", "", dtInteger}});
    const std::string destination = Path("export.txt");
    ASSERT_TRUE(Run({{"Müller", "12345"}, {"Maier", "54321"}}, 1, destination, Path("export-descr.txt")));
    // ß and ü arrive as the single bytes 0xDF and 0xFC, so the export converts the UTF-8 source
    // text to a single-byte character set.
    EXPECT_EQ(ReadBytes(destination),
              "\"Stra\xDF"
              "e\";\"PLZ\"\r\n\"M\xFCller\";\"12345\"\r\n\"Maier\";\"54321\"\r\n");
    const std::string rule(79, '-');
    // This variable-width format's field table has no Breite column. Bezeichner is padded to a
    // fixed width so that Typ and Inhalt line up.
    const std::string expected =
        "Beschreibung der Velorand-Konverter 1.1.0 Export-Definition\r\n" + rule + "\r\n\r\n" +
        "Dateiname:      " + destination + "\r\n" +
        "Dateiformat:    Textdatei (Trennzeichen)\r\n\r\n\r\n"
        "Anzahl exportierter Adressen:       2\r\n\r\n\r\n"
        "Feldaufbau:\r\n\r\n"
        "Nr. Bezeichner                                         Typ              Inhalt              \r\n" +
        rule + "\r\n" +
        "1   Stra\xDF"
        "e                                             Alphanumerisch   Name                \r\n"
        "2   PLZ                                                Ganzzahl         PLZ                 \r\n";
    EXPECT_EQ(ReadBytes(Path("export-descr.txt")), expected);
    // No message box appears: nothing failed, and the default desktop names no application, so
    // there is no open question.
    EXPECT_TRUE(Texts().empty());
    // Exactly one progress window was opened for the export. It carries the title and the
    // destination text, and it was destroyed when the export ended.
    ASSERT_EQ(ui.Progress().size(), 1u);
    EXPECT_EQ(ui.Progress()[0]->title, "Exportieren...");
    EXPECT_EQ(ui.Progress()[0]->text, "nach Datei \"" + destination + "\"");
    EXPECT_TRUE(ui.Progress()[0]->destroyed);
}

TEST(ExportDescriptionTest, FixedWidthLayoutThousandsAndLongNames) {
    TDataFieldDefs fields;
    auto def = std::make_unique<TDataFieldDef>(1, 0, "Feld");
    def->Caption = std::string(55, 'x');  // longer than its column: never cut
    def->DataType = dtAlphanumeric;
    def->Size = 120;
    fields.Add(std::move(def));
    // Calls DescriptionText directly with two file names and a record count. The expected table
    // has a Breite column, like the one FixedWidthFormatsDescribeTheirWidths finds for format 4.
    // The count 1234567 is grouped with dots as 1.234.567.
    TExportDescription description{"P 1", {"/a/b.txt", "/a/b2.txt"}, "Formatierter Text", false, 1234567};
    const std::string text = DescriptionText(description, fields);
    const std::string rule(79, '-');
    // Each file name gets its own Dateiname line, in the given order. The 55-character caption
    // overruns the Bezeichner column and is followed by a single space before the width 120.
    EXPECT_EQ(
        text,
        "Beschreibung der P 1 Export-Definition\r\n" + rule + "\r\n\r\n" +
            "Dateiname:      /a/b.txt\r\nDateiname:      /a/b2.txt\r\n"
            "Dateiformat:    Formatierter Text\r\n\r\n\r\n"
            "Anzahl exportierter Adressen:       1.234.567\r\n\r\n\r\nFeldaufbau:\r\n\r\n"
            "Nr. Bezeichner                                         Breite Typ              Inhalt              \r\n" +
            rule + "\r\n1   " + std::string(55, 'x') + " 120    Alphanumerisch   Feld                \r\n");
}

TEST_F(ExportRunTest, FixedWidthFormatsDescribeTheirWidths) {
    SetColumns({{"A", "", dtAlphanumeric, 4}});
    // Format 4, written to a .dbf file, lists the declared size 4 of column A under Breite. The
    // empty caption shows the name A.
    ASSERT_TRUE(Run({{"ab"}}, 4, Path("t.dbf"), Path("t-descr.txt")));
    const std::string text = ReadBytes(Path("t-descr.txt"));
    EXPECT_NE(text.find("Nr. Bezeichner                                         Breite Typ"), std::string::npos);
    EXPECT_NE(text.find("1   A                                                  4      Alphanumerisch   A"),
              std::string::npos);
}

// A fixed-width date column is as wide as its date format needs: the long date is written whole
// (Windows character set, no description file).
TEST_F(ExportRunTest, FixedWidthDateColumnFitsItsDateFormat) {
    SetColumns({{"FrkDat", "", dtDate, 10, "1|2|"}, {"PLZ", "", dtInteger}});
    // The declared size 10 does not limit the long date: all 22 of its characters are written,
    // followed by spaces up to the next column.
    ASSERT_TRUE(Run({{"Freitag, 11. März 2011", "12345"}}, kFixedWidthFormatID, Path("t.prn"), {}, "0|\r\n|0|0|0"));
    EXPECT_EQ(ReadBytes(Path("t.prn")), "Freitag, 11. M\xE4rz 2011" + std::string(8, ' ') + "12345  \r\n");
}

TEST_F(ExportRunTest, CreatesTheFolderChainOrFailsBeforeWriting) {
    SetColumns({{"A", ""}});
    const std::string nested = Path("neu/tief/x.txt");
    // A missing chain of folders below the export folder is created before writing.
    EXPECT_TRUE(Run({{"1"}}, 1, nested));
    EXPECT_TRUE(fs::exists(nested));

    // A regular file named datei makes the folder datei/unter impossible to create. The message
    // names that folder, not the file path.
    std::ofstream(Path("datei")) << "kein Ordner";
    const std::string blocked = Path("datei/unter/x.txt");
    EXPECT_FALSE(Run({{"1"}}, 1, blocked, Path("datei/unter/x-descr.txt")));
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"Das Verzeichnis \"" + Path("datei/unter") + "\" kann nicht angelegt werden."});
    EXPECT_EQ(ui.Progress().size(), 1u) << "no progress for the refused export";
}

TEST_F(ExportRunTest, CancellingDeletesTheWrittenFilesAndSkipsTheDescription) {
    SetColumns({{"A", ""}});
    // The scripted cancellation comes after the first progress step. The export must then report
    // failure, remove x.txt and never write x-descr.txt.
    ui.CancelProgressAfter(1);
    EXPECT_FALSE(Run({{"1"}, {"2"}, {"3"}}, 1, Path("x.txt"), Path("x-descr.txt")));
    EXPECT_FALSE(fs::exists(Path("x.txt")));
    EXPECT_FALSE(fs::exists(Path("x-descr.txt")));
    EXPECT_TRUE(Texts().empty());
    ASSERT_EQ(ui.Progress().size(), 1u);
    const auto& events = ui.Progress()[0]->events;
    EXPECT_NE(std::find_if(events.begin(), events.end(),
                           [](const std::string& e) { return e.starts_with("confirm cancel: 1|"); }),
              events.end())
        << "the progress object asks before it cancels";
}

// Every file of an export replaces its predecessor only when the whole export succeeded: a
// cancelled or failed export leaves the previous export, its ".INF" and description as they were,
// and nothing of its own.
TEST_F(ExportRunTest, PreviousFilesStayUntilTheNewExportSucceeded) {
    // Format 2 with size 3 writes each value left-aligned in three characters plus CR LF, as the
    // successful run below shows.
    SetColumns({{"A", "", dtAlphanumeric, 3}});
    std::ofstream(Path("x.prn")) << "alt";
    std::ofstream(Path("x.INF")) << "alte INF";
    std::ofstream(Path("x-descr.txt")) << "alte Beschreibung";
    // Counts the folder's entries, so leftover temporary or partial files from either run would
    // raise the count above three.
    const auto entries = [&] { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); };
    ui.CancelProgressAfter(1);
    EXPECT_FALSE(Run({{"1"}, {"2"}, {"3"}}, 2, Path("x.prn"), Path("x-descr.txt")));
    // Cancelled marks this false result as a cancellation. After the successful run below it reads
    // false again.
    EXPECT_TRUE(run.Cancelled());
    EXPECT_EQ(ReadBytes(Path("x.prn")), "alt");
    EXPECT_EQ(ReadBytes(Path("x.INF")), "alte INF");
    EXPECT_EQ(ReadBytes(Path("x-descr.txt")), "alte Beschreibung");
    EXPECT_EQ(entries(), 3);

    // With 0 the scripted progress no longer cancels, and the same export succeeds.
    ui.CancelProgressAfter(0);
    ASSERT_TRUE(Run({{"1"}, {"2"}}, 2, Path("x.prn"), Path("x-descr.txt")));
    EXPECT_FALSE(run.Cancelled());
    EXPECT_EQ(ReadBytes(Path("x.prn")), "1  \r\n2  \r\n");
    // The .INF is rewritten by the successful export, although the run only named x.prn.
    EXPECT_NE(ReadBytes(Path("x.INF")), "alte INF");
    // The description lists every file the export wrote, the ".INF" too.
    const std::string description = ReadBytes(Path("x-descr.txt"));
    EXPECT_NE(description.find("Dateiname:      " + Path("x.prn") + "\r\nDateiname:      " + Path("x.INF") + "\r\n"),
              std::string::npos)
        << description;
    // Still three entries: the new files replaced the old ones under the same names, and nothing
    // else remains.
    EXPECT_EQ(entries(), 3);
}

TEST_F(ExportRunTest, FieldErrorQuestionYesToAllHoldsForOneExport) {
    SetColumns({{"N", "Zahl", dtInteger, 5}});
    // x and y cannot be stored in an integer column. Answering Yes-to-all to the question about x
    // lets y pass without a question, and the export succeeds.
    const Rows rows{{"x"}, {"y"}, {"7"}};
    ui.QueueAnswer(mrYesToAll);
    EXPECT_TRUE(Run(rows, 4, Path("a.dbf")));
    ASSERT_EQ(ui.Shown().size(), 1u);
    const MessageBoxRequest& question = ui.Shown()[0];
    EXPECT_EQ(question.type, DialogType::Warning);
    EXPECT_EQ(question.buttons, unsigned(mbYes | mbNo | mbYesToAll));
    // The question names record ID 0 for the first row and uses the field's caption Zahl rather
    // than its name N.
    EXPECT_EQ(
        question.text.rfind("Beim Exportieren des Datensatzes mit der ID 0 ist beim Feld \"Zahl\" folgender Fehler "
                            "aufgetreten:\n\"",
                            0),
        0u)
        << question.text;
    EXPECT_TRUE(question.text.ends_with("\"\nMöchten Sie den Fehler ignorieren und fortfahren?")) << question.text;

    // The next export asks again; No stops it without a message of its own.
    ui.QueueAnswer(mrNo);
    EXPECT_FALSE(Run(rows, 4, Path("b.dbf")));
    EXPECT_EQ(ui.Shown().size(), 2u);
}

// No writer of this system limits lengths on its own; the question is the handler's.
TEST_F(ExportRunTest, LengthQuestion) {
    SetColumns({{"N", "Name", dtAlphanumeric, 3}});
    // Fields and CurrentRecordID are set by hand so HandleFieldTooLong can be called outside an
    // export. Its arguments here are the value, the field index, the allowed length and the actual
    // length.
    run.Fields = &fields;
    run.CurrentRecordID = 4;
    struct Case {
        int answer;
        bool first, second;
        std::size_t questions;
    };
    // No refuses both values and Yes accepts both, each after its own question. Yes-to-all accepts
    // the first after one question and the second without asking.
    for (const Case& c : {Case{mrNo, false, false, 2}, Case{mrYes, true, true, 2}, Case{mrYesToAll, true, true, 1}}) {
        // Reset in every round; otherwise a Yes-to-all from the previous case would suppress this
        // case's questions.
        run.IgnoreAllTruncations = false;
        const std::size_t before = ui.Shown().size();
        ui.QueueAnswer(c.answer);
        ui.QueueAnswer(c.answer);
        // The length is passed in characters: Schön has 5, although its UTF-8 form has 6 bytes.
        EXPECT_EQ(run.HandleFieldTooLong("Schön", 0, 3, 5), c.first) << c.answer;
        EXPECT_EQ(run.HandleFieldTooLong("Ende", 0, 3, 4), c.second) << c.answer;
        ASSERT_EQ(ui.Shown().size() - before, c.questions) << c.answer;
        EXPECT_EQ(ui.Shown()[before].text,
                  "Der Inhalt \"Schön\" des Feldes \"Name\" vom Datensatz mit der ID 4 ist mit 5 Zeichen zu groß - "
                  "erlaubt sind maximal 3 Zeichen.\nMöchten Sie das Feld entsprechend kürzen und fortfahren?");
        while (ui.PendingAnswers() > 0) ui.ShowMessageBox(*std::make_unique<MessageBoxRequest>());
    }
}

TEST_F(ExportRunTest, UnknownFormatAndBlankDescriptionName) {
    SetColumns({{"A", ""}});
    // Format 42 is unknown, so the export fails with the general error message before writing
    // anything.
    EXPECT_FALSE(Run({{"1"}}, 42, Path("x.txt")));
    EXPECT_EQ(Texts(),
              std::vector<std::string>{
                  "Beim Exportieren der Daten ist folgender Fehler aufgetreten:\n\"Das Export-Dateiformat kann "
                  "nicht bestimmt werden. Stellen Sie sicher, das der Dateiname eine gültige Endung besitzt.\"."});
    // A description name of only spaces counts as none, so afterwards the folder holds only the
    // exported file.
    EXPECT_TRUE(Run({{"1"}}, 1, Path("y.zzqq"), "   "));
    EXPECT_EQ(fs::directory_iterator(dir) == fs::directory_iterator(), false);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"y.zzqq"});
    EXPECT_EQ(ui.Shown().size(), 1u) << "no question to open a file type without an application";
}

TEST_F(ExportRunTest, OffersToOpenACreatedFileOfARegisteredType) {
    SetColumns({{"A", ""}});
    // This local desktop puts its own folder ahead of the fixture's on PATH, so its xdg-mime
    // answers with an application name. Its destructor restores the PATH set by the fixture's
    // desktop.
    FakeDesktop desktop(dir / "bin", "editor.desktop");
    // 1100 is the key under Dlgs where the answer to the open question is remembered, as the
    // writes below show.
    run.SetDialogNumber(1100);
    const std::string file = Path("offen.txt");
    ui.QueueAnswer(mrYes);
    ASSERT_TRUE(Run({{"1"}}, 1, file));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "Möchten Sie die erzeugte Datei \"" + file + "\" jetzt öffnen?");
    EXPECT_EQ(ui.Shown()[0].buttons, unsigned(mbYes | mbNo));
    // The scripted interface recorded the file as opened, and the desktop was queried once for the
    // file type.
    ASSERT_EQ(ui.Opened().size(), 1u);
    EXPECT_EQ(ui.Opened()[0].target, file);
    EXPECT_EQ(desktop.Asked(), 1u);

    // A remembered No (the programs force it at start) opens nothing and asks nothing, not even
    // the desktop for the file type's application.
    Store().WriteInteger("Dlgs", "1100", psCurrentUser, mrNo);
    ASSERT_TRUE(Run({{"1"}}, 1, file));
    EXPECT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Opened().size(), 1u);
    EXPECT_EQ(desktop.Asked(), 1u);
    // Without the offer there is no question either.
    Store().WriteInteger("Dlgs", "1100", psCurrentUser, 0);
    // Built by hand because Run always passes true for the offer. Passing false here shows that no
    // question appears.
    data = std::make_unique<RowsManager>(Rows{{"1"}});
    run.SetDataFields(data.get());
    ASSERT_TRUE(run.Export(file, "", false, "", fields, 1));
    EXPECT_EQ(ui.Shown().size(), 1u);
}

TEST_F(ExportRunTest, AFailedDescriptionFileFailsTheExport) {
    SetColumns({{"A", ""}});
    // A folder at the description path makes the description file unwritable. The whole export
    // then fails with one general error message.
    fs::create_directory(Path("ordner-descr.txt"));  // a folder where the file should go
    EXPECT_FALSE(Run({{"1"}}, 1, Path("ordner.txt"), Path("ordner-descr.txt")));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text.rfind("Beim Exportieren der Daten ist folgender Fehler aufgetreten:\n", 0), 0u);
}

}  // namespace
}  // namespace vk::test
