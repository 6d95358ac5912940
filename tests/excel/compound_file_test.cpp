// The compound file writer, read back by xlrd's own compound document reader: stream sizes
// around the 4096-byte minimum and the sector boundaries, the largest file whose FAT fits the
// header, and files that need one and several DIFAT sectors; bytes patched after writing.
#include <gtest/gtest.h>

#include <fstream>

#include "excel/compound_file.h"
#include "excel/excel_error.h"
#include "excel_test_util.h"

namespace vk {
namespace {

using test::TempDir;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

TEST(CompoundFile, StreamsOfEverySizeReadBack) {
    // 13842 sectors of stream, one of directory and 109 of FAT fill 109 * 128 sectors exactly.
    constexpr std::size_t kLargestWithoutDifat = 13842 * 512;
    const std::size_t sizes[] = {
        0,
        1,
        4095,
        4096,
        4097,
        5120,
        65536,
        kLargestWithoutDifat,
        kLargestWithoutDifat + 1,
        17 * 1024 * 1024,  // 275 FAT sectors: two DIFAT sectors in a chain
    };
    TempDir dir;
    std::vector<std::string> files, contents;
    std::string expected;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        std::string bytes = Pattern(sizes[i], static_cast<unsigned>(i));
        const std::string name = "s" + std::to_string(i) + ".cfb";
        TCompoundFileWriter file(dir.File(name), "Workbook");
        // Written in uneven pieces; patched at the start (long flushed for big streams) and at the end.
        for (std::size_t at = 0; at < bytes.size(); at += 70001)
            file.Write(bytes.data() + at, std::min<std::size_t>(70001, bytes.size() - at));
        if (bytes.size() >= 8) {
            for (std::size_t at : {std::size_t{0}, bytes.size() - 4}) {
                bytes.replace(at, 4, "PTCH");
                file.Patch(at, "PTCH", 4);
            }
        }
        EXPECT_THROW(file.Patch(bytes.size(), "x", 1), EExcelError);
        file.Commit();
        files.push_back(dir.File(name));
        const std::size_t declared = std::max<std::size_t>(bytes.size(), 4096);
        expected += "stream " + name + " " + std::to_string(declared) + "\n";
        const std::string content = ReadFile(dir.File(name));
        EXPECT_EQ(content.size() % 512, 0u) << name;
        const auto difatSectors = static_cast<unsigned char>(content[72]);
        EXPECT_EQ(difatSectors, sizes[i] > kLargestWithoutDifat ? (sizes[i] > 8 * 1024 * 1024 ? 2 : 1) : 0) << name;
        bytes.resize(declared, '\0');  // small streams are padded with zeros
        contents.push_back(std::move(bytes));
    }
    std::string command = test::Python() + " " + test::ReadXlsScript() + " --extract '" + dir.Path() + "'";
    for (const auto& f : files) command += " '" + f + "'";
    int status = 0;
    const std::string out = test::Run(command + " 2>&1", status);
    ASSERT_EQ(status, 0) << out;
    test::ExpectSameLines(out, expected);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(ReadFile(files[i] + ".stream") == contents[i]) << files[i];
}

}  // namespace
}  // namespace vk
