// velorand-cli on damaged configuration files: the container's messages name the file and read
// as sentences.
#include <fstream>
#include <string>

#include "cli/cli_fixture.h"
#include "converter/config_file.h"
#include "generator/vl_generator.h"

namespace vk::clitest {
namespace {

TEST_F(CliTest, DamagedConfigurationMessagesNameTheFile) {
    {
        std::ofstream out(dir / "lieferung.txt", std::ios::binary);
        gen::WriteDeliveryFile(out, gen::VLOutputFormat::Txt, gen::TVLGenerator(3), 0, 5);
    }
    const std::string good = (dir / "gut.cfg").string();
    const CliResult saved = Run(
        {"--format=1", "--out=" + (dir / "out.txt").string(), "--save-cfg=" + good, (dir / "lieferung.txt").string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::string bytes = Read(good);
    // The header is followed by the tag of the outer block.
    const std::size_t firstTag = std::string(kConfigFileIdentifier).size() + 16;
    ASSERT_EQ(bytes.at(firstTag), '\x01');
    std::string unusedTag = bytes;
    // Tag 4 in place of 1 gives the "unexpected type" case.
    unusedTag[firstTag] = '\x04';
    struct Case {
        std::string name, content, message;
    };
    // The first case cuts off the last 7 bytes. Each message is compared with "%s" replaced by the
    // file's path.
    for (const Case& c : {Case{"kurz.cfg", bytes.substr(0, bytes.size() - 7), "\"%s\" ends unexpectedly."},
                          Case{"tag.cfg", unusedTag, "\"%s\": Unexpected type read."}}) {
        const std::string path = Write(c.name, c.content);
        const CliResult r = Run({"/CFG=" + path, "/EXECUTE"});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        std::string expected = c.message;
        expected.replace(expected.find("%s"), 2, path);
        EXPECT_EQ(r.err, expected + "\n") << c.name;
    }
}

}  // namespace
}  // namespace vk::clitest
