/*
 * Stores each filter's distinct values in fixed-capacity blocks, so their addresses never change.
 * Their order is kept as a list of pointers, and they are found through an open-addressing table
 * of positions keyed by a hash of the case-folded text. Selecting a value marks the list Dirty,
 * and the selected positions are rebuilt lazily by the next query that needs them. Sorting
 * reorders only the pointers and then reindexes the table. Values, filters and the filter list
 * each write themselves as nested versioned TVarPool blocks.
 */
#include "converter/record_filters.h"

#include <algorithm>
#include <cstdint>

#include "common/format.h"
#include "common/regional.h"
#include "common/text_utils.h"
#include "converter/collation.h"
#include "converter/converter_texts.h"
#include "storage/var_pool.h"

namespace vk {

namespace {
constexpr std::int32_t kListVersion = 1;
constexpr std::int32_t kFilterVersion = 1;
constexpr std::int32_t kValuesVersion = 1;
constexpr std::int32_t kValueVersion = 1;

template <class T>
std::string JoinItems(const std::vector<std::unique_ptr<T>>& items, const std::function<std::string(const T&)>& text) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += "; ";
        out += text(*item);
    }
    return out;
}
}  // namespace

int CompareFilterText(const std::string& a, const std::string& b) { return CompareTextLocale(a, b); }

// Text that is not a number compares as 0, so "abc" and "0" are equal here.
int CompareNumeric(const std::string& a, const std::string& b) {
    const std::int64_t x = StrToIntDef(a, 0);
    const std::int64_t y = StrToIntDef(b, 0);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// ---- TfcFilterValue

void TfcFilterValue::SetSelected(bool state) {
    // Leaving Dirty untouched when nothing changes spares a Rebuild of the selected positions.
    if (selected_ == state) return;
    selected_ = state;
    if (owner_) owner_->Dirty = true;
}

// ---- TfcFilterValues

namespace {

// Only a text with capitals or non-ASCII letters changes when folded; most values are numbers.
bool NeedsFolding(std::string_view value) {
    return std::any_of(value.begin(), value.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80; });
}

// The folded text of `value`, kept in `storage` when it differs from the value.
std::string_view Folded(const std::string& value, std::string& storage) {
    // The returned view points into either `value` or `storage`, so both must outlive it; every
    // caller keeps storage as a local for the whole lookup.
    if (!NeedsFolding(value)) return value;
    storage = LowerCase(value);
    return storage;
}

// Hashing the folded text makes "ABC" and "abc" start probing at the same slot.
std::uint64_t HashOf(std::string_view folded) { return std::hash<std::string_view>()(folded); }

bool FoldsTo(const std::string& value, std::string_view folded) {
    // Only stored values that need folding are lowered again here.
    return NeedsFolding(value) ? LowerCase(value) == folded : value == folded;
}

}  // namespace

TfcFilterValue* TfcFilterValues::Add(const std::string& value, const std::string& description, std::int32_t n) {
    // Empty values are rejected before the table is touched, so no empty text is ever stored.
    if (value.empty()) return nullptr;
    std::string storage;
    const std::string_view folded = Folded(value, storage);
    const std::uint64_t hash = HashOf(folded);
    // Keeps at most half the slots used, so FindSlot always meets a free slot. Example: an empty
    // list has no slots, and (0+1)*2 > 0 makes 16 of them; with 8 values, (8+1)*2 = 18 > 16 grows
    // the table to 32.
    if ((items_.size() + 1) * 2 > slots_.size()) ResizeSlots(items_.size() + 1);
    const std::size_t slot = FindSlot(folded, hash);
    int i = slots_[slot];
    // A free slot means the value is new. The first spelling added is kept, and later spellings
    // that differ only in letter case just add to its Count. New values start selected, so the
    // selected list is marked stale.
    if (i < 0) {
        items_.push_back(&NewValue(value, description));
        items_.back()->hash_ = hash;
        i = Count() - 1;
        slots_[slot] = i;
        Dirty = true;
    }
    TfcFilterValue& item = *items_[static_cast<std::size_t>(i)];
    item.Count += n;
    return &item;
}

TfcFilterValue& TfcFilterValues::NewValue(const std::string& value, const std::string& description) {
    // Each block holds as many values as all before it: few blocks for many values, and large
    // ones, which the allocator can back with huge pages.
    if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) AddBlock(items_.size());
    // The capacity check means emplace_back never reallocates, so the pointers in items_ stay
    // valid. Example, without Reserve: blocks of 256, 256, 512 and 1024 values are added as items_
    // reaches 0, 256, 512 and 1024.
    return blocks_.back().emplace_back(this, value, description);
}

