/*
 * Tests that TBitArrayPool stores bit i in byte i/8 at position i%8, lowest bit first. Clearing a
 * bit beyond the end writes nothing, and Truncate empties the file. Without a name, the pool
 * creates a new temporary file.
 */
#include "storage/bit_array_pool.h"

#include <filesystem>

#include "storage_test_util.h"

namespace vk {
namespace {

using test::ReadBytes;
using test::TempDir;

TEST(BitArrayPool, BitLayoutAndUnchangedWrites) {
    TempDir dir;
    const std::string path = dir.File("bits.dat");
    TBitArrayPool bits(path);
    bits.Open();
    for (int i : {0, 9, 15, 23}) bits.SetBit(i, true);
    EXPECT_TRUE(bits.GetBit(9));
    EXPECT_FALSE(bits.GetBit(10));
    EXPECT_FALSE(bits.GetBit(100000));  // beyond the end
    bits.SetBit(1000, false);  // already clear: nothing written
    bits.SetBit(9, false);
    bits.Close();
    // Bits 0, 15 and 23 remain set, giving the bytes 0x01, 0x80 and 0x80. Clearing bit 1000 did
    // not lengthen the file.
    EXPECT_EQ(ReadBytes(path), "\x01\x80\x80");
    bits.Open();
    EXPECT_TRUE(bits.GetBit(23));
    bits.Truncate();
    EXPECT_FALSE(bits.GetBit(23));
    bits.Close();
    EXPECT_EQ(ReadBytes(path), "");
}

TEST(BitArrayPool, EmptyNameUsesNewTemporaryFile) {
    TBitArrayPool bits;
    ASSERT_FALSE(bits.FileName().empty());
    EXPECT_TRUE(std::filesystem::exists(bits.FileName()));
    bits.Open();
    bits.SetBit(3, true);
    bits.Close();
    // Bit 3 alone gives the byte 0x08.
    EXPECT_EQ(ReadBytes(bits.FileName()), "\x08");
    std::filesystem::remove(bits.FileName());
}

}  // namespace
}  // namespace vk
