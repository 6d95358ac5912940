/*
 * Tests a store of keys and typed values (string, binary, integer) kept as one text file in a
 * configuration folder. TempConfigDir points the store at a temporary folder. A new TRegistry
 * rereads the file, so the tests check what actually reached disk rather than a cache. The tests
 * cover escaping of arbitrary bytes, names that ignore letter case, deletion, seeing another
 * instance's writes, and recovery from a damaged file, which is set aside as registry.bad. They
 * also cover the bound on key depth, a file that cannot be read, and two processes writing at once
 * beside a lock file.
 */
#include "common/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "common/temp_settings.h"
#include "common/utf8.h"

namespace vk {
namespace {

using namespace std::string_literals;
using fixtures::TempConfigDir;

// A missing file reads as an empty string, which the depth test relies on when no registry.bad was
// written.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// utf8::Decode returns the number of bytes it consumed, and any sequence that decodes to kInvalid
// makes the whole text invalid.
bool IsValidUtf8(std::string_view s) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        i += utf8::Decode(s, i, cp);
        if (cp == utf8::kInvalid) return false;
    }
    return true;
}

// The folder set by the fixture's environment variable wins. Without it, the folder is
// XDG_CONFIG_HOME plus the program's own subfolder. XDG_CONFIG_HOME is restored afterwards so
// later tests see the old environment.
TEST(Registry, FolderFromEnvironment) {
    TempConfigDir dir;
    EXPECT_EQ(TRegistry().FileName(), dir.RegistryFile());
    ::unsetenv("VELORAND_CONFIG_DIR");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/xdg/home", 1);
    EXPECT_EQ(TRegistry::ConfigFolder(), std::filesystem::path("/xdg/home/velorand-konverter"));
    if (old)
        ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// The texts include control characters, backslashes, an embedded NUL, invalid UTF-8, all 256 byte
// values, and lines shaped like comments or records. The file must still be valid UTF-8, so all of
// these have to be escaped on write and restored on read.
TEST(Registry, ValuesOfAnyBytesRoundTrip) {
    TempConfigDir dir;
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
    const std::string texts[] = {
        "",
        "tab\there",
        "line\r\nbreak\nand\rcr",
        "back\\slash \\t not a tab",
        "Größe: 5 €",
        std::string("nul\0inside", 10),
        "invalid \xC3 utf8 \xFF\xFE",
        allBytes,
        "# not a comment",
        "key\tsz\tx",
    };
    {
        TRegistry reg;
        for (std::size_t i = 0; i < std::size(texts); ++i)
            reg.WriteString("Software\\Test", "name " + std::to_string(i), texts[i]);
        // Key and value names may themselves contain tabs, newlines, backslashes and umlauts.
        reg.WriteString("Software\\Odd key\\Ä\tÖ", "va\\lue\nname", "x");
        reg.WriteBinary("Software\\Test", "bytes", allBytes);
        // 0xFFFFFFFF is the largest unsigned 32-bit value and must not lose its top bit.
        reg.WriteInteger("Software\\Test", "max", 0xFFFFFFFFu);
    }
    const std::string file = ReadFile(dir.RegistryFile());
    EXPECT_TRUE(IsValidUtf8(file));

    TRegistry reg;  // a fresh reader: nothing from the writer's cache
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(reg.ReadString("Software\\Test", "name " + std::to_string(i)), texts[i]) << i;
    // Leading and trailing backslashes in a key path are ignored.
    EXPECT_EQ(reg.ReadString("\\Software\\Odd key\\Ä\tÖ\\", "va\\lue\nname"), "x");
    const auto bytes = reg.ReadValue("Software\\Test", "bytes");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->type, RegValueType::Binary);
    EXPECT_EQ(bytes->data, allBytes);
    const auto max = reg.ReadValue("Software\\Test", "max");
    ASSERT_TRUE(max);
    EXPECT_EQ(max->type, RegValueType::Integer);
    EXPECT_EQ(max->number, 0xFFFFFFFFu);
    // ReadString returns an empty optional when the value has another type.
    EXPECT_FALSE(reg.ReadString("Software\\Test", "max"));  // an integer is no string
}