void TfcFilterValues::AddBlock(std::size_t values) {
    constexpr std::size_t kSmallestBlock = 256;
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(values, kSmallestBlock));  // never grows beyond: the values do not move
}

int TfcFilterValues::IndexOf(const std::string& value) const {
    std::string storage;
    const std::string_view folded = Folded(value, storage);
    return Find(folded, HashOf(folded));
}

int TfcFilterValues::Find(std::string_view folded, std::uint64_t hash) const {
    // An empty table has no mask, so the lookup answers -1 before calling FindSlot.
    if (slots_.empty()) return -1;
    return slots_[FindSlot(folded, hash)];
}

std::size_t TfcFilterValues::FindSlot(std::string_view folded, std::uint64_t hash) const {
    // The mask works because ResizeSlots only makes powers of two from 16 up; probing is linear
    // and wraps around. The cheap hash comparison runs before the text comparison.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::int32_t position = slots_[slot];
        if (position < 0) return slot;
        const TfcFilterValue& item = *items_[static_cast<std::size_t>(position)];
        if (item.hash_ == hash && FoldsTo(item.Value, folded)) return slot;
    }
}

void TfcFilterValues::InsertSlot(int position) {
    const std::size_t mask = slots_.size() - 1;
    // Places a position without comparing texts, so it is used only for positions already known to
    // be distinct, when rebuilding after a resize or a reorder.
    std::size_t slot = items_[static_cast<std::size_t>(position)]->hash_ & mask;
    while (slots_[slot] >= 0) slot = (slot + 1) & mask;
    slots_[slot] = position;
}

// Room for `values` values with at most half the slots used.
void TfcFilterValues::ResizeSlots(std::size_t values) {
    // Example: 9 values need at least 18 slots, so the size doubles from 16 to 32; a size that
    // fits the current table leaves the table alone.
    std::size_t size = 16;
    while (size < values * 2) size *= 2;
    if (size <= slots_.size()) return;
    slots_.assign(size, -1);
    for (int i = 0; i < Count(); ++i) InsertSlot(i);
}

void TfcFilterValues::Reserve(int count) {
    if (count <= 0) return;
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted > items_.size()) {
        // Only the last block's spare room counts, because NewValue fills only that block.
        // Example: 100 values in a 256 block leave room for 156; Reserve(1000) needs 900 more, so
        // a block of 900 is added.
        const std::size_t room = blocks_.empty() ? 0 : blocks_.back().capacity() - blocks_.back().size();
        if (wanted - items_.size() > room) AddBlock(wanted - items_.size());
    }
    items_.reserve(wanted);
    ResizeSlots(wanted);
}

void TfcFilterValues::Rebuild() const {
    // Example: selected flags true, false, true give selectedIndexes_ {0, 2} and positions 0, -1,
    // 1.
    if (!Dirty) return;
    selectedIndexes_.clear();
    for (int i = 0; i < Count(); ++i) {
        const TfcFilterValue& item = *items_[static_cast<std::size_t>(i)];
        item.selectedPosition_ = item.Selected() ? static_cast<int>(selectedIndexes_.size()) : -1;
        if (item.Selected()) selectedIndexes_.push_back(i);
    }
    // Dirty is a plain public field, so clearing it in this const method needs const_cast; the
    // cached fields are mutable instead.
    const_cast<TfcFilterValues*>(this)->Dirty = false;
}

const std::vector<int>& TfcFilterValues::SelectedIndexes() const {
    Rebuild();
    return selectedIndexes_;
}

int TfcFilterValues::IndexOfSelected(const std::string& value) const {
    // Rebuild has to come first so selectedPosition_ is current. Example: with "Abc" stored, "abc"
    // is found by IndexOf but fails the exact comparison and gives -1.
    Rebuild();
    // Values differ ignoring letter case, so the case-sensitive match can only be this one.
    const int i = IndexOf(value);
    if (i < 0) return -1;
    const TfcFilterValue& item = *items_[static_cast<std::size_t>(i)];
    return item.Value == value ? item.selectedPosition_ : -1;
}

int TfcFilterValues::SelectedCount() const { return static_cast<int>(SelectedIndexes().size()); }

void TfcFilterValues::Select(int position, bool state) { (*this)[position].SetSelected(state); }

void TfcFilterValues::SelectValue(const std::string& value, bool state) {
    const int i = IndexOf(value);
    if (i >= 0) Select(i, state);
}

void TfcFilterValues::DeselectAll() {
    for (auto& item : items_) item->SetSelected(false);
}

