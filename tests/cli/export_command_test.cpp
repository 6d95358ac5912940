// velorand-cli's export calls: the unattended run of a configuration file (with and without the
// statistics), the direct export with the default fields, saving the settings, failures and
// wrong calls.
#include <algorithm>
#include <set>

#include "cli_fixture.h"
#include "common/scripted_user_interaction.h"
#include "common/settings.h"
#include "converter/frame.h"
#include "generator/vl_generator.h"
#include "velorand/vl_converter.h"

namespace vk::clitest {
namespace {

// Root of the settings store that SetSetting writes. The store lies under VELORAND_CONFIG_DIR.
constexpr const char* kRoot = "\\Software\\Tarvenia AG\\Velorand-Konverter\\Settings";
constexpr int kRecords = 25;

// Splits only on "\r\n", and a final "\r\n" adds no empty line: "a\r\nb\r\n" gives {"a","b"}. A
// lone "\n" stays inside a line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class ExportCliTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        std::ofstream out(dir / "lieferung.txt", std::ios::binary);
        gen::WriteDeliveryFile(out, gen::VLOutputFormat::Txt, gen::TVLGenerator(11), 0, kRecords);
        source = (dir / "lieferung.txt").string();
    }

    // Settings of the program as a user left them (the program's own store on the test's folder).
    void SetSetting(const std::string& section, const std::string& name, const std::string& text, bool boolean) {
        // The variable is pointed at the same config folder that Start gives the program, so this
        // process writes where the program reads. Afterwards it is restored or unset.
        const char* old = std::getenv("VELORAND_CONFIG_DIR");
        const std::string previous = old ? old : "";
        setenv("VELORAND_CONFIG_DIR", (dir / "config").c_str(), 1);
        {
            TfcSettings settings(kRoot);
            settings.LoadAll(false);
            if (boolean)
                settings.WriteBool(section, name, psCurrentUser, text == "1");
            else
                settings.WriteString(section, name, psCurrentUser, text);
            settings.SaveAll();
        }
        if (old)
            setenv("VELORAND_CONFIG_DIR", previous.c_str(), 1);
        else
            unsetenv("VELORAND_CONFIG_DIR");
    }

    // The same export made in this process with the converter itself.
    std::string InProcess(int format, const std::string& name) {
        // The in-process export runs while the guard holds this scripted interaction.
        ScriptedUserInteraction ui;
        UserInteractionGuard guard(ui);
        auto converter = CreateFrame<TVLConverter>();
        converter->Manager->Loader->Files.Add(source, true);
        converter->ExportInfo.ExportFormat = format;
        converter->ExportInfo.DestinationFile = (dir / name).string();
        EXPECT_TRUE(converter->Execute()) << converter->ErrorText;
        return Read(dir / name);
    }
    std::string Out(const std::string& name) const { return (dir / name).string(); }

    std::string source;
};

TEST_F(ExportCliTest, DirectExportWritesTheDefaultFieldsByteForByte) {
    // The program's export must equal the in-process export byte for byte, for text and for XML.
    for (int format : {1, 9}) {
        const std::string name = "direkt" + std::to_string(format) + (format == 9 ? ".xml" : ".txt");
        const CliResult r = Run({"--format=" + std::to_string(format), "--out=" + Out(name), source});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Read(Out(name)), InProcess(format, "innen" + name)) << format;
    }
    // Independent of the converter: a header of the 56 default fields, then one row per record.
    const std::vector<std::string> lines = Lines(Read(Out("direkt1.txt")));
    // One header line plus 25 records.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRecords + 1));
    // 55 semicolons separate the 56 default fields.
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ';'), 55);
    EXPECT_TRUE(lines[0].starts_with("\"UebgID\";\"Fehlercodes\";\"VelRndID\";")) << lines[0];
    std::set<std::string> ids, expected;
    // The ID is the text between the first quote and the next one, e.g. "\"X1\";..." gives X1.
    for (std::size_t i = 1; i < lines.size(); ++i) ids.insert(lines[i].substr(1, lines[i].find('"', 1) - 1));
    // A generator made with the same argument yields the same records, so their first values are
    // the expected IDs.
    for (int i = 0; i < kRecords; ++i) expected.insert(gen::TVLGenerator(11).MakeRecord(0, i)[0]);
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(Read(Out("direkt9.xml")).starts_with("<?xml"));
}

