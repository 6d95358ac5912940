/*
 * Checks that wordscan::LoadShort and wordscan::IsAscii read no byte past a short text, by placing
 * each text directly before an unreadable page, and that LoadShort packs the bytes the way
 * Expected computes them.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "common/word_scan.h"

namespace vk {
namespace {

// Two pages, the second unreadable: a text placed at the end of the first ends right before
// memory that faults, so reading a byte beyond it ends the test.
class GuardedText {
public:
    // mprotect makes the second page unreadable; mmap returns page-aligned memory, so a placed
    // text ends exactly where that page begins.
    GuardedText() : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* block = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::runtime_error("mmap failed");
        base_ = static_cast<char*>(block);
        mprotect(base_ + page_, page_, PROT_NONE);
    }
    ~GuardedText() { munmap(base_, 2 * page_); }

    std::string_view Place(const std::string& text) {
        char* start = base_ + page_ - text.size();
        std::memcpy(start, text.data(), text.size());
        return {start, text.size()};
    }

private:
    std::size_t page_;
    char* base_ = nullptr;
};

// Byte i of the text goes to bits 8i to 8i+7, missing bytes up to eight take the fill value, and a
// ninth byte is dropped: "ab" with fill 0x20 gives 0x2020202020206261.
std::uint64_t Expected(const std::string& text, unsigned char fill) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i)
        word |= std::uint64_t{i < text.size() ? static_cast<unsigned char>(text[i]) : fill} << (8 * i);
    return word;
}

TEST(WordScan, ShortTextsAreReadWithinTheirBytes) {
    GuardedText guarded;
    const std::string sample =
        "\x81"
        "bcdef\xFF"
        "hij";
    // The sample starts with byte 0x81, so every non-empty prefix fails IsAscii and only the empty
    // one passes; sizes run up to 9 so that one text is longer than a word.
    for (std::size_t size = 0; size <= 9; ++size) {
        const std::string text = sample.substr(0, size);
        SCOPED_TRACE(size);
        for (const unsigned char fill : {0x20, 0x21, 0xC2}) {
            EXPECT_EQ(wordscan::LoadShort(guarded.Place(text), fill), Expected(text, fill));
            EXPECT_EQ(wordscan::LoadShort(text, fill), Expected(text, fill));  // from a string
        }
        EXPECT_EQ(wordscan::IsAscii(guarded.Place(text)), size == 0);
        const std::string ascii(size, 'a');
        EXPECT_TRUE(wordscan::IsAscii(guarded.Place(ascii)));
        EXPECT_TRUE(wordscan::IsAscii(ascii));
    }
}

}  // namespace
}  // namespace vk
