/*
 * Interns texts. Each distinct text is appended once to Chars, with its end offset in Ends, and a
 * linear-probing table of 64-bit slots maps texts to their indexes. Add probes the table and
 * appends only on a miss. Grow rehashes from the stored hashes without reading any text, and Get
 * slices Chars between neighbouring end offsets.
 */
#include "excel/string_pool.h"

#include <functional>
#include <limits>

#include "excel/excel_error.h"

namespace vk {

namespace {

std::uint32_t HashOf(std::string_view text) {
    const std::size_t h = std::hash<std::string_view>{}(text);
    // Folds the high half into the low 32 bits, which is all a slot stores.
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

std::uint32_t TStringPool::Add(std::string_view text) {
    // Example: with 1024 slots and 512 texts, the table doubles before the 513th text is looked
    // up. An empty pool starts at 1024 slots.
    if ((Count() + 1) * 2 > Slots.size())  // keep the table at most half full
        Grow();
    const std::size_t mask = Slots.size() - 1;
    const std::uint32_t hash = HashOf(text);
    std::size_t slot = hash & mask;
    while (Slots[slot] != 0) {
        // The low half holds the index plus one, so that 0 can mean a free slot.
        const std::uint32_t index = static_cast<std::uint32_t>(Slots[slot]) - 1;
        if (static_cast<std::uint32_t>(Slots[slot] >> 32) == hash && Get(index) == text) return index;
        slot = (slot + 1) & mask;
    }
    constexpr std::size_t kMaxChars = std::numeric_limits<std::uint32_t>::max();
    // Ends holds 32-bit offsets, so all texts together stay within 2^32 - 1 bytes. The index limit
    // keeps index + 1 inside the low half of a slot.
    if (text.size() > kMaxChars - Chars.size() || Count() == std::numeric_limits<std::uint32_t>::max() - 1)
        throw EExcelError("The workbook's texts exceed 4 GB.");
    const std::uint32_t index = Count();
    Chars.insert(Chars.end(), text.begin(), text.end());
    Ends.push_back(static_cast<std::uint32_t>(Chars.size()));
    // The new text takes the free slot where the probe stopped.
    Slots[slot] = (std::uint64_t{hash} << 32) | (index + 1);
    return index;
}

std::string_view TStringPool::Get(std::uint32_t index) const {
    if (index >= Count()) throw EExcelError("String index out of range.");
    const std::uint32_t begin = Begin(index);
    return {Chars.data() + begin, Ends[index] - begin};
}

void TStringPool::Clear() {
    Chars = {};
    Ends = {};
    Slots = {};
}

std::size_t TStringPool::MemoryUsage() const {
    return Chars.capacity() + Ends.capacity() * sizeof(std::uint32_t) + Slots.capacity() * sizeof(std::uint64_t);
}

void TStringPool::Grow() {
    // Sizes stay powers of two, so hash & mask always picks a valid slot.
    const std::size_t size = Slots.empty() ? 1024 : Slots.size() * 2;
    std::vector<std::uint64_t> slots(size, 0);
    const std::size_t mask = size - 1;
    for (const std::uint64_t entry : Slots) {
        if (entry == 0) continue;
        std::size_t slot = (entry >> 32) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = entry;
    }
    Slots.swap(slots);
}

}  // namespace vk
