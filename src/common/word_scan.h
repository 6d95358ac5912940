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
// byte is the lowest): a short value tested in one step. The string's own storage
// (capacity() + 1 bytes, at least 16 in the common libraries) is read as a whole word and the
// bytes beyond the text replaced.
inline std::uint64_t LoadShort(const std::string& s, unsigned char fill) {
    static_assert(std::endian::native == std::endian::little);
    const std::size_t size = s.size();
    const std::uint64_t fillWord = kOnes * fill;
    if (s.capacity() < 8 || size >= 8) {
        std::uint64_t word = fillWord;
        std::memcpy(&word, s.data(), size < 8 ? size : 8);
        return word;
    }
    const std::uint64_t mask = size == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * size);
    return (Load8(s.data()) & mask) | (fillWord & ~mask);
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
