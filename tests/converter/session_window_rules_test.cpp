// The main window's rules that the session decides without a window.
#include <gtest/gtest.h>

#include "common/scripted_user_interaction.h"
#include "converter_fixture.h"
#include "velorand/vl_product.h"

namespace vk::test {
namespace {

class SessionWindowRulesTest : public TempDirTest {
protected:
    std::unique_ptr<TfcSession> Start(const std::vector<std::string>& parameters = {}) {
        return CreateVelorandSession(ui, ParseStartOptions(parameters));
    }
    const std::string example = std::string(VK_SOURCE_DIR) + "/examples/lieferung/velorand_beispiel.txt";
    testsupport::ScopedEnv config_{"VELORAND_CONFIG_DIR", (dir / "config").string()};
    ScriptedUserInteraction ui;
};

// The filter line's "Dateien überschreiben" follows the "Override" option in force.
TEST_F(SessionWindowRulesTest, FilterLineShowsTheOverrideOptionInForce) {
    auto session = Start();
    const std::string overwrite = "Dateien überschreiben";
    EXPECT_NE(session->Display().Filter.find(overwrite), std::string::npos);
    session->WriteOptions(false, false);
    EXPECT_EQ(session->Display().Filter.find(overwrite), std::string::npos);
    session->Converter().Manager->OverwriteFiles = true;  // whatever the manager held before
    EXPECT_EQ(session->Display().Filter.find(overwrite), std::string::npos);
    session->WriteOptions(false, true);
    EXPECT_NE(session->Display().Filter.find(overwrite), std::string::npos);
}

TEST_F(SessionWindowRulesTest, SourceEditorMarksChangesAndKeepsAnUnchangedList) {
    auto session = Start();
    session->ChooseSources({example});
    std::string error;
    ASSERT_TRUE(session->ComputeStatistics(true, error)) << error;
    session->Converter().Modified = false;

    auto unchanged = session->BeginSourceEdit();
    session->EndSourceEdit(*unchanged, true);
    EXPECT_FALSE(session->Converter().Modified);
    EXPECT_TRUE(session->Converter().Manager->StatisticsDone);

    auto edit = session->BeginSourceEdit();
    ui.QueueAnswer(mrYes);
    ASSERT_TRUE(edit->RemoveAll());
    session->EndSourceEdit(*edit, false);  // "Abbrechen"
    EXPECT_EQ(session->Display().Source, example);
    EXPECT_TRUE(session->Converter().Manager->StatisticsDone);

    auto removing = session->BeginSourceEdit();
    ui.QueueAnswer(mrYes);
    ASSERT_TRUE(removing->RemoveAll());
    session->EndSourceEdit(*removing, true);
    EXPECT_TRUE(session->Converter().Modified);
    EXPECT_EQ(session->Display().Source, "");
    EXPECT_EQ(session->Display().Statistics, "<nicht berechnet>");
}

// A scheduler tells a failed unattended run by the exit status; the "Override" option decides
// whether an existing destination is replaced.
TEST_F(SessionWindowRulesTest, UnattendedRunHonoursOverrideAndReportsItsStatus) {
    const std::string cfg = (dir / "run.cfg").string();
    const std::string out = (dir / "out.txt").string();
    {
        auto session = Start();
        session->ChooseSources({example});
        session->Converter().ExportInfo.ExportFormat = 1;
        session->TakeOverFields({}, out);
        std::string error;
        ASSERT_TRUE(session->SaveConfiguration(cfg, error)) << error;
        session->WriteOptions(false, false);
    }
    Write("out.txt", "vorher");
    {
        auto session = Start({"/CFG=" + cfg, "/EXECUTE"});
        session->ResolveConfigFile();
        std::string message;
        TfcSession::TUnattendedRun run;
        EXPECT_FALSE(session->RunUnattended(run, message));
        EXPECT_EQ(message.rfind("Fehler beim automatischen Exportieren:|", 0), 0u) << message;
        EXPECT_EQ(session->ExitStatus(), 1);
        session->WriteOptions(false, true);
    }
    auto session = Start({"/CFG=" + cfg, "/EXECUTE"});
    session->ResolveConfigFile();
    std::string message;
    TfcSession::TUnattendedRun run;
    EXPECT_TRUE(session->RunUnattended(run, message)) << message;
    EXPECT_EQ(session->ExitStatus(), 0);
    EXPECT_GT(fs::file_size(out), 100u);
}

// A saved job takes the day's delivery and destination from the command line; the configuration
// file stays as it was. An interactive start puts them into the fields as if chosen.
TEST_F(SessionWindowRulesTest, CommandLineDeliveriesAndDestinationReplaceTheConfiguredOnes) {
    const std::string cfg = (dir / "job.cfg").string();
    {
        auto session = Start();
        session->ChooseSources({example});
        session->Converter().ExportInfo.ExportFormat = 1;
        session->TakeOverFields({}, (dir / "gestern.txt").string());
        std::string error;
        ASSERT_TRUE(session->SaveConfiguration(cfg, error)) << error;
    }
    const std::string saved = testsupport::ReadFile(cfg);
    // Today's delivery: the example's first record only, under a new name.
    const std::string full = testsupport::ReadFile(example);
    const std::string today = Write("heute.txt", full.substr(0, full.find('\n') + 1));
    const std::string out = (dir / "heute-export.txt").string();
    {
        auto session = Start({"/CFG=" + cfg, "/EXECUTE", "--out", out, today});
        session->ResolveConfigFile();
        TfcSession::TUnattendedRun run = TfcSession::UnattendedRunOf(session->StartOptions());
        std::string message;
        ASSERT_TRUE(session->RunUnattended(run, message)) << message;
    }
    EXPECT_FALSE(fs::exists(dir / "gestern.txt"));
    const std::string exported = testsupport::ReadFile(out);
    EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 2) << exported;  // header and one record
    EXPECT_EQ(testsupport::ReadFile(cfg), saved);

