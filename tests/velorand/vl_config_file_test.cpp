// The configuration file of the Velorand converter: round trip, every older block layout, damaged
// files, and saving that never destroys the previous file.
#include "converter/config_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "common/format.h"
#include "common/scripted_user_interaction.h"
#include "velorand_fixture.h"

namespace vk::vltest {
namespace {

// A configuration file written with the first header layout (no date, no data version).
class FirstHeaderConfigFile : public TVLCConfigFile {
public:
    using TVLCConfigFile::TVLCConfigFile;
    // Capping the maximum version at 1 is what lets Build produce, for headerVersion 1, a file in
    // the first header layout, so older files can be recreated for loading.
    std::int32_t GetMaxVersion() const override { return 1; }
};

// Reads the whole file as raw bytes. Binary mode keeps "\r\n" and header bytes unchanged, so
// comparisons and byte offsets are exact. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shared fixture for the configuration tests. The scripted user interaction is installed by guard
// for the lifetime of each test.
class ConfigFileTest : public VelorandTest {
protected:
    using Items = std::function<void(TVarPool&)>;

    // Writes a configuration file block by block through the pool API: open for writing, let items
    // write the blocks, close. This is how the tests produce older layouts that SaveToFile no
    // longer writes.
    std::string Build(const std::string& name, const Items& items, int headerVersion = 2) {
        const std::string path = (dir / name).string();
        std::unique_ptr<TVLCConfigFile> file =
            headerVersion == 1 ? std::make_unique<FirstHeaderConfigFile>(path) : std::make_unique<TVLCConfigFile>(path);
        file->Open(vpmWrite);
        items(*file);
        file->Close();
        return path;
    }
    // Loads into a fresh converter. Modified is set to true beforehand, so the check after loading
    // shows that LoadFromFile clears it. The converter is returned even after a failed
    // expectation, so callers can inspect it.
    std::unique_ptr<TVLConverter> Loaded(const std::string& path) {
        auto loaded = CreateFrame<TVLConverter>();
        loaded->Modified = true;
        loaded->LoadFromFile(path);
        EXPECT_TRUE(loaded->Succeeded()) << loaded->ErrorText;
        EXPECT_FALSE(loaded->Modified);
        return loaded;
    }
    // Two export fields as the export field list of a configuration.
    static void WriteFieldList(TVarPool& pool) {
        // A throwaway converter supplies the current default export field definitions. Cutting
        // them down to two gives a known count, which MiddleLayoutsLoad checks after loading.
        auto source = CreateFrame<TVLConverter>();
        TDataFieldDefsEx& defs = *source->Manager->ExportFields->Defs;
        while (defs.Count() > 2) defs.Delete(defs.Count() - 1);
        defs.SaveToPool(pool);
    }
    // Writes an export-info block of the given version. Version 0 carries the key "ALTFELD" in its
    // first string, later versions an empty string. Versions 0 and 1 embed an empty
    // field-definition list, and version 1 adds a count-prefixed key list K1, K2. The destination,
    // "frei", 3 and "1|;" are what the tests expect back as DestinationFile, Reserved,
    // ExportFormat and FormatOptions.
    static void WriteExport(TVarPool& pool, int version, const std::string& destination) {
        pool.BeginBlock(version);
        pool.WriteString(version == 0 ? "ALTFELD" : "");
        pool.WriteString(destination);
        pool.WriteBoolean(true);
        pool.WriteString("frei");
        pool.WriteInteger(3);
        pool.WriteString("1|;");
        if (version < 2) TDataFieldDefsEx().SaveToPool(pool);
        if (version == 1) {
            pool.WriteInteger(2);
            pool.WriteString("K1");
            pool.WriteString("K2");
        }
        pool.EndBlock();
    }
    // Writes the source list as an outer version-1 block: the count, then one block of fileVersion
    // per file. From version 2 on, each file block carries a second, empty string after the name.
    static void WriteFiles(TVarPool& pool, int fileVersion, const std::vector<std::string>& files) {
        pool.BeginBlock(1);
        pool.WriteInteger(static_cast<std::int32_t>(files.size()));
        for (const std::string& file : files) {
            pool.BeginBlock(fileVersion);
            pool.WriteString(file);
            if (fileVersion > 1) pool.WriteString("");
            pool.EndBlock();
        }
        pool.EndBlock();
    }

