#pragma once
// TIntTally: how often each 32-bit integer occurred, in the order the integers first came.
// Counting a value is one probe into a flat table of value and count pairs, without a heap object
// per value: the statistics count every record's filter values this way, with up to one distinct
// value per record, so the table is kept small (eight bytes a slot) to stay in the cache.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace vk {

class TIntTally {
public:
    struct Entry {
        std::int32_t Value;
        std::int32_t Count;
    };

    // Counts `value` `count` times (count > 0).
    void Add(std::int32_t value, std::int32_t count = 1) {
        if (IsDirect(value)) {
            AddDirect(value, count);
            return;
        }
        if ((order_.size() + 1) * 2 > slots_.size()) Grow();
        Slot& slot = Find(value);
        if (slot.Count == 0) {
            slot.Value = value;
            order_.push_back(value);
        }
        slot.Count += count;
    }

    // Adds the counts of `other`; its values not counted here yet follow in its order.
    void Merge(TIntTally& other) {
        for (const Entry& entry : other.Entries()) Add(entry.Value, entry.Count);
    }

    // Every value counted so far, in the order of first occurrence.
    std::vector<Entry> Entries() {
        std::vector<Entry> entries;
        entries.reserve(order_.size());
        for (const std::int32_t value : order_) {
            entries.push_back(
                Entry{value, IsDirect(value) ? direct_[static_cast<std::size_t>(value)] : Find(value).Count});
        }
        return entries;
    }

    // Every value counted so far, in ascending order.
    std::vector<Entry> SortedEntries() {
        const auto less = [](const Entry& a, const Entry& b) { return a.Value < b.Value; };
        std::vector<Entry> hashed;
        std::size_t directCount = 0;
        for (const std::int32_t value : order_) {
            if (IsDirect(value)) {
                ++directCount;
            } else {
                hashed.push_back(Entry{value, Find(value).Count});
            }
        }
        std::sort(hashed.begin(), hashed.end(), less);
        // The hashed values lie below (negative) or above the direct ones.
        const auto firstAbove =
            std::partition_point(hashed.begin(), hashed.end(), [](const Entry& e) { return e.Value < 0; });
        std::vector<Entry> entries;
        entries.reserve(order_.size());
        entries.insert(entries.end(), hashed.begin(), firstAbove);
        const std::size_t directStart = entries.size();
        if (directCount * 16 >= static_cast<std::size_t>(kDirectLimit)) {
            // Many small values come out of the direct table in order, without sorting.
            for (std::int32_t value = 0; value < kDirectLimit; ++value) {
                const std::int32_t count = direct_[static_cast<std::size_t>(value)];
                if (count != 0) entries.push_back(Entry{value, count});
            }
        } else {
            for (const std::int32_t value : order_) {
                if (IsDirect(value)) entries.push_back(Entry{value, direct_[static_cast<std::size_t>(value)]});
            }
            std::sort(entries.begin() + static_cast<std::ptrdiff_t>(directStart), entries.end(), less);
        }
        entries.insert(entries.end(), firstAbove, hashed.end());
        return entries;
    }

    std::size_t Distinct() const { return order_.size(); }

    void Clear() {
        slots_.clear();
        order_.clear();
        direct_.reset();
    }

private:
    // Small non-negative values (record numbers, codes, five-digit ids) are counted in a table
    // indexed by the value itself. Its memory comes zeroed from the system and only the pages of
    // values that occur are ever touched.
    static constexpr std::int32_t kDirectLimit = 1 << 17;
    static bool IsDirect(std::int32_t value) { return value >= 0 && value < kDirectLimit; }
    struct FreeDeleter {
        void operator()(std::int32_t* p) const { std::free(p); }
    };

    void AddDirect(std::int32_t value, std::int32_t count) {
        if (!direct_) {
            direct_.reset(static_cast<std::int32_t*>(std::calloc(kDirectLimit, sizeof(std::int32_t))));
            if (!direct_) throw std::bad_alloc();
        }
        std::int32_t& counted = direct_[static_cast<std::size_t>(value)];
        if (counted == 0) order_.push_back(value);
        counted += count;
    }

    struct Slot {
        std::int32_t Value = 0;
        std::int32_t Count = 0;  // 0 marks a free slot
    };

    // The slot holding `value`, or the free slot where it belongs.
    Slot& Find(std::int32_t value) {
        // Fibonacci hashing: neighbouring numbers land far apart.
        const auto mixed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) * 0x9E3779B97F4A7C15ull;
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>(mixed >> 32) & mask;
        while (slots_[i].Count != 0 && slots_[i].Value != value) i = (i + 1) & mask;
        return slots_[i];
    }

    void Grow() {
        std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& entry : old) {
            if (entry.Count != 0) Find(entry.Value) = entry;
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::int32_t> order_;
    std::unique_ptr<std::int32_t[], FreeDeleter> direct_;
};

}  // namespace vk