    // A delivery that cannot be read fails the run with its message.
    {
        auto session = Start({"/CFG=" + cfg, "/EXECUTE", (dir / "fehlt.txt").string()});
        session->ResolveConfigFile();
        TfcSession::TUnattendedRun run = TfcSession::UnattendedRunOf(session->StartOptions());
        std::string message;
        EXPECT_FALSE(session->RunUnattended(run, message));
        EXPECT_NE(message.find("fehlt.txt"), std::string::npos) << message;
    }

    // Interactive: the configuration's source is replaced ("Ersetzen") by the named delivery.
    ui.QueueAnswer(mrYes);
    auto session = Start({"/CFG=" + cfg, today, "--out=" + out});
    session->ResolveConfigFile();
    std::string error;
    ASSERT_TRUE(session->LoadConfiguration(session->ConfigFileName, error)) << error;
    session->ApplyStartInput();
    EXPECT_EQ(session->Display().Source, today);
    EXPECT_EQ(session->Display().Destination, out);
    EXPECT_TRUE(session->Converter().Modified);
}

// An unattended run without statistics tells that the file's filter or sort order was not applied.
TEST_F(SessionWindowRulesTest, UnattendedRunTellsOfSettingsItDidNotApply) {
    const std::string cfg = (dir / "sortiert.cfg").string();
    {
        auto session = Start();
        session->ChooseSources({example});
        session->Converter().ExportInfo.ExportFormat = 1;
        session->TakeOverFields({}, (dir / "out.txt").string());
        std::string error;
        ASSERT_TRUE(session->ComputeStatistics(false, error)) << error;
        session->Converter().Manager->SortFields.Move(3, 0);
        ASSERT_TRUE(session->SaveConfiguration(cfg, error)) << error;
    }
    for (const bool withStatistics : {false, true}) {
        auto session = Start({"/CFG=" + cfg, "/EXECUTE"});
        session->ResolveConfigFile();
        TfcSession::TUnattendedRun run;
        run.WithStatistics = withStatistics;
        std::string message;
        ASSERT_TRUE(session->RunUnattended(run, message)) << message;
        EXPECT_EQ(run.SettingsNotApplied, !withStatistics);
    }
}

}  // namespace
}  // namespace vk::test
