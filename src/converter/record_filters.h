#pragma once
// Record filters: each restricts the export to records whose value of one criterion lies in a
// chosen set. The values are collected from the sources while the statistics are computed,
// each with the number of records carrying it; all active filters must accept a record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/exception.h"

namespace vk {

class TVarPool;
class TfcFilterValues;

// Ordering of two filter values: < 0, 0, > 0.
using TfcCompareFunc = std::function<int(const std::string&, const std::string&)>;

// The default ordering: CompareTextLocale (locale-aware, case-sensitive).
int CompareFilterText(const std::string& a, const std::string& b);
// Both texts as integers (0 for invalid text), ordered by their difference.
int CompareNumeric(const std::string& a, const std::string& b);

class TfcFilterValue {
public:
    TfcFilterValue(TfcFilterValues* owner, std::string value, std::string description)
        : Value(std::move(value)), Description(std::move(description)), owner_(owner) {}

    bool Selected() const { return selected_; }
    void SetSelected(bool state);  // marks the owner Dirty

    std::string Value;
    std::string Description;
    std::int32_t Count = 0;

private:
    friend class TfcFilterValues;
    TfcFilterValues* owner_;
    bool selected_ = true;
    std::uint64_t hash_ = 0;  // of the value ignoring letter case
    mutable int selectedPosition_ = -1;  // among the selected values, -1 when not selected
};

class TfcFilterValues {
public:
    TfcFilterValues() = default;
    TfcFilterValues(const TfcFilterValues&) = delete;
    TfcFilterValues& operator=(const TfcFilterValues&) = delete;

    // An empty value adds nothing (nullptr). Otherwise the value, looked up ignoring letter case,
    // or a new selected one with Count 0, gets its Count raised by n.
    TfcFilterValue* Add(const std::string& value, const std::string& description, std::int32_t n);
    int IndexOf(const std::string& value) const;  // ignoring letter case, -1 if none
    void Reserve(int count);  // room for `count` values
    // Position among the selected values of the one equal to `value` (case-sensitive), -1 if none.
    int IndexOfSelected(const std::string& value) const;
    int SelectedCount() const;
    const std::vector<int>& SelectedIndexes() const;  // positions of the selected values
    void Select(int position, bool state);
    void SelectValue(const std::string& value, bool state);  // unknown values: nothing
    void DeselectAll();
    void Assign(const TfcFilterValues& other);
    void Clear();
    void Sort(const TfcCompareFunc& compare);

    int Count() const { return static_cast<int>(items_.size()); }
    TfcFilterValue& operator[](int i) { return *items_.at(static_cast<std::size_t>(i)); }
    const TfcFilterValue& operator[](int i) const { return *items_.at(static_cast<std::size_t>(i)); }

    // Value list block of the configuration file.
    void SaveToPool(TVarPool& pool) const;
    void LoadFromPool(TVarPool& pool);

    bool Dirty = true;

private:
    void Rebuild() const;
    void Reindex();
    bool SortNumeric();  // Sort with CompareNumeric; false when the values were in order already
    // The position of the value whose folded text is `folded`, -1 if none.
    int Find(std::string_view folded, std::uint64_t hash) const;
    // The slot holding that value, or the free slot where it belongs (slots_ must not be empty).
    std::size_t FindSlot(std::string_view folded, std::uint64_t hash) const;
    void InsertSlot(int position);
    void ResizeSlots(std::size_t values);

    TfcFilterValue& NewValue(const std::string& value, const std::string& description);
    void AddBlock(std::size_t values);  // a new last block with room for `values` values

    // The values live in blocks (one allocation for many values, addresses that stay); items_
    // gives their order.
    std::vector<std::vector<TfcFilterValue>> blocks_;
    std::vector<TfcFilterValue*> items_;
    // Positions by folded value, open addressing (-1 marks a free slot): adding a value allocates
    // nothing beyond the value itself, and a sort renumbers without allocating. Statistics of a
    // large delivery fill tens of thousands of values.
    std::vector<std::int32_t> slots_;
    mutable std::vector<int> selectedIndexes_;
};

class TfcCustomFilter {
public:
    TfcCustomFilter() = default;
    virtual ~TfcCustomFilter() = default;
    TfcCustomFilter(const TfcCustomFilter&) = delete;
    TfcCustomFilter& operator=(const TfcCustomFilter&) = delete;

    // Sorts Values with Compare.
    virtual void SortValues();
    void Assign(const TfcCustomFilter& other);  // every field and a copy of the values

    // "%s (%s von %s ausgewählt)" (counts with thousands separators) when active, else "%s (ungefiltert)".
    std::string GetSummary() const;

    // Filter block of the configuration file.
    void SaveToPool(TVarPool& pool) const;
    void LoadFromPool(TVarPool& pool);

    std::string Key;
    std::string Caption;
    std::string PluralCaption;
    std::string Description;
    bool ShowDescription = false;
    std::string DisplayFormat;
    bool Active = false;
    bool Reserved = false;
    TfcFilterValues Values;
    TfcCompareFunc Compare = CompareFilterText;
};

class TfcCustomFilters {
public:
    TfcCustomFilters() = default;
    virtual ~TfcCustomFilters() = default;
    TfcCustomFilters(const TfcCustomFilters&) = delete;
    TfcCustomFilters& operator=(const TfcCustomFilters&) = delete;

    // Every filter's SortValues.
    virtual void SortAllValues();

    // Appends an inactive filter; a missing comparison means CompareFilterText.
    TfcCustomFilter& AddFilter(const std::string& key, const std::string& caption, TfcCompareFunc compare,
                               const std::string& displayFormat, bool showDescription, const std::string& description,
                               const std::string& pluralCaption);
    int Count() const { return static_cast<int>(items_.size()); }
    TfcCustomFilter& Items(int i) { return *items_.at(static_cast<std::size_t>(i)); }
    const TfcCustomFilter& Items(int i) const { return *items_.at(static_cast<std::size_t>(i)); }
    TfcCustomFilter& operator[](int i) { return Items(i); }
    const TfcCustomFilter& operator[](int i) const { return Items(i); }
    int IndexOfKey(const std::string& key) const;  // ignoring letter case
    void ClearValues();
    bool AnyActive() const;
    void Clear() { items_.clear(); }
    void Assign(const TfcCustomFilters& other);  // deep copy
    std::string GetSummary() const;  // the filters' summaries joined by "; "
    std::string GetStatistics() const;  // per filter the count of values with its noun, "; "-joined

    // Filter list block of the configuration file.
    void SaveToPool(TVarPool& pool) const;
    void LoadFromPool(TVarPool& pool);

private:
    std::vector<std::unique_ptr<TfcCustomFilter>> items_;
};

}  // namespace vk
