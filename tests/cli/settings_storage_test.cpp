// velorand-cli when its settings cannot be kept (unusable folder or file), when another program
// holds their lock, and on a damaged settings file.
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "generator/vl_generator.h"
#include "support/settings_folders.h"

namespace vk::clitest {
namespace {

constexpr const char* kInMemory = " Die Einstellungen gelten nur für diesen Programmlauf.\n";

class SettingsStorageCliTest : public CliTest {
protected:
    void SetUp() override {
        std::ofstream out(dir / "lieferung.txt", std::ios::binary);
        gen::WriteDeliveryFile(out, gen::VLOutputFormat::Txt, gen::TVLGenerator(5), 0, 12);
        source = (dir / "lieferung.txt").string();
    }
    std::string source;
};

// Cron jobs and service accounts: the run goes on with one German warning instead of ending in an
// English error.
TEST_F(SettingsStorageCliTest, UnusableSettingsGiveOneWarningAndTheRunGoesOn) {
    const CliResult usable = Run({"--stat", source});
    ASSERT_EQ(usable.exitCode, 0) << usable.err;
    ASSERT_EQ(usable.err, "");

    struct Case {
        std::string name;
        std::vector<std::string> env;
        std::string named;
    };
    const std::string home = Write("home-is-a-file", "x");
    std::vector<Case> cases{
        {"home not writable", {"VELORAND_CONFIG_DIR=", "HOME=" + home}, home + "/.config/velorand-konverter"}};
    for (const auto& c : testsupport::UnusableSettingsFolders(dir))
        cases.push_back({c.name, {"VELORAND_CONFIG_DIR=" + c.configDir}, c.named});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = Run({"--stat", source}, c.env);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, usable.out);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.err.ends_with(kInMemory)) << r.err;
        EXPECT_NE(r.err.find("\"" + c.named + "\""), std::string::npos) << r.err;
    }
}

TEST_F(SettingsStorageCliTest, AHeldSettingsLockEndsTheRunWithItsMessage) {
    testsupport::HeldSettingsLock other(dir / "config");
    ASSERT_TRUE(other.Held());
    const auto start = std::chrono::steady_clock::now();
    const CliResult r = Run({"--stat", source}, {"VELORAND_SETTINGS_LOCK_WAIT_MS=300"});
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Die Einstellungen sind von einem anderen Programm gesperrt (\"" +
                         (dir / "config" / "registry.lock").string() +
                         "\"). Bitte beenden Sie das andere Programm und versuchen Sie es erneut.\n");
}

// One key nested 30,000 levels deep (60 KB): the file is kept aside and the run starts afresh.
TEST_F(SettingsStorageCliTest, ADeeplyNestedSettingsFileIsKeptAsideAndTheRunGoesOn) {
    std::string deep = "key";
    for (int i = 0; i < 30000; ++i) deep += "\ta";
    const std::string file = Write("config/registry.txt", deep + "\nsz\tx\t1\n");
    const std::string damaged = Read(file);
    const CliResult r = Run({"--stat", source});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Read(dir / "config" / "registry.bad"), damaged);
    EXPECT_LT(fs::file_size(file), 4096u);
}

// An administrator's defaults in $XDG_CONFIG_DIRS (the first folder with a file wins) lie under
// the user's own values and are never written.
TEST_F(SettingsStorageCliTest, SystemWideDefaultsLieUnderTheUsersValues) {
    const std::string options = "key\tSoftware\tTarvenia AG\tVelorand-Konverter\tSettings\tOptions\n";
    const std::string system = Write("xdg2/velorand-konverter/registry.txt", options + "sz\tOverride\t0\n");
    Write("xdg3/velorand-konverter/registry.txt", options + "sz\tOverride\t1\n");
    const std::string systemBefore = Read(system);
    const std::vector<std::string> env{
        "VELORAND_CONFIG_DIR=", "XDG_CONFIG_HOME=" + (dir / "home").string(),
        "XDG_CONFIG_DIRS=" + (dir / "xdg1").string() + ":" + (dir / "xdg2").string() + ":" + (dir / "xdg3").string()};
    const std::string out = Write("vorhanden.txt", "alt");
    const std::vector<std::string> args{"--format=1", "--out=" + out, source};

    const CliResult refused = Run(args, env);  // no overwriting, as the administrator set it
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "Die Datei \"" + out + "\" existiert bereits.\n");
    EXPECT_EQ(Read(out), "alt");

    Write("home/velorand-konverter/registry.txt", options + "sz\tOverride\t1\n");
    const CliResult own = Run(args, env);  // the user's own value counts
    EXPECT_EQ(own.exitCode, 0) << own.err;
    EXPECT_NE(Read(out), "alt");
    EXPECT_EQ(Read(system), systemBefore);
}

}  // namespace
}  // namespace vk::clitest
