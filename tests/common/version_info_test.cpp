/*
 * Checks how the version record that the build stores as an ELF note is read. ElfBuilder assembles
 * a complete ELF image in memory, in either word size and byte order: Note and Version append
 * notes in order, then Build lays out the header, the notes, the section name table and three
 * section headers. The VersionInfo fixture writes such images into a private folder, and the tests
 * pass them, along with damaged and foreign files, to ParseVersionRecord, ProgramVersionNumber,
 * ProgramVersionText and VersionResourceText. A last test reads the running test program itself.
 */
#include "common/version_info.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/exception.h"
#include "common/temp_settings.h"

namespace vk {
namespace {

// Builds a small ELF file with a note section, as the build writes into the programs.
class ElfBuilder {
public:
    ElfBuilder(bool is64, bool bigEndian) : is64_(is64), big_(bigEndian) {}

    // Each note is three 32-bit words (name size including its zero byte, description size, type)
    // followed by the name and the description, each padded to four bytes; "Velorand" plus its
    // zero takes 9 bytes, padded to 12.
    ElfBuilder& Note(const std::string& owner, std::uint32_t type, const std::string& desc) {
        const std::string name = owner + '\0';
        notes_ +=
            U32(static_cast<std::uint32_t>(name.size())) + U32(static_cast<std::uint32_t>(desc.size())) + U32(type);
        notes_ += Pad(name) + Pad(desc);
        return *this;
    }
    // The description starts with the four version numbers as 32-bit words, followed by name and
    // value pairs, each ended by a zero byte; the note's owner is "Velorand" and its type is 1.
    ElfBuilder& Version(std::uint32_t major, std::uint32_t minor, std::uint32_t release, std::uint32_t build,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string desc = U32(major) + U32(minor) + U32(release) + U32(build);
        for (const auto& [n, v] : entries) desc += n + '\0' + v + '\0';
        return Note("Velorand", 1, desc);
    }
    std::string Desc(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return U32(a) + U32(b) + U32(c) + U32(d);
    }

    std::string Build() const {
        // For Version(2, 1, 0, 17, {{"Datum", "1.1.2026"}}) in 64 bits, the description is 16 + 6
        // + 9 = 31 bytes, padded to 32, so the note takes 12 + 12 + 32 = 56 bytes; the string
        // table starts at 64 + 56 = 120 and ends at 155, and the section headers start at 160, the
        // next multiple of 8.
        const std::size_t ehsize = is64_ ? 64 : 52, shentsize = is64_ ? 64 : 40;
        // The explicit size keeps the embedded zeros; the two names start at offsets 1 and 24, the
        // values the section headers below refer to.
        const std::string shstrtab = std::string("\0.note.velorand.version\0.shstrtab\0", 35);
        const std::size_t notesAt = ehsize, strAt = notesAt + notes_.size();
        const std::size_t shoff = (strAt + shstrtab.size() + 7) / 8 * 8;
        std::string out;
        // Identification bytes: the magic, the class (1 for 32 bits, 2 for 64), the byte order (1
        // little, 2 big), version 1, and zero padding up to 16 bytes.
        out += std::string(
            "\x7f"
            "ELF",
            4);
        out += static_cast<char>(is64_ ? 2 : 1);
        out += static_cast<char>(big_ ? 2 : 1);
        out += '\1';
        out += std::string(9, '\0');
        // File type, machine and version, then entry point and program header offset, both zero,
        // and the section header offset, each in the file's word size.
        out += U16(2) + U16(62) + U32(1);
        out += Addr(0) + Addr(0) + Addr(shoff);  // entry, phoff, shoff
        // Flags, header size, no program headers, then the section header entry size, three
        // section headers, and index 2 as the one holding the section names.
        out += U32(0) + U16(static_cast<std::uint16_t>(ehsize)) + U16(0) + U16(0);
        out += U16(static_cast<std::uint16_t>(shentsize)) + U16(3) + U16(2);
        out += notes_ + shstrtab;
        // Zero bytes fill the gap up to shoff, so the section headers start on an 8-byte boundary.
        out.resize(shoff, '\0');
        // The first section header is the all-zero null entry; the notes section has type 7 and
        // the name table type 3.
        out += Section(0, 0, 0, 0, 0);
        out += Section(1, 7, notesAt, notes_.size(), 4);
        out += Section(24, 3, strAt, shstrtab.size(), 1);
        return out;
    }

private:
    // Writes the low byte first, at the front for little-endian and at the back for big-endian:
    // U16(0x0102) gives 02 01 or 01 02.
    std::string Uint(std::uint64_t v, int size) const {
        std::string s(size, '\0');
        for (int i = 0; i < size; ++i) s[big_ ? size - 1 - i : i] = static_cast<char>(v >> (8 * i));
        return s;
    }
    std::string U16(std::uint16_t v) const { return Uint(v, 2); }
    std::string U32(std::uint32_t v) const { return Uint(v, 4); }
    std::string Addr(std::uint64_t v) const { return Uint(v, is64_ ? 8 : 4); }
    static std::string Pad(std::string s) {
        s.resize((s.size() + 3) / 4 * 4, '\0');
        return s;
    }
    std::string Section(std::uint32_t name, std::uint32_t type, std::uint64_t offset, std::uint64_t size,
                        std::uint64_t align) const {
        // The field order is the same in both word sizes; only flags, address, offset, size,
        // alignment and entry size widen, giving 40 bytes for 32 bits and 64 bytes for 64 bits.
        std::string s = U32(name) + U32(type) + Addr(type == 7 ? 2 : 0) + Addr(0) + Addr(offset) + Addr(size) + U32(0) +
                        U32(0) + Addr(align) + Addr(0);
        return s;
    }

