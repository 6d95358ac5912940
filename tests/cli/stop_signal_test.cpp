// velorand-cli stopped by SIGINT, SIGTERM or SIGHUP in the middle of an export: the export is
// cancelled (no staged file beside the target, no extraction folder of the ZIP source, no
// target), and the exit status names the signal. A later start removes the extraction folders
// that killed processes left behind, and only those.
#include <sys/file.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "cli_fixture.h"
#include "generator/vl_generator.h"
#include "support/zip_fixture.h"

namespace vk::clitest {
namespace {

class StopSignalTest : public CliTest {
protected:
    // A ZIP delivery of `records` generated records.
    std::string Archive(int records) const {
        std::ostringstream delivery;
        gen::WriteDeliveryFile(delivery, gen::VLOutputFormat::Txt, gen::TVLGenerator(5), 0, records);
        return testsupport::WriteZip((dir / "lieferung.zip").string(), {{"lieferung.txt", delivery.str()}});
    }

    // The entries of a folder whose names contain `part`.
    static std::vector<std::string> Entries(const fs::path& folder, const std::string& part) {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.find(part) != std::string::npos) names.push_back(name);
        }
        return names;
    }
    fs::path ExtractFolders() const { return dir / "run" / "velorand-konverter"; }
};

TEST_F(StopSignalTest, ASignalCancelsTheExportAndNamesItselfInTheExitStatus) {
    // Long enough to be caught while it writes.
    const std::string archive = Archive(30000);
    fs::create_directories(dir / "ziel");
    const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& [signal, status] : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << signal);
        const fs::path target = dir / "ziel" / ("export" + std::to_string(signal) + ".xml");
        const pid_t pid = Start({"--format=9", "--description", "--out=" + target.string(), archive});
        // The export runs once its staged file lies beside the target.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool staged = false;
        while (!staged && std::chrono::steady_clock::now() < deadline) {
            staged = !Entries(dir / "ziel", target.filename().string() + ".tmp").empty();
            if (!staged) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(staged) << "the export never started";
        ASSERT_EQ(::kill(pid, signal), 0);
        const CliResult r = Finish(pid);
        EXPECT_EQ(r.exitCode, status) << r.err;
        EXPECT_EQ(Entries(dir / "ziel", ""), std::vector<std::string>()) << "left beside the target";
        EXPECT_EQ(Entries(ExtractFolders(), "ovfc"), std::vector<std::string>()) << "extraction folder left";
    }
}

TEST_F(StopSignalTest, AStartRemovesTheExtractionFoldersOfEndedProcesses) {
    fs::create_directories(ExtractFolders() / "ovfc.tmp" / "sub");
    std::ofstream(ExtractFolders() / "ovfc.tmp" / "sub" / "lieferung.txt") << "x";
    fs::create_directories(ExtractFolders() / "ovfc7.tmp");
    fs::create_directories(ExtractFolders() / "ovfc2.tmp");  // held by a running process: this one
    const int held = ::open((ExtractFolders() / "ovfc2.tmp").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    fs::create_directories(ExtractFolders() / "eigene.tmp");  // not an extraction folder
    const CliResult r = Run({"--stat", Archive(10)});
    ::close(held);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> left = Entries(ExtractFolders(), ".tmp");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"eigene.tmp", "ovfc2.tmp"}));
}

}  // namespace
}  // namespace vk::clitest