TEST_F(ExportCliTest, SavedConfigurationRunsUnattended) {
    const CliResult saved = Run(
        {"--format=1", "--options=", "--description", "--out=" + Out("a.txt"), "--save-cfg=" + Out("a.cfg"), source});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::string first = Read(Out("a.txt"));
    const std::string description = Read(Out("a-descr.txt"));
    EXPECT_TRUE(description.starts_with("Beschreibung der Velorand-Konverter 1.1.0 Export-Definition\r\n"));
    EXPECT_NE(description.find("Anzahl exportierter Adressen:       25\r\n"), std::string::npos);
    // Both files are removed so each rerun must write them anew.
    fs::remove(Out("a.txt"));
    fs::remove(Out("a-descr.txt"));

    // Lower case, quotes, a later /CFG= overrides an earlier one; --cfg=/--execute alike.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/cfg=\"" + Out("a.cfg") + "\"", "/execute"},
          std::vector<std::string>{"/CFG=" + Out("fehlt.cfg"), "/CFG=" + Out("a.cfg"), "/EXECUTE"},
          std::vector<std::string>{"--cfg=" + Out("a.cfg"), "--execute"}}) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << args[0] << r.err;
        EXPECT_EQ(Read(Out("a.txt")), first) << args[0];
        EXPECT_EQ(Read(Out("a-descr.txt")), description) << args[0];
    }

    // Without /CFG= the last configuration of the window program is run.
    fs::remove(Out("a.txt"));
    // Points the window program's last configuration at a.cfg.
    SetSetting("Last", "ConfigFile", Out("a.cfg"), false);
    EXPECT_EQ(Run({"/EXECUTE"}).exitCode, 0);
    EXPECT_EQ(Read(Out("a.txt")), first);
}

