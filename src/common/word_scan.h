#pragma once
// Scanning text eight bytes at a time: the hot loops over record bytes look at whole machine
// words and only fall back to single bytes at the ends.
#include <cstdint>
#include <cstring>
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

// True when every byte is below 0x80 (such text is UTF-8 and Windows-1252 alike).
inline bool IsAscii(std::string_view s) {
    std::size_t i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= s.size(); i += 8) high |= Load8(s.data() + i);
    for (; i < s.size(); ++i) high |= static_cast<unsigned char>(s[i]);
    return (high & kHighBits) == 0;
}

}  // namespace vk::wordscan