void TfcFilterValues::Assign(const TfcFilterValues& other) {
    if (&other == this) return;
    // Rebuilding through Add keeps the other list's order and builds a fresh table; the flags are
    // copied afterwards because Add makes new values selected.
    Clear();
    for (const auto& item : other.items_) {
        TfcFilterValue* copy = Add(item->Value, item->Description, item->Count);
        if (copy) copy->SetSelected(item->Selected());
    }
}

void TfcFilterValues::Clear() {
    // items_ is emptied before blocks_, so no pointer into a freed block remains; with slots_
    // empty, the next Add sizes a new table.
    items_.clear();
    blocks_.clear();
    slots_.clear();
    Dirty = true;
}

void TfcFilterValues::Reindex() {
    // Keeps the table size and reuses each value's stored hash, so reordering rehashes no text.
    std::fill(slots_.begin(), slots_.end(), -1);
    for (int i = 0; i < Count(); ++i) InsertSlot(i);
    Dirty = true;
}

void TfcFilterValues::Sort(const TfcCompareFunc& compare) {
    using Plain = int (*)(const std::string&, const std::string&);
    // CompareNumeric is recognised only when the function object holds that exact plain function
    // pointer; a lambda that calls it takes the general std::sort path.
    const Plain* plain = compare.target<Plain>();
    if (plain && *plain == &CompareNumeric) {
        if (!SortNumeric()) return;  // already in order: the slots still hold
    } else {
        std::sort(items_.begin(), items_.end(),
                  [&](const auto& a, const auto& b) { return compare(a->Value, b->Value) < 0; });
    }
    Reindex();
}

bool TfcFilterValues::SortNumeric() {
    // The numbers are converted once instead of twice per comparison; the comparisons answer as
    // CompareNumeric does, so the order comes out the same.
    std::vector<std::pair<std::int64_t, TfcFilterValue*>> keyed;
    keyed.reserve(items_.size());
    for (TfcFilterValue* item : items_) keyed.emplace_back(StrToIntDef(item->Value, 0), item);
    const auto less = [](const auto& a, const auto& b) { return a.first < b.first; };
    // A list that is already in order skips both the sort and the caller's Reindex.
    if (std::is_sorted(keyed.begin(), keyed.end(), less)) return false;
    std::sort(keyed.begin(), keyed.end(), less);
    for (std::size_t i = 0; i < keyed.size(); ++i) items_[i] = keyed[i].second;
    return true;
}

void TfcFilterValues::SaveToPool(TVarPool& pool) const {
    // Writes a versioned block with the count, then one block per value holding its value,
    // description, count and selected flag; LoadFromPool reads them in the same order.
    pool.BeginBlock(kValuesVersion);
    pool.WriteInteger(Count());
    for (const auto& item : items_) {
        pool.BeginBlock(kValueVersion);
        pool.WriteString(item->Value);
        pool.WriteString(item->Description);
        pool.WriteInteger(item->Count);
        pool.WriteBoolean(item->Selected());
        pool.EndBlock();
    }
    pool.EndBlock();
}

void TfcFilterValues::LoadFromPool(TVarPool& pool) {
    pool.BeginBlock(1, INT32_MAX);
    // Values are re-added through Add, so stored spellings that differ only in letter case merge
    // with their counts summed, and empty values are dropped.
    Clear();
    const std::int32_t count = pool.ReadInteger();
    for (std::int32_t i = 0; i < count; ++i) {
        pool.BeginBlock(1, INT32_MAX);
        const std::string value = pool.ReadString();
        const std::string description = pool.ReadString();
        const std::int32_t n = pool.ReadInteger();
        const bool selected = pool.ReadBoolean();
        pool.EndBlock();
        if (TfcFilterValue* item = Add(value, description, n)) item->SetSelected(selected);
    }
    pool.EndBlock();
}

// ---- TfcCustomFilter

void TfcCustomFilter::SortValues() { Values.Sort(Compare ? Compare : TfcCompareFunc(CompareFilterText)); }

void TfcCustomFilter::Assign(const TfcCustomFilter& other) {
    // Compare is copied too, so the copy sorts like the original; Values becomes a fresh list
    // through TfcFilterValues::Assign.
    if (&other == this) return;
    Key = other.Key;
    Caption = other.Caption;
    PluralCaption = other.PluralCaption;
    Description = other.Description;
    ShowDescription = other.ShowDescription;
    DisplayFormat = other.DisplayFormat;
    Active = other.Active;
    Reserved = other.Reserved;
    Compare = other.Compare;
    Values.Assign(other.Values);
}

