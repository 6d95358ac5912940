#pragma once
// Integer lists: TIntList (value, tag, optional text and object per entry; value range,
// duplicates mode, sorting by value or text) and TOVIntList (plain values).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EIntListError, Exception);
VK_DECLARE_ERROR(EDuplicates, EIntListError);

enum class TDuplicates { Ignore, Accept, Error };

class TIntList {
public:
    enum class TSortMode { Value, Text };
    // Text order: negative, zero or positive like strcmp.
    using TCompare = std::function<int(const std::string&, const std::string&)>;

    TIntList();

    int Count() const { return static_cast<int>(entries_.size()); }
    // Appends (tag -1) or, when sorted, inserts at the entry's place. Duplicates (by value):
    // Ignore returns the existing entry's position, Error raises EDuplicates.
    int Add(std::int32_t value, void* object = nullptr);
    int AddText(std::int32_t value, const std::string& text, void* object = nullptr);
    // Not for sorted lists.
    void Insert(int index, std::int32_t value, void* object = nullptr);
    void Delete(int index);
    void Clear() { entries_.clear(); }
    void Exchange(int index1, int index2);  // not for sorted lists

    std::int32_t Items(int index) const;
    void SetItem(int index, std::int32_t value);  // not for sorted lists
    std::int32_t Tags(int index) const;
    void SetTag(int index, std::int32_t tag);
    const std::string& Texts(int index) const;
    void SetText(int index, const std::string& text);  // in a list sorted by text: moves the entry
    void* Objects(int index) const;
    void SetObject(int index, void* object);

    int IndexOf(std::int32_t value) const;  // -1 when absent
    int IndexOfObject(const void* object) const;
    int IndexOfText(const std::string& text) const;  // exact comparison

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);  // sorts when switched on
    TSortMode SortMode() const { return sortMode_; }
    void SetSortMode(TSortMode mode);
    // Text comparison; default a locale-aware comparison ignoring letter case.
    void SetCompare(TCompare compare);
    void Sort();  // sorts once in the current sort mode, without switching Sorted on

    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    std::int32_t MinValue() const { return minValue_; }
    std::int32_t MaxValue() const { return maxValue_; }
    void SetMinValue(std::int32_t value);
    void SetMaxValue(std::int32_t value);

private:
    struct TEntry {
        std::int32_t value;
        std::int32_t tag;
        std::string text;
        void* object;
    };
    int Store(TEntry entry);
    int InsertPosition(const TEntry& entry) const;
    bool Less(const TEntry& a, const TEntry& b) const;
    void CheckIndex(int index) const;
    void CheckRange(std::int32_t value) const;
    void CheckUnsorted() const;

    std::vector<TEntry> entries_;
    std::int32_t minValue_;
    std::int32_t maxValue_;
    TDuplicates duplicates_ = TDuplicates::Accept;
    bool sorted_ = false;
    TSortMode sortMode_ = TSortMode::Value;
    TCompare compare_;
};

class TOVIntList {
public:
    int Count() const { return static_cast<int>(values_.size()); }
    // Appends, or inserts at its place when sorted. A present value: Ignore adds nothing and
    // returns the present entry's position; Error raises EDuplicates.
    int Add(std::int32_t value);
    void Delete(int index);
    void Clear() { values_.clear(); }
    std::int32_t Items(int index) const;
    std::int32_t operator[](int index) const { return Items(index); }
    // Binary search when sorted, linear otherwise; -1 when absent.
    int IndexOf(std::int32_t value) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }

private:
    void CheckIndex(int index) const;

    std::vector<std::int32_t> values_;
    TDuplicates duplicates_ = TDuplicates::Accept;
    bool sorted_ = false;
};

}  // namespace vk
