#pragma once
// Scanning text eight bytes at a time: the hot loops over record bytes look at whole machine
// words and only fall back to single bytes at the ends.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vk::wordscan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
inline constexpr std::uint64_t kBlanks = 0x2020202020202020ull;

inline std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// True when one of the eight bytes of `word` equals `byte`.
inline bool HasByte(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kOnes * byte);
    return ((x - kOnes) & ~x & kHighBits) != 0;
}

// The bytes of a text shorter than eight bytes as one word, the rest filled with `fill` (the first
// byte is the lowest): a short value tested in one step. Only the text's own bytes are read, as two
// overlapping loads of four, two or one byte; a text of eight bytes or more gives its first eight.
inline std::uint64_t LoadShort(std::string_view s, unsigned char fill) {
    static_assert(std::endian::native == std::endian::little);
    const std::size_t size = s.size();
    const char* p = s.data();
    if (size >= 8) return Load8(p);
    std::uint64_t word = 0;
    if (size >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + size - 4, 4);
        word = low | (std::uint64_t{high} << (8 * (size - 4)));
    } else if (size >= 2) {
        std::uint16_t low, high;
        std::memcpy(&low, p, 2);
        std::memcpy(&high, p + size - 2, 2);
        word = low | (std::uint64_t{high} << (8 * (size - 2)));
    } else if (size == 1) {
        word = static_cast<unsigned char>(p[0]);
    }
    const std::uint64_t mask = size == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * size);
    return word | (kOnes * fill & ~mask);
}

// True when every byte is below 0x80 (such text is UTF-8 and Windows-1252 alike).
inline bool IsAscii(std::string_view s) {
    std::size_t i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= s.size(); i += 8) high |= Load8(s.data() + i);
    for (; i < s.size(); ++i) high |= static_cast<unsigned char>(s[i]);
    return (high & kHighBits) == 0;
}

// The same for a string: a short one, most values, is looked at in one word.
inline bool IsAscii(const std::string& s) {
    if (s.size() < 8) return (LoadShort(s, ' ') & kHighBits) == 0;
    return IsAscii(std::string_view(s));
}

}  // namespace vk::wordscan