// A write in different case replaces the same value, but the name keeps its first spelling. Case
// folding also covers umlauts, and SplitKey drops empty path parts.
TEST(Registry, KeysAndNamesIgnoreLetterCase) {
    TempConfigDir dir;
    TRegistry reg;
    reg.WriteString("Software\\Firma\\Options", "Override", "1");
    reg.WriteString("SOFTWARE\\firma\\OPTIONS", "OVERRIDE", "0");  // the same value
    reg.WriteString("software\\Firma\\Übersicht", "a", "1");
    EXPECT_EQ(reg.ReadString("software\\FIRMA\\options", "override"), "0");
    EXPECT_TRUE(reg.KeyExists("Software\\Firma\\üBERSICHT"));
    EXPECT_EQ(reg.GetValueNames("Software\\Firma\\Options"), std::vector<std::string>{"Override"});
    // The two subkeys are Options and Übersicht.
    EXPECT_EQ(reg.GetKeyNames("Software\\Firma").size(), 2u);
    EXPECT_EQ(TRegistry::SplitKey("\\a\\\\b\\"), (std::vector<std::string>{"a", "b"}));
}

// DeleteValue ignores case and returns false when nothing was deleted. DeleteKey removes subkeys
// too. DeleteValues clears a key's values but keeps its subkeys.
TEST(Registry, DeletingKeysAndValues) {
    TempConfigDir dir;
    TRegistry reg;
    reg.WriteString("Root\\A", "v", "1");
    reg.WriteString("Root\\A\\Deep", "v", "2");
    reg.WriteString("Root", "top", "3");
    reg.CreateKey("Root\\Empty");
    // A key with no values must still be written to the file.
    EXPECT_TRUE(TRegistry().KeyExists("Root\\Empty"));  // an empty key survives the file

    EXPECT_TRUE(reg.DeleteValue("Root\\A", "V"));
    EXPECT_FALSE(reg.DeleteValue("Root\\A", "v"));
    EXPECT_TRUE(reg.KeyExists("Root\\A"));
    EXPECT_TRUE(reg.DeleteKey("root\\a"));
    EXPECT_FALSE(reg.KeyExists("Root\\A\\Deep"));
    reg.DeleteValues("Root");
    EXPECT_FALSE(reg.ValueExists("Root", "top"));
    EXPECT_TRUE(reg.KeyExists("Root\\Empty"));
    EXPECT_FALSE(reg.DeleteKey("Root\\Missing"));
}

// Each call rereads the file, and a write merges into the newest file, so neither instance loses
// the other's value.
TEST(Registry, ChangesOfAnotherProgramAreSeen) {
    TempConfigDir dir;
    TRegistry first, second;
    first.WriteString("K", "a", "1");
    EXPECT_EQ(second.ReadString("K", "a"), "1");
    first.WriteString("K", "a", "2");
    second.WriteString("K", "b", "3");  // written on top of the newest file, not its cached copy
    EXPECT_EQ(first.ReadString("K", "a"), "2");
    EXPECT_EQ(first.ReadString("K", "b"), "3");
}

// Each line is read on its own. A key line sets the current key, and sz, dword and binary lines
// add values under it. Values before the first key line belong to the root, and a CRLF ending is
// accepted. Each bad line is skipped while the good ones are kept.
TEST(Registry, DamagedFileIsReadLineByLineAndKeptAside) {
    TempConfigDir dir;
    const std::string damaged =
        "sz\tAtRoot\tr\n"
        "key\tSoftware\tGood\n"
        "sz\tname\tvalue\n"
        "sz\tbad escape\t\\q\n"
        "sz\ttruncated escape\t\\x4\n"
        "dword\ttoo big\t4294967296\n"
        "dword\tnot a number\t12a\n"
        "binary\todd hex\tABC\n"
        "binary\tbad hex\tZZ\n"
        "sz\ttoo\tmany\tfields\n"
        "unknown\tx\ty\n"
        "key\tSoftware\t\tEmpty part\n"
        "\x01\x02\xFF garbage \0 bytes\n"
        "dword\tcount\t42\r\n"
        "binary\tbytes\t00ff\n"s;
    WriteFile(dir.RegistryFile(), damaged);
    TRegistry reg;
    EXPECT_EQ(reg.ReadString("", "AtRoot"), "r");
    EXPECT_EQ(reg.ReadString("Software\\Good", "name"), "value");
    EXPECT_EQ(reg.ReadValue("Software\\Good", "count")->number, 42u);
    EXPECT_EQ(reg.ReadValue("Software\\Good", "bytes")->data, std::string("\x00\xff", 2));
    // The three good values are name, count and bytes.
    EXPECT_EQ(reg.GetValueNames("Software\\Good").size(), 3u);

    reg.WriteString("Software\\Good", "new", "1");
    // The first write after loading copies the damaged text aside unchanged, then writes a clean
    // file.
    EXPECT_EQ(ReadFile(dir.Path() / "registry.bad"), damaged);
    std::size_t bad = 99;
    // ParseRegistry reports the number of bad lines through its second argument, and the rewritten
    // file must have none.
    ParseRegistry(ReadFile(dir.RegistryFile()), &bad);
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(TRegistry().ReadString("Software\\Good", "name"), "value");
}

