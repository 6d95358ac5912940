#pragma once
// TIntTally: how often each integer occurred, in the order the integers first came. Counting a
// value is one probe into a flat table holding value and count together, without a heap object
// per value: the statistics count every record's filter values this way, with up to one distinct
// value per record.
#include <algorithm>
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
        if ((distinct_ + 1) * 2 > slots_.size()) Grow();
        Slot* slot = &slots_[SlotOf(value)];
        while (slot->Order >= 0 && slot->Value != value) slot = Next(slot);
        if (slot->Order < 0) *slot = Slot{value, 0, static_cast<std::int32_t>(distinct_++)};
        slot->Count += 1;
    }

    // Every value counted so far, in the order of first occurrence.
    std::vector<Entry> Entries() const {
        std::vector<Entry> entries(distinct_);
        for (const Slot& slot : slots_) {
            if (slot.Order >= 0) entries[static_cast<std::size_t>(slot.Order)] = Entry{slot.Value, slot.Count};
        }
        return entries;
    }

    std::size_t Distinct() const { return distinct_; }

    void Clear() {
        slots_.clear();
        distinct_ = 0;
    }

private:
    struct Slot {
        std::int64_t Value = 0;
        std::int32_t Count = 0;
        std::int32_t Order = -1;  // position in first-occurrence order, -1 for a free slot
    };

    std::size_t SlotOf(std::int64_t value) const {
        // Fibonacci hashing: neighbouring numbers land far apart.
        const auto mixed = static_cast<std::uint64_t>(value) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> 32) & (slots_.size() - 1);
    }

    Slot* Next(Slot* slot) { return slot + 1 == slots_.data() + slots_.size() ? slots_.data() : slot + 1; }

    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        for (const Slot& entry : old) {
            if (entry.Order < 0) continue;
            Slot* slot = &slots_[SlotOf(entry.Value)];
            while (slot->Order >= 0) slot = Next(slot);
            *slot = entry;
        }
    }

    std::vector<Slot> slots_;
    std::size_t distinct_ = 0;
};

}  // namespace vk