std::string TfcCustomFilter::GetSummary() const {
    if (!Active) return Format(fc_texts::kFilterSummaryInactive, Caption);
    return Format(fc_texts::kFilterSummaryActive, Caption, FormatNumber(Values.SelectedCount()),
                  FormatNumber(Values.Count()));
}

void TfcCustomFilter::SaveToPool(TVarPool& pool) const {
    // Compare is not part of the block, so a loaded filter keeps the comparison it already had;
    // the field order here must match LoadFromPool.
    pool.BeginBlock(kFilterVersion);
    pool.WriteString(Key);
    pool.WriteString(Caption);
    pool.WriteString(PluralCaption);
    pool.WriteString(Description);
    pool.WriteBoolean(ShowDescription);
    pool.WriteString(DisplayFormat);
    pool.WriteBoolean(Active);
    pool.WriteBoolean(Reserved);
    Values.SaveToPool(pool);
    pool.EndBlock();
}

void TfcCustomFilter::LoadFromPool(TVarPool& pool) {
    pool.BeginBlock(1, INT32_MAX);
    Key = pool.ReadString();
    Caption = pool.ReadString();
    PluralCaption = pool.ReadString();
    Description = pool.ReadString();
    ShowDescription = pool.ReadBoolean();
    DisplayFormat = pool.ReadString();
    Active = pool.ReadBoolean();
    Reserved = pool.ReadBoolean();
    Values.LoadFromPool(pool);
    pool.EndBlock();
}

// ---- TfcCustomFilters

void TfcCustomFilters::SortAllValues() {
    for (auto& filter : items_) filter->SortValues();
}

TfcCustomFilter& TfcCustomFilters::AddFilter(const std::string& key, const std::string& caption, TfcCompareFunc compare,
                                             const std::string& displayFormat, bool showDescription,
                                             const std::string& description, const std::string& pluralCaption) {
    // Active keeps its default of false; PluralCaption supplies the noun in GetStatistics.
    auto filter = std::make_unique<TfcCustomFilter>();
    filter->Key = key;
    filter->Caption = caption;
    filter->Compare = compare ? std::move(compare) : TfcCompareFunc(CompareFilterText);
    filter->DisplayFormat = displayFormat;
    filter->ShowDescription = showDescription;
    filter->Description = description;
    filter->PluralCaption = pluralCaption;
    items_.push_back(std::move(filter));
    return *items_.back();
}

int TfcCustomFilters::IndexOfKey(const std::string& key) const {
    for (int i = 0; i < Count(); ++i) {
        if (SameText(Items(i).Key, key)) return i;
    }
    return -1;
}

void TfcCustomFilters::ClearValues() {
    // Only the values are removed; the filters and their settings stay.
    for (auto& filter : items_) filter->Values.Clear();
}

bool TfcCustomFilters::AnyActive() const {
    return std::any_of(items_.begin(), items_.end(), [](const auto& f) { return f->Active; });
}

void TfcCustomFilters::Assign(const TfcCustomFilters& other) {
    if (&other == this) return;
    // Each filter is a new object filled by TfcCustomFilter::Assign, so no filter or value is
    // shared with `other`.
    items_.clear();
    for (const auto& filter : other.items_) {
        auto copy = std::make_unique<TfcCustomFilter>();
        copy->Assign(*filter);
        items_.push_back(std::move(copy));
    }
}

std::string TfcCustomFilters::GetSummary() const {
    return JoinItems<TfcCustomFilter>(items_, [](const TfcCustomFilter& f) { return f.GetSummary(); });
}

std::string TfcCustomFilters::GetStatistics() const {
    return JoinItems<TfcCustomFilter>(items_, [](const TfcCustomFilter& f) {
        return CountText(f.Values.Count(), f.Caption, f.PluralCaption, false, true);
    });
}

void TfcCustomFilters::SaveToPool(TVarPool& pool) const {
    pool.BeginBlock(kListVersion);
    pool.WriteInteger(Count());
    // Each filter writes its own block, with its values, nested inside the list block.
    for (const auto& filter : items_) filter->SaveToPool(pool);
    pool.EndBlock();
}

void TfcCustomFilters::LoadFromPool(TVarPool& pool) {
    pool.BeginBlock(1, INT32_MAX);
    items_.clear();
    const std::int32_t count = pool.ReadInteger();
    for (std::int32_t i = 0; i < count; ++i) {
        // New filters start with CompareFilterText, because Compare is not saved.
        auto filter = std::make_unique<TfcCustomFilter>();
        filter->LoadFromPool(pool);
        items_.push_back(std::move(filter));
    }
    pool.EndBlock();
}

}  // namespace vk
