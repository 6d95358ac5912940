// The session both programs start: start values, the configuration file, a failed load, the
// source choice with its replace-or-extend question.
#include "converter/session.h"

#include <gtest/gtest.h>

#include "common/scripted_user_interaction.h"
#include "converter/converter_dialogs.h"
#include "converter/frame.h"
#include "converter_fixture.h"
#include "support/settings_folders.h"
#include "velorand/vl_product.h"

namespace vk::test {
namespace {

class SessionTest : public TempDirTest {
protected:
    std::unique_ptr<TfcSession> Start(const std::vector<std::string>& parameters = {}) {
        return CreateVelorandSession(ui, ParseStartOptions(parameters));
    }
    std::string Example(const std::string& name) {
        const std::string path = (dir / name).string();
        fs::copy_file(std::string(VK_SOURCE_DIR) + "/examples/lieferung/velorand_beispiel.txt", path,
                      fs::copy_options::overwrite_existing);
        return path;
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    testsupport::ScopedEnv config_{"VELORAND_CONFIG_DIR", (dir / "config").string()};
    ScriptedUserInteraction ui;
};

TEST(StartOptionsTest, SwitchesAsTheCommandLineGivesThem) {
    struct Case {
        std::vector<std::string> parameters;
        bool hasConfig;
        std::string config;
        bool execute;
        std::string prefix;
        std::vector<std::string> sources = {};
    };
    for (const Case& c : {
             Case{{"/cfg=\"/a b/x.cfg\"", "/execute"}, true, "/a b/x.cfg", true, ""},
             Case{{"--cfg=/x.cfg", "--execute"}, true, "/x.cfg", true, ""},
             Case{{"--cfg", "\"/y.cfg\"", "\"/EXECUTE\""}, true, "/y.cfg", true, ""},
             Case{{"/CFG=/a.cfg", "/CFG=/b.cfg"}, true, "/b.cfg", false, ""},  // the later one wins
             Case{{"-REGKEYPREFIX=Test", "xREGKEYPREFIX=Nein"}, false, "", false, "Test", {"xREGKEYPREFIX=Nein"}},
             Case{{"regkeyprefix=klein"}, false, "", false, "klein"},
             Case{{"a/REGKEYPREFIX=nein"}, false, "", false, "", {"a/REGKEYPREFIX=nein"}},
             // "/EXECUTE" is a whole parameter and "/CFG=" stands at the start: paths that merely
             // contain them are deliveries.
             Case{{"/daten/execute/a.txt", "/x/EXECUTED"},
                  false,
                  "",
                  false,
                  "",
                  {"/daten/execute/a.txt", "/x/EXECUTED"}},
             Case{{"/daten/a/CFG=b.txt", "/EXECUTEX"}, false, "", false, "", {"/daten/a/CFG=b.txt", "/EXECUTEX"}},
             // A ".cfg" file named alone is the configuration (a file manager opens it so).
             Case{{"/daten/Job.CFG", "/d/heute.txt"}, true, "/daten/Job.CFG", false, "", {"/d/heute.txt"}},
             // "--" ends the options.
             Case{{"--", "--execute", "/CFG=x"}, false, "", false, "", {"--execute", "/CFG=x"}},
         }) {
        const TStartOptions o = ParseStartOptions(c.parameters);
        EXPECT_EQ(o.Error, "") << c.parameters[0];
        EXPECT_EQ(o.HasConfig, c.hasConfig) << c.parameters[0];
        EXPECT_EQ(o.ConfigFile, c.config) << c.parameters[0];
        EXPECT_EQ(o.Execute, c.execute) << c.parameters[0];
        EXPECT_EQ(o.RegKeyPrefix, c.prefix) << c.parameters[0];
        EXPECT_EQ(o.Sources, c.sources) << c.parameters[0];
    }
    EXPECT_EQ(SettingsRootPath(VelorandProduct(), ""), "\\Software\\Tarvenia AG\\Velorand-Konverter\\Settings");
    EXPECT_EQ(SettingsRootPath(VelorandProduct(), "T"), "\\Software\\Tarvenia AG\\Velorand-Konverter\\T\\Settings");
}

// The run's options in both GNU forms, and the one-sentence answers to a wrong command line.
TEST(StartOptionsTest, RunOptionsAndWrongCommandLines) {
    const TStartOptions o =
        ParseStartOptions({"/CFG=/j.cfg", "--filter", "--out", "-", "--save-cfg=/k.cfg", "/EXECUTE", "/d/a.txt"});
    EXPECT_EQ(o.Error, "");
    EXPECT_TRUE(o.Filter);
    EXPECT_EQ(o.Destination, "-");
    EXPECT_EQ(o.SaveConfig, "/k.cfg");
    EXPECT_FALSE(o.SaveToConfigFile);
    EXPECT_EQ(o.Sources, std::vector<std::string>{"/d/a.txt"});
    // A bare --save-cfg saves into the configuration file itself and never takes the next
    // parameter as its value.
    const TStartOptions bare = ParseStartOptions({"/EXECUTE", "--save-cfg", "/d/a.txt"});
    EXPECT_TRUE(bare.SaveToConfigFile);
    EXPECT_EQ(bare.SaveConfig, "");
    EXPECT_EQ(bare.Sources, std::vector<std::string>{"/d/a.txt"});
    struct Case {
        std::vector<std::string> parameters;
        std::string error;
    };
    for (const Case& c : {
             Case{{"/EXECUTE", "--fitler"}, "Unbekannte Option \"--fitler\"."},
             Case{{"-x=1"}, "Unbekannte Option \"-x\"."},
             Case{{"/EXECUTE", "--out"}, "Bei der Option \"--out\" fehlt der Wert."},
             Case{{"--filter=1"}, "Die Option \"--filter\" erwartet keinen Wert."},
         }) {
        EXPECT_EQ(ParseStartOptions(c.parameters).Error, c.error) << c.parameters.back();
    }
}

// Every start writes the "System" values and forces the two remembered answers.
TEST_F(SessionTest, StartWritesTheSystemValuesAndTheForcedAnswers) {
    {
        auto session = Start();
        session->Settings().WriteInteger("Dlgs", "1100", psCurrentUser, 0);
        session->Settings().WriteInteger("Dlgs", "1020", psCurrentUser, 0);
    }
    auto session = Start();
    EXPECT_EQ(session->Settings().ReadString("System", "ProductName", ""), "Velorand-Konverter");
    EXPECT_EQ(session->Settings().ReadString("System", "ProductVersion", ""), "1.1.0");
    EXPECT_EQ(session->Settings().ReadInteger("Dlgs", "1100", 0), mrNo);
    EXPECT_EQ(session->Settings().ReadInteger("Dlgs", "1020", 0), mrOk);
}

// A folder that cannot keep the settings is told once, as a warning, and the session works on
// with its settings in memory; a held lock ends the start with its message and leaves nothing
// installed that points into the session.
TEST_F(SessionTest, SettingsThatCannotBeKeptAreToldAndTheSessionGoesOn) {
    testsupport::TestFolder base("vk-unusable");
    for (const auto& c : testsupport::UnusableSettingsFolders(base.Path())) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedEnv env("VELORAND_CONFIG_DIR", c.configDir);
        ScriptedUserInteraction shown;
        {
            auto session = CreateVelorandSession(shown, ParseStartOptions({}));
            session->Settings().WriteBool("Options", "Override", psCurrentUser, false);
            EXPECT_FALSE(session->OverrideOption());
            EXPECT_FALSE(session->ChooseSources({Example("a.txt")}).Refused);
        }
        ASSERT_EQ(shown.Shown().size(), 1u);
        const MessageBoxRequest& box = shown.Shown()[0];
        EXPECT_EQ(box.type, DialogType::Warning);
        EXPECT_EQ(box.buttons, mbOK);
        EXPECT_NE(box.text.find("\"" + c.named + "\""), std::string::npos) << box.text;
        EXPECT_TRUE(box.text.ends_with(" Die Einstellungen gelten nur für diesen Programmlauf.")) << box.text;
    }
}

TEST_F(SessionTest, AHeldSettingsLockEndsTheStart) {
    testsupport::HeldSettingsLock other(dir / "config");
    testsupport::ScopedEnv wait("VELORAND_SETTINGS_LOCK_WAIT_MS", "200");
    EXPECT_THROW(Start(), ERegistryLocked);
    EXPECT_EQ(Settings(), nullptr);
    EXPECT_NE(&UserInteraction(), static_cast<IUserInteraction*>(&ui));
}

TEST_F(SessionTest, ConfigurationFileResolution) {
    const std::string last = Write("last.cfg", "x");
    const std::string named = Write("named.cfg", "x");
    const std::string fallback = TfcSession::DefaultConfigFile();
    EXPECT_EQ(fallback, Path("config/Default.cfg"));
    {
        auto session = Start();
        session->Settings().WriteString("Last", "ConfigFile", psCurrentUser, last);
    }
    struct Case {
        std::vector<std::string> parameters;
        std::string interactive;
        bool strictOk;
    };
    for (const Case& c : {Case{{}, last, true}, Case{{"/CFG=" + named}, named, true},
                          // A named file that does not exist: the window falls back to Default.cfg,
                          // velorand-cli refuses it.
                          Case{{"/CFG=" + Path("fehlt.cfg")}, fallback, false}}) {
        auto session = Start(c.parameters);
        session->ResolveConfigFile();
        EXPECT_EQ(session->ConfigFileName, c.interactive);
        std::string error;
        EXPECT_EQ(session->ResolveConfigFileStrict(error), c.strictOk);
        if (!c.strictOk) {
            EXPECT_EQ(error, "Die Konfigurationsdatei \"" + Path("fehlt.cfg") + "\" existiert nicht.");
        }
    }
}

// A failed load leaves a clean converter and never the broken file as the one to save to.
TEST_F(SessionTest, FailedLoadLeavesACleanConverter) {
    const std::string broken = Write("kaputt.cfg", "das ist keine Konfiguration");
    auto session = Start();
    session->ChooseSources({Example("a.txt")});
    session->Converter().ExportInfo.ExportFormat = 4;
    session->Settings().WriteString("Last", "ConfigFile", psCurrentUser, broken);
    std::string error;
    EXPECT_FALSE(session->LoadConfiguration(broken, error));
    EXPECT_EQ(error.rfind("Beim Laden der Einstellungen ist der folgende Fehler aufgetreten:|", 0), 0u) << error;
    EXPECT_EQ(session->Converter().Manager->Loader->Files.Count(), 0);
    EXPECT_EQ(session->Converter().ExportInfo.ExportFormat, 6);
    EXPECT_FALSE(session->Converter().Modified);
    EXPECT_EQ(session->ConfigFileName, "");
}

// The dialogs a session is started with: every converter it makes asks through them, also the
// clean one that replaces a converter after a failed load; a session without them edits nothing.
TEST_F(SessionTest, ConvertersAskThroughTheSessionsDialogs) {
    struct RecordingDialogs : IConverterDialogs {
        bool ExecuteExportSettings(TWindowRef, TExportSettingsRequest& request) override {
            request.FormatID = 9;
            return ++exportCalls > 0;
        }
        bool ExecuteFilterDialog(TWindowRef, TFilterEditRequest&) override { return ++filterCalls > 0; }
        int exportCalls = 0;
        int filterCalls = 0;
    } dialogs;
    auto session = CreateVelorandSession(ui, ParseStartOptions({}), &dialogs);
    EXPECT_TRUE(session->Converter().EditFilter());
    EXPECT_EQ(dialogs.filterCalls, 1);
    std::string error;
    EXPECT_FALSE(session->LoadConfiguration(Write("kaputt.cfg", "keine Konfiguration"), error));
    EXPECT_TRUE(session->Converter().EditExportFormat());
    EXPECT_EQ(dialogs.exportCalls, 1);
    EXPECT_EQ(session->Converter().ExportInfo.ExportFormat, 9);

    auto withoutWindows = Start();
    EXPECT_FALSE(withoutWindows->Converter().EditFilter());
    EXPECT_FALSE(withoutWindows->Converter().EditExportFormat());
    EXPECT_EQ(dialogs.filterCalls + dialogs.exportCalls, 2);
}

TEST_F(SessionTest, ChoosingSourcesReplacesExtendsOrKeepsTheList) {
    auto session = Start();
    const std::string a = Example("a.txt"), b = Example("b.txt"), c = Example("c.txt");
    TfcSourceFiles& files = session->Converter().Manager->Loader->Files;
    EXPECT_FALSE(session->ChooseSources({a}).Refused);
    EXPECT_TRUE(ui.Shown().empty()) << "an empty list asks nothing";
    EXPECT_TRUE(session->Converter().Modified);

    ui.QueueAnswer(mrNo);  // "Erweitern"
    session->ChooseSources({b, c});
    ASSERT_EQ(ui.Shown().size(), 1u);
    const MessageBoxRequest& question = ui.Shown()[0];
    EXPECT_EQ(question.text,
              "Möchten Sie die in der Liste enthaltene Datei durch die ausgewählten 2 Dateien ersetzen?");
    ASSERT_EQ(question.captions.size(), 3u);
    EXPECT_EQ(question.captions[0].caption, "Ersetzen");
    EXPECT_EQ(question.captions[1].caption, "Erweitern");
    EXPECT_EQ(question.captions[2].caption, "Abbrechen");
    EXPECT_TRUE(question.showCheck);
    EXPECT_EQ(files.Count(), 3);
    EXPECT_EQ(session->Display().Source, "<3 Dateien ausgewählt>");

    ui.QueueAnswer(mrCancel);
    EXPECT_TRUE(session->ChooseSources({a}).Cancelled);
    EXPECT_EQ(files.Count(), 3);

    ui.QueueAnswer(mrNo);  // extend with one already there: the notice, the list unchanged
    session->ChooseSources({a});
    EXPECT_EQ(ui.Shown().back().text, "Die Datei \"" + a + "\" ist bereits in der Liste enthalten.");
    EXPECT_EQ(files.Count(), 3);

    ui.QueueAnswer(mrYes);  // "Ersetzen"
    session->ChooseSources({a});
    EXPECT_EQ(files.Count(), 1);
    EXPECT_EQ(session->Display().Source, a);
}

// The source edit's text: ";" separates names except inside quotes; the destination follows.
TEST_F(SessionTest, TakeOverFieldsAddsTheTypedFiles) {
    auto session = Start();
    const std::string a = Example("a;1.txt"), b = Example("b.txt");
    session->TakeOverFields("\"" + a + "\" ; " + b + ";", Path("ziel.txt"));
    TfcSourceFiles& files = session->Converter().Manager->Loader->Files;
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files[0].FileName, a);
    EXPECT_EQ(files[1].FileName, b);
    EXPECT_EQ(session->Converter().ExportInfo.DestinationFile, Path("ziel.txt"));
    session->Converter().Modified = false;
    session->TakeOverFields("", Path("ziel.txt"));
    EXPECT_FALSE(session->Converter().Modified) << "the same destination is no change";
    session->TakeOverFields("", Path("anderes.txt"));
    EXPECT_TRUE(session->Converter().Modified);
    session->TakeOverFields("", Path("ziel.txt"));
    EXPECT_EQ(session->Display().Destination, Path("ziel.xls"));  // the format's extension
    EXPECT_EQ(session->Display().Statistics, "<nicht berechnet>");
    std::string error;
    ASSERT_TRUE(session->ComputeStatistics(true, error)) << error;
    EXPECT_NE(session->Display().Statistics.find("Datens"), std::string::npos);
}

// While a long step lets pending events run, nothing can change the sources or settings under it.
TEST_F(SessionTest, ALongStepRefusesChangesFromEventsItLetsRun) {
    auto session = Start();
    const std::string a = Example("a.txt"), b = Example("b.txt");
    session->ChooseSources({a});
    int refused = 0;
    ui.OnProcessMessages = [&] {
        if (!session->Busy()) return;
        refused += session->ChooseSources({b}).Cancelled;
        session->SourceTextEdited(b);
        refused += !session->QueryClose(nullptr);
        std::string error;
        refused += !session->Export(error);
    };
    std::string error;
    ASSERT_TRUE(session->ComputeStatistics(true, error)) << error;
    ui.OnProcessMessages = nullptr;
    EXPECT_GT(refused, 0);
    EXPECT_EQ(refused % 3, 0);
    ASSERT_EQ(session->Converter().Manager->Loader->Files.Count(), 1);
    EXPECT_EQ(session->Converter().Manager->Loader->Files[0].FileName, a);
    EXPECT_FALSE(session->Busy());
}

// A failure whose text reads like a cancel: the loader refuses every file in those words.
class CancelWordedLoader : public LineLoader {
public:
    bool CheckFile(TfcSourceFile&, std::string& message) override {
        message = "Abbruch durch den Benutzer.";
        return false;
    }
};
class CancelWordedManager : public LineManager {
public:
    using LineManager::LineManager;
    void CreateLoader() override { Loader = std::make_unique<CancelWordedLoader>(); }
};
class CancelWordedConverter : public LineConverter {
public:
    void CreateManager() override { Manager = CreateFrame<CancelWordedManager>(); }
};

// A cancel is told from an error by its outcome, not by its wording: an error that reads like a
// cancel is still reported, a real cancel is not.
TEST_F(SessionTest, ACancelIsAnOutcomeNotAText) {
    const std::string source = (dir / "a.lst").string();
    std::string lines;
    for (int i = 0; i < 3000; ++i) lines += std::to_string(i % 7) + ";x\n";
    std::ofstream(source) << lines;
    struct Case {
        bool wordedLikeACancel;
        int cancelAfter;
        TOutcome outcome;
        std::string shown;
    };
    const Case cases[] = {
        {true, 0, TOutcome::Failed, "Abbruch durch den Benutzer."},
        {false, 1, TOutcome::Cancelled, ""},
        {false, 0, TOutcome::Succeeded, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wordedLikeACancel ? "worded" : std::to_string(c.cancelAfter));
        TfcSession session(
            VelorandProduct(),
            [&]() -> std::unique_ptr<TfcCustomConverter> {
                if (c.wordedLikeACancel) return CreateFrame<CancelWordedConverter>();
                return CreateFrame<LineConverter>();
            },
            ui, ParseStartOptions({}));
        session.Converter().Manager->Loader->Files.Add(source, true);
        ui.CancelProgressAfter(c.cancelAfter);
        std::string error;
        EXPECT_EQ(session.ComputeStatistics(true, error), c.outcome == TOutcome::Succeeded);
        EXPECT_EQ(error, c.shown);
        EXPECT_EQ(session.Converter().Manager->Outcome(), c.outcome);
        EXPECT_EQ(session.Converter().Outcome(), c.outcome);
        ui.CancelProgressAfter(0);
    }
}

}  // namespace
}  // namespace vk::test
