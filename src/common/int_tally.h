#pragma once
// TIntTally: how often each integer occurred, in the order the integers first came. Counting a
// value is one probe into a flat table, without a heap object per value: the statistics count
// every record's filter values this way, with up to one distinct value per record.
#include <cstdint>
#include <vector>

namespace vk {

class TIntTally {
public:
    struct Entry {
        std::int64_t Value;
        std::int32_t Count;
    };

    void Add(std::int64_t value) {
        if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
        std::size_t slot = SlotOf(value);
        for (;;) {
            const std::int32_t at = slots_[slot];
            if (at < 0) break;
            if (entries_[static_cast<std::size_t>(at)].Value == value) {
                entries_[static_cast<std::size_t>(at)].Count += 1;
                return;
            }
            slot = (slot + 1) & (slots_.size() - 1);
        }
        slots_[slot] = static_cast<std::int32_t>(entries_.size());
        entries_.push_back({value, 1});
    }

    // Every value counted so far, in the order of first occurrence.
    const std::vector<Entry>& Entries() const { return entries_; }

    void Clear() {
        entries_.clear();
        slots_.clear();
    }

private:
    std::size_t SlotOf(std::int64_t value) const {
        // Fibonacci hashing: neighbouring numbers land far apart.
        const auto mixed = static_cast<std::uint64_t>(value) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> 32) & (slots_.size() - 1);
    }

    void Grow() {
        slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, -1);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t slot = SlotOf(entries_[i].Value);
            while (slots_[slot] >= 0) slot = (slot + 1) & (slots_.size() - 1);
            slots_[slot] = static_cast<std::int32_t>(i);
        }
    }

    std::vector<Entry> entries_;
    std::vector<std::int32_t> slots_;  // index into entries_, -1 for a free slot
};

}  // namespace vk
