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
        EXPECT_FALSE(session->RunUnattended(false, {}, message));
        EXPECT_EQ(message.rfind("Fehler beim automatischen Exportieren:|", 0), 0u) << message;
        EXPECT_EQ(session->ExitStatus(), 1);
        session->WriteOptions(false, true);
    }
    auto session = Start({"/CFG=" + cfg, "/EXECUTE"});
    session->ResolveConfigFile();
    std::string message;
    EXPECT_TRUE(session->RunUnattended(false, {}, message)) << message;
    EXPECT_EQ(session->ExitStatus(), 0);
    EXPECT_GT(fs::file_size(out), 100u);
}

}  // namespace
}  // namespace vk::test