// A named configuration that does not exist is an error, never a silent run of Default.cfg or
// of the last configuration.
TEST_F(ExportCliTest, MissingNamedConfigurationIsAnError) {
    Run({"--format=1", "--out=" + Out("a.txt"), "--save-cfg=" + Out("a.cfg"), source});
    fs::remove(Out("a.txt"));
    SetSetting("Last", "ConfigFile", Out("a.cfg"), false);
    // The last configuration still names a.cfg. a.txt staying absent shows that neither it nor any
    // other was run.
    const CliResult r = Run({"/CFG=" + Out("fehlt.cfg"), "/EXECUTE"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Die Konfigurationsdatei \"" + Out("fehlt.cfg") + "\" existiert nicht.\n");
    EXPECT_FALSE(fs::exists(Out("a.txt")));
}

TEST_F(ExportCliTest, FilterSettingsTakeEffectOnlyWithTheStatistics) {
    std::string chosen;
    {
        ScriptedUserInteraction ui;
        UserInteractionGuard guard(ui);
        auto converter = CreateFrame<TVLConverter>();
        converter->Manager->Loader->Files.Add(source, true);
        converter->Manager->CalcStatistics();
        ASSERT_TRUE(converter->Manager->Succeeded()) << converter->Manager->ErrorText;
        // The first filter is made active with only its first value selected. The config is then
        // saved with this filter.
        TfcCustomFilter& filter = converter->Manager->Filters[0];
        ASSERT_GE(filter.Values.Count(), 2);
        filter.Active = true;
        filter.Values.DeselectAll();
        filter.Values.Select(0, true);
        converter->ExportInfo.ExportFormat = 1;
        converter->ExportInfo.DestinationFile = Out("f.txt");
        converter->SaveToFile(Out("f.cfg"));
        // The number of records having the selected value, which is the expected row count with
        // --filter.
        chosen = std::to_string(filter.Values[0].Count);
    }
    // Without --filter every record is exported, and the run says why.
    const CliResult unfiltered = Run({"/CFG=" + Out("f.cfg"), "/EXECUTE"});
    ASSERT_EQ(unfiltered.exitCode, 0);
    EXPECT_EQ(Lines(Read(Out("f.txt"))).size(), static_cast<std::size_t>(kRecords + 1));
    EXPECT_EQ(unfiltered.err,
              "Hinweis: Die Konfigurationsdatei enthält einen aktiven Filter oder eine Sortierung; sie wirken nur mit "
              "--filter.\n");
    // With --filter the row count equals chosen. g.cfg is saved in the same run.
    const CliResult r = Run({"--cfg=" + Out("f.cfg"), "--filter", "--execute", "--save-cfg=" + Out("g.cfg")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(std::to_string(Lines(Read(Out("f.txt"))).size() - 1), chosen);
    // The saved copies hold the filter as loaded and applied, so they filter the same way; also
    // one saved without statistics, while the loaded settings still wait to be applied.
    ASSERT_EQ(Run({"--cfg=" + Out("f.cfg"), "--execute", "--save-cfg=" + Out("h.cfg")}).exitCode, 0);
    for (const char* saved : {"g.cfg", "h.cfg"}) {
        fs::remove(Out("f.txt"));
        ASSERT_EQ(Run({"--cfg=" + Out(saved), "--filter", "--execute"}).exitCode, 0);
        EXPECT_EQ(std::to_string(Lines(Read(Out("f.txt"))).size() - 1), chosen) << saved;
    }
}

TEST_F(ExportCliTest, FailuresShowTheErrorBoxTextAndExitWithOne) {
    // The run writes alt.cfg and overwrites alt.txt, which is then set back to "alt". Every case
    // must leave that content.
    Write("alt.txt", "alt");
    const std::string existing = Out("alt.txt");
    Run({"--format=1", "--out=" + existing, "--save-cfg=" + Out("alt.cfg"), source});
    Write("alt.txt", "alt");
    struct Case {
        std::vector<std::string> args;
        std::string err;
        bool setOverrideOff;
    };
    for (const Case& c : {
             Case{{"--format=1", "--no-overwrite", "--out=" + existing, source},
                  "Die Datei \"" + existing + "\" existiert bereits.\n",
                  false},
             Case{{"/CFG=" + Out("alt.cfg"), "/EXECUTE"},
                  "Fehler beim automatischen Exportieren:\nDie Datei \"" + existing + "\" existiert bereits.\n",
                  true},
             Case{{"--format=3", "--out=" + Out("leer.csv"), Write("leer.txt", "")},
                  "Es stehen keine Daten zum Export zur Verfügung.\n",
                  false},
             Case{{"--format=1", "--out=" + Out("fehlt/x.txt"), source},
                  "Die Zieldatei \"" + Out("fehlt/x.txt") + "\" konnte nicht angelegt werden.\n",
                  false},
         }) {
        // Override stays off for the cases after this one too, as the config folder is kept for
        // the whole test.
        if (c.setOverrideOff) SetSetting("Options", "Override", "0", true);
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
        EXPECT_EQ(Read(existing), "alt");
    }
}

// Many more sources than the process may hold open files: each is read in turn.
TEST_F(ExportCliTest, ManySourcesExportUnderALowOpenFileLimit) {
    // 600 sources against an open-file limit of 256.
    constexpr int kSources = 600;
    std::vector<std::string> args = {"--format=1", "--out=" + Out("viele.txt")};
    std::set<std::string> expected;
    for (int i = 0; i < kSources; ++i) {
        const gen::VLRecordValues record = gen::TVLGenerator(5).MakeRecord(0, i);
        expected.insert(record[0]);
        // Each source holds one generated record, so each ID appears once in the output.
        args.push_back(Write("quellen/q" + std::to_string(i) + ".txt", gen::FormatTxtRecord(record)));
    }
    const CliResult r = Run(args, 256);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(Read(Out("viele.txt")));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSources + 1));
    std::set<std::string> ids;
    for (std::size_t i = 1; i < lines.size(); ++i) ids.insert(lines[i].substr(1, lines[i].find('"', 1) - 1));
    EXPECT_EQ(ids, expected);
}

// A saved job takes the day's delivery and destination from the command line, for this run; the
// configuration file changes only with --save-cfg.
TEST_F(ExportCliTest, SavedJobWithNewInput) {
    ASSERT_EQ(Run({"--format=1", "--out=" + Out("gestern.txt"), "--save-cfg=" + Out("job.cfg"), source}).exitCode, 0);
    fs::remove(Out("gestern.txt"));
    const std::string job = Read(Out("job.cfg"));
    {
        std::ofstream out(dir / "heute.txt", std::ios::binary);
        gen::WriteDeliveryFile(out, gen::VLOutputFormat::Txt, gen::TVLGenerator(12), 0, 7);
    }
    const std::string today = Out("heute.txt");
    ASSERT_EQ(Run({"--format=1", "--out=" + Out("erwartet.txt"), today}).exitCode, 0);
    // The job takes today's delivery and destination from the command line. Its output must match
    // the direct export of the same delivery.
    const CliResult r = Run({"/CFG=" + Out("job.cfg"), "/EXECUTE", "--out", Out("heute-export.txt"), today});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Read(Out("heute-export.txt")), Read(Out("erwartet.txt")));
    EXPECT_FALSE(fs::exists(Out("gestern.txt")));
    // The job file itself is unchanged without --save-cfg.
    EXPECT_EQ(Read(Out("job.cfg")), job);
    // Two deliveries, and a bare --save-cfg keeps them in the job.
    const CliResult saved =
        Run({"--cfg=" + Out("job.cfg"), "--execute", "--out=" + Out("beide.txt"), "--save-cfg", today, source});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    // Header plus 7 records of today plus 25 of the first delivery.
    EXPECT_EQ(Lines(Read(Out("beide.txt"))).size(), static_cast<std::size_t>(1 + 7 + kRecords));
    EXPECT_NE(Read(Out("job.cfg")), job);
    fs::remove(Out("beide.txt"));
    ASSERT_EQ(Run({"/CFG=" + Out("job.cfg"), "/EXECUTE"}).exitCode, 0);
    EXPECT_EQ(Lines(Read(Out("beide.txt"))).size(), static_cast<std::size_t>(1 + 7 + kRecords));
    // A delivery that cannot be read fails the run; nothing is written.
    const CliResult missing = Run({"/CFG=" + Out("job.cfg"), "/EXECUTE", "--out=" + Out("nie.txt"), Out("fehlt.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("fehlt.txt"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(Out("nie.txt")));
}

}  // namespace
}  // namespace vk::clitest