    ScriptedUserInteraction ui;
    // Declared after ui, so ui is installed before any test body runs and the guard is destroyed
    // before ui.
    UserInteractionGuard guard{ui};
};

TEST_F(ConfigFileTest, SaveAndLoadGiveTheSameSettings) {
    AddSource(Write("a.txt", TxtFile({Record(0, "1", "11"), Record(1, "2", "12"), Record(2, "3", "11")})));
    ASSERT_EQ(Statistics(), "");
    // Filter 0, the sort order, the export fields and the export info are all moved away from
    // their defaults. If a load silently fell back to defaults, the round trip would then fail.
    TfcCustomFilter& adrMerk = Manager().Filters[0];
    adrMerk.Active = true;
    adrMerk.Values.SelectValue("02", false);  // values are two digits
    // Moves the fourth sort field to the front; its caption is remembered so the sort order can be
    // compared after loading.
    Manager().SortFields.Move(3, 0);
    const std::string firstSort = Manager().SortFields[0].Caption;
    TDataFieldDefsEx& fields = *Manager().ExportFields->Defs;
    // Removing one export field makes the count differ from the default, so the count check after
    // loading means something.
    fields.Delete(0);
    const int fieldCount = fields.Count();
    TfcExportInfo& info = converter->ExportInfo;
    info.DestinationFile = (dir / "ziel.xml").string();
    info.ExportFormat = 9;
    info.FormatOptions = "2|x";
    info.WriteDescription = true;
    // Set so that SaveToFile can be seen to clear it.
    converter->Modified = true;
    const std::string path = (dir / "k.cfg").string();
    converter->SaveToFile(path);
    EXPECT_FALSE(converter->Modified);
    // rfind with start position 0 is a starts-with test: the saved file must begin with the
    // identifier text.
    EXPECT_EQ(ReadAll(path).rfind("Velorand-Konverter Konfiguration", 0), 0u) << "stable identifier";

    auto loaded = Loaded(path);
    EXPECT_EQ(loaded->ExportInfo.DestinationFile, info.DestinationFile);
    EXPECT_EQ(loaded->ExportInfo.ExportFormat, 9);
    EXPECT_EQ(loaded->ExportInfo.FormatOptions, "2|x");
    EXPECT_TRUE(loaded->ExportInfo.WriteDescription);
    EXPECT_EQ(loaded->Manager->ExportFields->Defs->Count(), fieldCount);
    ASSERT_EQ(loaded->Manager->Loader->Files.Count(), 1);
    EXPECT_EQ(loaded->Manager->Loader->Files[0].FileName, (dir / "a.txt").string());
    // The loaded filter and sort settings show up in Filters and SortFields only after the
    // statistics run; OldestLayoutLoads checks the Saved lists before that run and Filters after
    // it.
    loaded->Manager->CalcStatistics();
    ASSERT_TRUE(loaded->Manager->Succeeded()) << loaded->Manager->ErrorText;
    EXPECT_TRUE(loaded->Manager->Filters[0].Active);
    EXPECT_EQ(loaded->Manager->Filters[0].Values.SelectedCount(), 2);
    EXPECT_EQ(loaded->Manager->SortFields[0].Caption, firstSort);
}

// Every block here uses its oldest layout: header layout 1, outer, export and manager blocks at
// version 0, and file entries at version 1.
TEST_F(ConfigFileTest, OldestLayoutLoads) {
    const std::string source = Write("alt.txt", TxtFile({Record(0, "1", "11"), Record(1, "5", "12")}));
    const std::string path = Build(
        "alt.cfg",
        [&](TVarPool& pool) {
            pool.BeginBlock(0);
            WriteExport(pool, 0, "/ziel/alt.csv");
            // Manager version 0 stores its settings as flat values. From these values the test
            // expects filter 0 to be active and reserved with two selected values ("01,07"), sort
            // numbers 4 and 1 ("4,1"), and OverwriteFiles false.
            pool.BeginBlock(0);  // manager, first layout
            pool.WriteBoolean(true);
            pool.WriteString("01,07");
            pool.WriteBoolean(false);
            pool.WriteString("");
            pool.WriteBoolean(true);
            pool.WriteBoolean(false);
            pool.WriteString("4,1");
            pool.WriteBoolean(true);
            pool.WriteBoolean(false);  // OverwriteFiles
            // Five placeholder strings fill the rest of the layout; their values are not checked.
            for (int i = 0; i < 5; ++i) pool.WriteString("x");
            pool.EndBlock();
            WriteFiles(pool, 1, {source});
            pool.EndBlock();
        },
        1);
    auto loaded = Loaded(path);
    const TfcExportInfo& info = loaded->ExportInfo;
    EXPECT_EQ(info.DestinationFile, "/ziel/alt.csv");
    EXPECT_EQ(info.ExportFormat, 3);
    EXPECT_EQ(info.FormatOptions, "1|;");
    EXPECT_EQ(info.Reserved, "frei");
    // In the version-0 layout the single field key comes back as a one-entry legacy key list.
    EXPECT_EQ(info.LegacyFieldKeys, std::vector<std::string>{"ALTFELD"});
    TfcCustomManager& manager = *loaded->Manager;
    EXPECT_FALSE(manager.OverwriteFiles);
    EXPECT_TRUE(manager.SavedFilters[0].Active);
    EXPECT_TRUE(manager.SavedFilters[0].Reserved);
    EXPECT_EQ(manager.SavedFilters[0].Values.SelectedCount(), 2);
    // The comma list "4,1" becomes the sort numbers in the order written.
    EXPECT_EQ(manager.SavedSortFields[0].Number, 4);
    EXPECT_EQ(manager.SavedSortFields[1].Number, 1);
    ASSERT_EQ(manager.Loader->Files.Count(), 1);
    EXPECT_EQ(manager.Loader->Files[0].FileName, source);
    // The statistics apply the old settings: value 01 exists, 07 does not.
    manager.CalcStatistics();
    ASSERT_TRUE(manager.Succeeded()) << manager.ErrorText;
    EXPECT_TRUE(manager.Filters[0].Active);
    EXPECT_GE(manager.Filters[0].Values.IndexOfSelected("01"), 0);
    EXPECT_LT(manager.Filters[0].Values.IndexOfSelected("05"), 0);
}

// Covers three combinations of export, manager and file-entry versions inside an outer version-1
// block. Each case writes m.cfg again over the previous one.
TEST_F(ConfigFileTest, MiddleLayoutsLoad) {
    struct Case {
        int exportVersion, managerVersion, fileVersion;
    };
    for (const Case& c : {Case{1, 1, 2}, Case{2, 1, 1}, Case{1, 2, 2}}) {
        // A label such as "1/2/2" is appended to every expectation, so a failure names the
        // combination.
        const std::string where = std::to_string(c.exportVersion) + "/" + std::to_string(c.managerVersion) + "/" +
                                  std::to_string(c.fileVersion);
        const std::string path = Build("m.cfg", [&](TVarPool& pool) {
            pool.BeginBlock(1);
            WriteExport(pool, c.exportVersion, "/ziel/m.xls");
            pool.BeginBlock(c.managerVersion);
            // Only manager version 1 starts with these two flags; version 2 goes straight to the
            // filter list.
            if (c.managerVersion == 1) {
                pool.WriteBoolean(true);
                pool.WriteBoolean(true);
            }
            // The nesting is: filter list, count 1, one filter, four texts, settings, then its
            // value list with one value. That value is "3" with text "drei", count 9 and a flag;
            // the test expects Value "3" and Count 9 back.
            pool.BeginBlock(1);  // filter list: one filter with one selected value
            pool.WriteInteger(1);
            pool.BeginBlock(1);
            for (const char* text : {"AdrMerk", "Adressmerkmal", "Adressmerkmale", "Beschreibung"})
                pool.WriteString(text);
            pool.WriteBoolean(false);
            pool.WriteString("00");
            pool.WriteBoolean(true);
            pool.WriteBoolean(false);
            pool.BeginBlock(1);
            pool.WriteInteger(1);
            pool.BeginBlock(1);
            pool.WriteString("3");
            pool.WriteString("drei");
            pool.WriteInteger(9);
            pool.WriteBoolean(true);
            pool.EndBlock();
            pool.EndBlock();
            pool.EndBlock();
            pool.EndBlock();
            // Sort entries are written as "Caption=Number". The second entry's number is not
            // numeric, and the test expects its Number to be 1 and the first entry's to be 4.
            pool.BeginBlock(1);  // sort list
            pool.WriteInteger(2);
            pool.WriteString("Sendungsnummer=4");
            pool.WriteString("ohne Nummer=x");
            pool.EndBlock();
            WriteFieldList(pool);
            pool.EndBlock();
            // Both file names are expected back in order, whatever the file entry version.
            WriteFiles(pool, c.fileVersion, {"/weg/a.txt", "/weg/b.txt"});
            pool.EndBlock();
        });
        auto loaded = Loaded(path);
        const TfcExportInfo& info = loaded->ExportInfo;
        EXPECT_EQ(info.DestinationFile, "/ziel/m.xls") << where;
        const std::vector<std::string> keys =
            c.exportVersion == 1 ? std::vector<std::string>{"K1", "K2"} : std::vector<std::string>{};
        EXPECT_EQ(info.LegacyFieldKeys, keys) << where;
        TfcCustomManager& manager = *loaded->Manager;
        ASSERT_EQ(manager.SavedFilters.Count(), 1) << where;
        EXPECT_TRUE(manager.SavedFilters[0].Active) << where;
        EXPECT_EQ(manager.SavedFilters[0].Values[0].Value, "3") << where;
        EXPECT_EQ(manager.SavedFilters[0].Values[0].Count, 9) << where;
        ASSERT_EQ(manager.SavedSortFields.Count(), 2) << where;
        EXPECT_EQ(manager.SavedSortFields[0].Caption, "Sendungsnummer") << where;
        EXPECT_EQ(manager.SavedSortFields[0].Number, 4) << where;
        EXPECT_EQ(manager.SavedSortFields[1].Number, 1) << where;
        EXPECT_EQ(manager.ExportFields->Defs->Count(), 2) << where;
        ASSERT_EQ(manager.Loader->Files.Count(), 2) << where;
        EXPECT_EQ(manager.Loader->Files[1].FileName, "/weg/b.txt") << where;
    }
}

TEST_F(ConfigFileTest, DamagedFilesGiveTheContainersMessages) {
    const std::string good = (dir / "gut.cfg").string();
    // A freshly saved default file serves as the template for the damaged copies below.
    converter->SaveToFile(good);
    const std::string bytes = ReadAll(good);
    const std::string identifier = kConfigFileIdentifier;
    struct Case {
        std::string name, content, message;
    };
    std::string newer = bytes;
    // The byte right after the identifier is the header format version; 3 is above the allowed 2.
    newer[identifier.size()] = 3;  // header format version 3
    std::string newBlock = bytes;
    // Setting this block version to 2 must not stop the load, which the test checks after the loop
    // with neu-block.cfg.
    newBlock[identifier.size() + 16 + 1] = 2;  // outer block begin: any version is accepted
    std::string oldFiles = bytes;
    // The source list block is the last block begin: version 0 is older than allowed.
    const std::size_t lastBegin = bytes.rfind(std::string("\x01\x01\x00\x00\x00", 5));
    ASSERT_NE(lastBegin, std::string::npos);
    oldFiles[lastBegin + 1] = 0;
    // Each message is a format string with %s for the path. The cases are: foreign content, a
    // header that is too new, a source block that is too old, a file cut short by 7 bytes, and a
    // missing file.
    for (const Case& c : {
             Case{"fremd.cfg", "Etwas ganz anderes, nur lang genug", "\"%s\"\r\nhat unbekanntes Dateiformat."},
             Case{"neu.cfg", newer, "\"%s\"\r\nhat ein zu neues Dateiformat (3, erlaubt: 2)."},
             Case{"alt.cfg", oldFiles, "\"%s\"\r\nhat ein veraltetes Dateiformat (0, erlaubt: 1)."},
             Case{"kurz.cfg", bytes.substr(0, bytes.size() - 7), "\"%s\"\rends unexpectedly."},
             Case{"fehlt.cfg", "", "Die Datei\r\n%s\r\nexistiert nicht."},
         }) {
        const std::string path = (dir / c.name).string();
        // An empty content writes nothing, so fehlt.cfg does not exist.
        if (!c.content.empty()) Write(c.name, c.content);
        auto target = CreateFrame<TVLConverter>();
        try {
            target->LoadFromFile(path);
            // A load that returns normally counts as a failure in every case.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), Format(c.message, path)) << c.name;
        }
        // Only a missing file sets ErrorText; the other failures are reported only through the
        // exception.
        EXPECT_EQ(target->ErrorText,
                  c.content.empty() ? "Die Konfigurationsdatei \"" + path + "\" existiert nicht." : "")
            << c.name;
    }
    Write("neu-block.cfg", newBlock);
    EXPECT_NO_THROW(Loaded((dir / "neu-block.cfg").string()));
}

TEST_F(ConfigFileTest, AFailedSaveKeepsThePreviousFile) {
    const std::string path = (dir / "k.cfg").string();
    converter->ExportInfo.DestinationFile = "/erst/ziel.txt";
    converter->SaveToFile(path);
    const std::string before = ReadAll(path);
    // The first save must be larger than 200 bytes, so the 100-byte limit below is sure to cut the
    // second save short.
    ASSERT_GT(before.size(), 200u);

    // Writing stops after 100 bytes: the file system refuses to let the file grow further.
    converter->ExportInfo.DestinationFile = "/zweit/ziel.txt";
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write past RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead, and SaveToFile can report it.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays as it was, so restoring the old values
    // later works.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        converter->SaveToFile(path);
    } catch (const Exception& e) {
        message = e.what();
    }
    // Limit and handler are restored before the checks, so the saves later in the test are not
    // limited.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    // The message must name the configuration file itself, not a temporary name that continues
    // with a dot after the target's name.
    EXPECT_EQ(message.find(".cfg."), std::string::npos) << "names the configuration file: " << message;
    // The previous content must be unchanged byte for byte.
    EXPECT_EQ(ReadAll(path), before);
    std::vector<std::string> names;
    // Every directory entry whose name starts with "k.cfg" is counted; exactly one means no
    // temporary copy was left behind.
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.starts_with("k.cfg"); }), 1)
        << "no temporary file left";

    // With the limit lifted, the same save succeeds and replaces the file.
    converter->SaveToFile(path);
    EXPECT_EQ(Loaded(path)->ExportInfo.DestinationFile, "/zweit/ziel.txt");
}

// Saving through a symbolic link must write the target file and keep the link a link, not replace
// it with a regular file; loading the real file shows the new destination.
TEST_F(ConfigFileTest, SavingThroughALinkKeepsTheLink) {
    const std::string real = (dir / "echt.cfg").string();
    converter->SaveToFile(real);
    const std::string link = (dir / "link.cfg").string();
    fs::create_symlink(real, link);
    converter->ExportInfo.DestinationFile = "/ueber/link.txt";
    converter->SaveToFile(link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Loaded(real)->ExportInfo.DestinationFile, "/ueber/link.txt");
}

}  // namespace
}  // namespace vk::vltest