    bool is64_, big_;
    std::string notes_;
};

class VersionInfo : public ::testing::Test {
protected:
    // Writes the bytes to a file of that name in the fixture's folder and returns its path.
    std::string File(const std::string& bytes, const std::string& name = "program") {
        const auto path = (dir_.Path() / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Program(std::uint32_t major, std::uint32_t minor, std::uint32_t release, std::uint32_t build,
                        const std::vector<std::pair<std::string, std::string>>& entries = {}) {
        // A GNU note comes before the version note, so the reader has to step over notes it does
        // not want.
        return File(ElfBuilder(true, false)
                        .Note("GNU", 3, "build-id-bytes")  // another note comes first
                        .Version(major, minor, release, build, entries)
                        .Build());
    }

    fixtures::TempConfigDir dir_;
};

TEST_F(VersionInfo, EveryElfKindIsRead) {
    for (bool is64 : {false, true}) {
        for (bool big : {false, true}) {
            ElfBuilder b(is64, big);
            // The entry name is looked up regardless of case.
            const auto r = ParseVersionRecord(b.Version(2, 1, 0, 17, {{"Datum", "1.1.2026"}}).Build());
            ASSERT_TRUE(r) << is64 << big;
            EXPECT_EQ(std::tie(r->major, r->minor, r->release, r->build), std::make_tuple(2u, 1u, 0u, 17u));
            EXPECT_EQ(r->Entry("datum"), "1.1.2026");
        }
    }
}

TEST_F(VersionInfo, VersionNumber) {
    // ((major*100 + minor)*100 + release)*1000 + build: every part keeps digits of its own, so a
    // higher release always outranks any build.
    EXPECT_EQ(ProgramVersionNumber(Program(2, 1, 0, 17)), 20100017);
    EXPECT_EQ(ProgramVersionNumber(Program(99, 99, 99, 999)), 999999999);
    EXPECT_EQ(ProgramVersionNumber(Program(2, 1, 0, 1017), true), 20100017);
    EXPECT_GT(ProgramVersionNumber(Program(1, 0, 1, 0)), ProgramVersionNumber(Program(1, 0, 0, 999)));

    struct Case {
        std::uint32_t major, minor, release, build;
        const char* tail;
    };
    // Each part over its limit fails, and the message names its position counted from 1, major to
    // build; a release of 250 is rejected just as a minor of 100 is.
    const Case failing[] = {
        {1, 100, 0, 0, ". Version[2]=100 out of limit!"},
        {100, 0, 0, 0, ". Version[1]=100 out of limit!"},
        {1, 0, 250, 0, ". Version[3]=250 out of limit!"},
        {2, 1, 0, 1017, ". Version[4]=1017 out of limit!"},
    };
    for (const auto& c : failing) {
        const std::string file = Program(c.major, c.minor, c.release, c.build);
        try {
            ProgramVersionNumber(file);
            FAIL() << c.tail;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Error while retrieving fileversion from " + file + c.tail);
        }
    }
}

TEST_F(VersionInfo, VersionText) {
    struct Case {
        std::uint32_t build;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* text;
    };
    // The text is "v" with major, minor and release, or with ProductVersion when that entry
    // exists. A build of 0 appends Datum; any other build appends the build number and, only when
    // Comments parses as a real date and time, that moment with two-digit day, month and hour.
    const Case cases[] = {
        {0, {{"Datum", "12.12.2026"}}, "v1.1.0 (12.12.2026)"},
        {0, {}, "v1.1.0"},
        {17,
         {{"ProductVersion", "1.1.0 beta"}, {"Comments", "3.4.2026 9:05"}},
         "v1.1.0 beta (Build 17, 03.04.2026 09:05)"},
        {17, {{"Comments", "3.4.2026 9:05"}}, "v1.1.0 (Build 17, 03.04.2026 09:05)"},
        {17, {{"Comments", "Testversion"}}, "v1.1.0 (Build 17)"},
        {17, {{"Comments", "3.4.2026.1 9:05"}}, "v1.1.0 (Build 17)"},  // three dots
        {17, {{"Comments", "31.2.2026 9:05"}}, "v1.1.0 (Build 17)"},  // no such day
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramVersionText(Program(1, 1, 0, c.build, c.entries)), c.text);
    const std::string file = Program(1, 1, 0, 0, {{"Comments", "c"}, {"Leer", ""}});
    // VersionResourceText returns an entry's value, and empty text for a name that is absent.
    EXPECT_EQ(VersionResourceText(file, "Comments"), "c");
    EXPECT_EQ(VersionResourceText(file, "Missing"), "");
}

TEST_F(VersionInfo, FilesWithoutARecord) {
    const std::string valid = ElfBuilder(true, false).Version(1, 2, 3, 4, {{"Datum", "x"}}).Build();
    // The cases are an empty file, a script that is not ELF, a file with only a foreign note, a
    // Velorand note of another type, a description shorter than the four numbers, a header cut
    // after 40 bytes, a missing path and a folder. For each one, both text functions give empty
    // text and ProgramVersionNumber throws the plain message with nothing appended.
    const std::string files[] = {
        File("", "empty"),
        File("#!/bin/sh\necho hallo\n", "script"),
        File(ElfBuilder(true, false).Note("GNU", 3, "id").Build(), "other-notes"),
        File(ElfBuilder(true, false).Note("Velorand", 2, std::string(16, '\1')).Build(), "other-type"),
        File(ElfBuilder(true, false).Note("Velorand", 1, "short").Build(), "short-desc"),
        File(valid.substr(0, 40), "cut-header"),
        (dir_.Path() / "missing").string(),
        dir_.Path().string(),  // a folder
    };
    for (const auto& file : files) {
        EXPECT_EQ(ProgramVersionText(file), "") << file;
        EXPECT_EQ(VersionResourceText(file, "Datum"), "") << file;
        try {
            ProgramVersionNumber(file);
            ADD_FAILURE() << file;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Error while retrieving fileversion from " + file);
        }
    }
}

TEST_F(VersionInfo, DamagedImagesNeverReadOutside) {
    const std::string valid = ElfBuilder(false, true).Version(1, 2, 3, 4, {{"Datum", "x"}}).Build();
    // The results for the damaged images are ignored; the calls only have to return. Cutting at
    // every length and overwriting each aligned 32-bit word with a huge value reaches every size
    // and offset field of the 32-bit big-endian image.
    for (std::size_t cut = 0; cut < valid.size(); ++cut) ParseVersionRecord(valid.substr(0, cut));
    // Every 32-bit field set to huge values in turn.
    for (std::size_t at = 0; at + 4 <= valid.size(); at += 4) {
        std::string broken = valid;
        broken.replace(at, 4, "\xff\xff\xff\xf0");
        ParseVersionRecord(broken);
    }
    // The untouched image still parses, so the loops above did work on a readable record.
    EXPECT_TRUE(ParseVersionRecord(valid));
}

TEST(VersionInfoOwnProgram, TheBuildEmbedsTheProjectVersion) {
    // Reads the running test program through Linux's /proc/self/exe; the VK_VERSION_* macros come
    // from the build, which embeds the same numbers into the program.
    const auto r = ReadVersionRecord("/proc/self/exe");
    ASSERT_TRUE(r);
    EXPECT_EQ(std::tie(r->major, r->minor, r->release, r->build),
              std::make_tuple(std::uint32_t{VK_VERSION_MAJOR}, std::uint32_t{VK_VERSION_MINOR},
                              std::uint32_t{VK_VERSION_RELEASE}, std::uint32_t{VK_VERSION_BUILD}));
    EXPECT_FALSE(r->Entry("ProductVersion").empty());
    EXPECT_FALSE(r->Entry("Datum").empty());
    EXPECT_EQ(ProgramVersionText("/proc/self/exe").rfind("v", 0), 0u);
}

}  // namespace
}  // namespace vk
