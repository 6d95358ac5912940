#include "common/field_split.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vk {
namespace {

constexpr std::size_t kBlock = 64;

struct BlockMasks {
    std::uint64_t quotes;  // bit i: byte i is the quote character
    std::uint64_t separators;  // bit i: byte i is the separator
};

BlockMasks MasksOf(const char* block, char separator, char quote) {
#if defined(__SSE2__)
    const __m128i q = _mm_set1_epi8(quote);
    const __m128i s = _mm_set1_epi8(separator);
    BlockMasks masks{0, 0};
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const auto shift = static_cast<unsigned>(16 * part);
        masks.quotes |=
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, q))))
            << shift;
        masks.separators |=
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, s))))
            << shift;
    }
    return masks;
#else
    BlockMasks masks{0, 0};
    for (std::size_t i = 0; i < kBlock; ++i) {
        masks.quotes |= static_cast<std::uint64_t>(block[i] == quote) << i;
        masks.separators |= static_cast<std::uint64_t>(block[i] == separator) << i;
    }
    return masks;
#endif
}

// Bit i of the result is the parity of bits 0..i of `x`: set where an odd number of quotes
// stands at or before byte i, i.e. inside quotes.
std::uint64_t PrefixParity(std::uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// The number of set bits, without a library call on processors the build cannot assume POPCNT of.
int BitCount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

}  // namespace

std::size_t SplitQuotedFields(std::string_view line, char separator, char quote, std::span<std::string_view> fields,
                              std::size_t keep) {
    if (fields.empty()) return 1;
    keep = std::min(keep, fields.size());
    std::size_t separators = 0;  // found so far
    std::size_t start = 0;
    std::uint64_t carry = 0;  // all ones when the previous block ended inside quotes
    char tail[kBlock];
    for (std::size_t base = 0; base < line.size(); base += kBlock) {
        const char* block = line.data() + base;
        if (line.size() - base < kBlock) {
            // The last bytes are copied so that the block never reads past the line.
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, block, line.size() - base);
            block = tail;
        }
        const BlockMasks masks = MasksOf(block, separator, quote);
        const std::uint64_t inside = PrefixParity(masks.quotes) ^ carry;
        carry = static_cast<std::uint64_t>(static_cast<std::int64_t>(inside) >> 63);
        std::uint64_t splits = masks.separators & ~inside;
        for (; splits != 0 && separators < keep; splits &= splits - 1) {
            if (separators + 1 >= fields.size()) return fields.size() + 1;
            const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(splits));
            fields[separators++] = line.substr(start, at - start);
            start = at + 1;
        }
        separators += static_cast<std::size_t>(BitCount(splits));
        if (separators >= fields.size()) return fields.size() + 1;
    }
    if (separators < keep) fields[separators] = line.substr(start);
    return separators + 1;
}

}  // namespace vk