// "key" followed by `depth` key names "a".
std::string DeepKeyLine(std::size_t depth) {
    std::string line = "key";
    for (std::size_t i = 0; i < depth; ++i) line += "\ta";
    return line + "\n";
}

std::string DeepKeyPath(std::size_t depth) {
    std::string path;
    for (std::size_t i = 0; i < depth; ++i) path += "a\\";
    return path;
}

// Depth up to kMaxRegistryKeyDepth is accepted. One level more marks the whole file damaged, so
// even the shallow Other\kept value is ignored. The next write sets the original aside and saves
// only what is left.
TEST(Registry, KeysDeeperThanTheBoundMakeTheFileDamaged) {
    struct Case {
        std::size_t depth;
        bool readable;
    };
    for (const Case c : {Case{kMaxRegistryKeyDepth, true}, Case{kMaxRegistryKeyDepth + 1, false}, Case{30000, false}}) {
        SCOPED_TRACE(c.depth);
        TempConfigDir dir;
        const std::string file = "key\tOther\nsz\tkept\t1\n" + DeepKeyLine(c.depth) + "sz\tdeep\tx\n";
        WriteFile(dir.RegistryFile(), file);
        TRegistry reg;
        EXPECT_EQ(reg.ReadString(DeepKeyPath(c.depth), "deep").has_value(), c.readable);
        EXPECT_EQ(reg.ReadString("Other", "kept").has_value(), c.readable);  // damaged: nothing is used
        reg.WriteString("Dlgs", "1100", "7");
        EXPECT_EQ(ReadFile(dir.Path() / "registry.bad"), c.readable ? "" : file);
        const std::string written = ReadFile(dir.RegistryFile());
        // Written in time and space linear in the depth: one key line for the deep key.
        EXPECT_LT(written.size(), file.size() + 200);
        TRegistry again;
        EXPECT_EQ(again.ReadString(DeepKeyPath(c.depth), "deep").has_value(), c.readable);
        EXPECT_EQ(again.ReadString("Dlgs", "1100"), "7");
    }
}

TEST(Registry, WritingAKeyDeeperThanTheBoundIsRefused) {
    TempConfigDir dir;
    TRegistry reg;
    reg.WriteString(DeepKeyPath(kMaxRegistryKeyDepth), "v", "1");
    EXPECT_EQ(TRegistry().ReadString(DeepKeyPath(kMaxRegistryKeyDepth), "v"), "1");
    for (const auto& change :
         std::vector<std::function<void()>>{[&] { reg.WriteString(DeepKeyPath(kMaxRegistryKeyDepth + 1), "v", "1"); },
                                            [&] { reg.CreateKey(DeepKeyPath(30000)); }}) {
        EXPECT_THROW(change(), ERegistryError);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "registry.bad"));
}

TEST(Registry, UnreadableFileIsNeverOverwritten) {
    // Root can read files even with no permissions, so the test would prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempConfigDir dir;
    TRegistry().WriteString("K", "a", "1");
    ::chmod(dir.RegistryFile().c_str(), 0);
    // A file that exists but cannot be read loads as empty. Writing then throws instead of
    // replacing it, so its values return once the permissions are restored.
    TRegistry reg;
    EXPECT_FALSE(reg.ReadString("K", "a"));
    EXPECT_THROW(reg.WriteString("K", "b", "2"), ERegistryError);
    ::chmod(dir.RegistryFile().c_str(), 0600);
    EXPECT_EQ(TRegistry().ReadString("K", "a"), "1");
}

TEST(Registry, TwoProgramsWritingAtOnceLoseNothing) {
    TempConfigDir dir;
    constexpr int kWrites = 40;
    // The child writes 40 values under one key and the parent 40 under another. Both sets must end
    // up in the file, so the writes must be serialized across processes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int rc = 0;
        try {
            TRegistry reg;
            for (int i = 0; i < kWrites; ++i) reg.WriteString("Shared\\Child", std::to_string(i), "c");
        } catch (...) {
            rc = 1;
        }
        ::_exit(rc);
    }
    TRegistry reg;
    for (int i = 0; i < kWrites; ++i) reg.WriteString("Shared\\Parent", std::to_string(i), "p");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    TRegistry check;
    EXPECT_EQ(check.GetValueNames("Shared\\Child").size(), static_cast<std::size_t>(kWrites));
    EXPECT_EQ(check.GetValueNames("Shared\\Parent").size(), static_cast<std::size_t>(kWrites));
    // After both processes finish, only the data file and the lock file may remain.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name == "registry.txt" || name == "registry.lock") << "left behind: " << name;
    }
}

}  // namespace
}  // namespace vk
