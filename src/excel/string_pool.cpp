#include "excel/string_pool.h"

#include <functional>
#include <limits>

#include "excel/excel_error.h"

namespace vk {

namespace {

std::size_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

std::uint32_t TStringPool::Add(std::string_view text) {
    if ((Count() + 1) * 2 > Slots.size())  // keep the table at most half full
        Grow();
    const std::size_t mask = Slots.size() - 1;
    std::size_t slot = HashOf(text) & mask;
    while (Slots[slot] != 0) {
        if (Get(Slots[slot] - 1) == text)
            return Slots[slot] - 1;
        slot = (slot + 1) & mask;
    }
    constexpr std::size_t kMaxChars = std::numeric_limits<std::uint32_t>::max();
    if (text.size() > kMaxChars - Chars.size() || Count() == std::numeric_limits<std::uint32_t>::max() - 1)
        throw EExcelError("The workbook's texts exceed 4 GB.");
    const std::uint32_t index = Count();
    Chars.insert(Chars.end(), text.begin(), text.end());
    Ends.push_back(static_cast<std::uint32_t>(Chars.size()));
    Slots[slot] = index + 1;
    return index;
}

std::string_view TStringPool::Get(std::uint32_t index) const {
    if (index >= Count())
        throw EExcelError("String index out of range.");
    const std::uint32_t begin = Begin(index);
    return {Chars.data() + begin, Ends[index] - begin};
}

void TStringPool::Clear() {
    Chars = {};
    Ends = {};
    Slots = {};
}

std::size_t TStringPool::MemoryUsage() const {
    return Chars.capacity() + Ends.capacity() * sizeof(std::uint32_t) +
           Slots.capacity() * sizeof(std::uint32_t);
}

void TStringPool::Grow() {
    const std::size_t size = Slots.empty() ? 1024 : Slots.size() * 2;
    std::vector<std::uint32_t> slots(size, 0);
    const std::size_t mask = size - 1;
    for (std::uint32_t index = 0; index < Count(); ++index) {
        std::size_t slot = HashOf(Get(index)) & mask;
        while (slots[slot] != 0)
            slot = (slot + 1) & mask;
        slots[slot] = index + 1;
    }
    Slots.swap(slots);
}

}  // namespace vk
