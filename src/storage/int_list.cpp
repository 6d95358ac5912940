/*
 * Keeps lists of 32-bit integers: TIntList stores a value, tag, text and untyped object pointer
 * for each entry, and TOVIntList stores plain values. Every TIntList addition goes through Store,
 * which enforces the value range and the duplicates mode before it places the entry. While sorted_
 * is on, entries stay ordered by Less, either by value or by text through compare_, and operations
 * that could break that order are refused. Texts are compared by default through Folded and
 * Lowered, which fold case and Latin-1 accents.
 */
#include "storage/int_list.h"

#include <algorithm>
#include <limits>

#include "common/format.h"
#include "common/utf8.h"
#include "storage/storage_texts.h"

namespace vk {

using namespace storage_texts;

namespace {

// The primary form of a character for comparing texts the way a German user expects: letters
// without case and accents ("Ä" like "a", "ß" like "ss").
void AppendFolded(std::string& out, char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') {
        out.push_back(static_cast<char>(cp - 'A' + 'a'));
        return;
    }
    if (cp >= 0xC0 && cp <= 0xFF) {
        // Latin-1 letters from U+00C0; upper and lower case share their folded form.
        static const char* const folded[64] = {
            "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",  "i",
            "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", "th", "ss",
            "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",  "i",
            "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", "th", "y"};
        // The index is cp - 0xC0; a null entry falls through to the checks below, and the
        // character is then kept.
        if (const char* f = folded[cp - 0xC0]) {
            out += f;
            return;
        }
    }
    switch (cp) {
    case 0x0160:
    case 0x0161:
        out += "s";
        return;  // Š š
    case 0x017D:
    case 0x017E:
        out += "z";
        return;  // Ž ž
    case 0x0152:
    case 0x0153:
        out += "oe";
        return;  // Œ œ
    case 0x0178:
        out += "y";
        return;  // Ÿ
    default:
        break;
    }
    // Undecodable input becomes '?'; every other code point is re-encoded unchanged.
    if (cp == utf8::kInvalid) {
        out.push_back('?');
    } else {
        utf8::Append(out, cp);
    }
}

// Decodes UTF-8 one code point at a time, advancing by the length Decode reports, and appends each
// folded form, so one character can become two letters.
std::string Folded(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp;
        pos += utf8::Decode(text, pos, cp);
        AppendFolded(out, cp);
    }
    return out;
}

// The text in lower case, character by character (Latin-1 letters included).
std::u32string Lowered(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp;
        pos += utf8::Decode(text, pos, cp);
        // Adds 0x20, the gap between Latin-1 capital and small forms, to ASCII capitals and to
        // U+00C0 through U+00DE except U+00D7.
        if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) {
            cp += 0x20;
        }
        out.push_back(cp);
    }
    return out;
}

// Ignores letter case; accents decide only between otherwise equal texts.
int CompareTextIgnoringCase(const std::string& a, const std::string& b) {
    // Example: "Äpfel" and "apfel" both fold to "apfel"; the lowered tie-break then compares
    // U+00E4 with 'a', so "apfel" sorts first. The result is clamped to -1, 0 or 1.
    int result = Folded(a).compare(Folded(b));
    if (result == 0) {
        result = Lowered(a).compare(Lowered(b));
    }
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace

// ---- TIntList --------------------------------------------------------------------------------

TIntList::TIntList()
    : minValue_(std::numeric_limits<std::int32_t>::min()),
      maxValue_(std::numeric_limits<std::int32_t>::max()),
      compare_(CompareTextIgnoringCase) {}

void TIntList::CheckIndex(int index) const {
    // Valid indexes run from 0 to Count - 1, and the message reports Count.
    if (index < 0 || index >= Count()) {
        throw EIntListError(Format(kIndexBeyondMax, Count()));
    }
}

void TIntList::CheckRange(std::int32_t value) const {
    if (value < minValue_ || value > maxValue_) {
        throw EIntListError(Format(kOutOfRange, minValue_, maxValue_));
    }
}

void TIntList::CheckUnsorted() const {
    if (sorted_) {
        throw EIntListError(kSortedList);
    }
}

bool TIntList::Less(const TEntry& a, const TEntry& b) const {
    // Value mode ignores compare_ and text mode uses only compare_, so values never break ties
    // between equal texts.
    if (sortMode_ == TSortMode::Value) {
        return a.value < b.value;
    }
    if (!compare_) {
        throw EIntListError(kListError);
    }
    return compare_(a.text, b.text) < 0;
}

int TIntList::InsertPosition(const TEntry& entry) const {
    // After equal entries, so that entries with the same key keep the order of adding.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), entry,
                               [this](const TEntry& a, const TEntry& b) { return Less(a, b); });
    return static_cast<int>(it - entries_.begin());
}

int TIntList::Store(TEntry entry) {
    // The range check comes first, so an out-of-range value raises even when the list ignores
    // duplicates.
    CheckRange(entry.value);
    if (duplicates_ != TDuplicates::Accept) {
        // Duplicates are judged by value alone, even in a list sorted by text, so entries with the
        // same text are allowed.
        const int present = IndexOf(entry.value);
        if (present >= 0) {
            if (duplicates_ == TDuplicates::Ignore) {
                return present;
            }
            throw EDuplicates(kDuplicates);
        }
    }
    // Example: sorted values 1, 3, 3, 5 and a new 3 give position 3, after both existing 3s; an
    // unsorted list appends at Count.
    const int position = sorted_ ? InsertPosition(entry) : Count();
    entries_.insert(entries_.begin() + position, std::move(entry));
    return position;
}

// New entries start with tag -1, and Add gives them an empty text.
int TIntList::Add(std::int32_t value, void* object) { return Store(TEntry{value, -1, {}, object}); }

int TIntList::AddText(std::int32_t value, const std::string& text, void* object) {
    return Store(TEntry{value, -1, text, object});
}

void TIntList::Insert(int index, std::int32_t value, void* object) {
    CheckUnsorted();
    // The index may equal Count, which appends; unlike Add, nothing is returned, so an ignored
    // duplicate goes unreported.
    if (index < 0 || index > Count()) {
        throw EIntListError(Format(kIndexBeyondMax, Count()));
    }
    CheckRange(value);
    if (duplicates_ != TDuplicates::Accept && IndexOf(value) >= 0) {
        if (duplicates_ == TDuplicates::Ignore) {
            return;
        }
        throw EDuplicates(kDuplicates);
    }
    entries_.insert(entries_.begin() + index, TEntry{value, -1, {}, object});
}

void TIntList::Delete(int index) {
    // Deletion is allowed on sorted lists because removing an entry keeps the rest in order.
    CheckIndex(index);
    entries_.erase(entries_.begin() + index);
}

void TIntList::Exchange(int index1, int index2) {
    // Swapping would break a sorted order, so sorted lists refuse it.
    CheckUnsorted();
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(entries_[static_cast<std::size_t>(index1)], entries_[static_cast<std::size_t>(index2)]);
}

std::int32_t TIntList::Items(int index) const {
    CheckIndex(index);
    return entries_[static_cast<std::size_t>(index)].value;
}

void TIntList::SetItem(int index, std::int32_t value) {
    CheckIndex(index);
    // A new value could misplace the entry in a sorted list, so only unsorted lists allow the
    // change; tags and objects never affect the order.
    CheckUnsorted();
    CheckRange(value);
    entries_[static_cast<std::size_t>(index)].value = value;
}

std::int32_t TIntList::Tags(int index) const {
    CheckIndex(index);
    return entries_[static_cast<std::size_t>(index)].tag;
}

void TIntList::SetTag(int index, std::int32_t tag) {
    CheckIndex(index);
    entries_[static_cast<std::size_t>(index)].tag = tag;
}

const std::string& TIntList::Texts(int index) const {
    CheckIndex(index);
    return entries_[static_cast<std::size_t>(index)].text;
}

void TIntList::SetText(int index, const std::string& text) {
    CheckIndex(index);
    auto& entry = entries_[static_cast<std::size_t>(index)];
    entry.text = text;
    // Only a list sorted by text is reordered: the entry is taken out and reinserted where
    // InsertPosition places it among the rest, so the index passed in may no longer address it.
    if (sorted_ && sortMode_ == TSortMode::Text) {
        TEntry moved = std::move(entry);
        entries_.erase(entries_.begin() + index);
        entries_.insert(entries_.begin() + InsertPosition(moved), std::move(moved));
    }
}

void* TIntList::Objects(int index) const {
    CheckIndex(index);
    return entries_[static_cast<std::size_t>(index)].object;
}

void TIntList::SetObject(int index, void* object) {
    CheckIndex(index);
    entries_[static_cast<std::size_t>(index)].object = object;
}

int TIntList::IndexOf(std::int32_t value) const {
    // Binary search is used only when the list is sorted by value; lower_bound returns the first
    // of several equal values, matching the linear scan's first hit.
    if (sorted_ && sortMode_ == TSortMode::Value) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), value,
                                   [](const TEntry& e, std::int32_t v) { return e.value < v; });
        return it != entries_.end() && it->value == value ? static_cast<int>(it - entries_.begin()) : -1;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].value == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TIntList::IndexOfObject(const void* object) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].object == object) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TIntList::IndexOfText(const std::string& text) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].text == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TIntList::Sort() {
    // stable_sort keeps the relative order of entries with equal keys, the same rule
    // InsertPosition follows.
    std::stable_sort(entries_.begin(), entries_.end(), [this](const TEntry& a, const TEntry& b) { return Less(a, b); });
}

void TIntList::SetSorted(bool sorted) {
    // Switching on sorts once; switching off leaves the entries in their current order.
    if (sorted && !sorted_) {
        Sort();
    }
    sorted_ = sorted;
}

void TIntList::SetSortMode(TSortMode mode) {
    sortMode_ = mode;
    if (sorted_) {
        Sort();
    }
}

void TIntList::SetCompare(TCompare compare) {
    // An empty function restores the default comparison, so compare_ stays callable; only a list
    // sorted by text needs re-sorting.
    compare_ = compare ? std::move(compare) : TCompare(CompareTextIgnoringCase);
    if (sorted_ && sortMode_ == TSortMode::Text) {
        Sort();
    }
}

void TIntList::SetMinValue(std::int32_t value) {
    // The bounds guard only later additions and changes; entries already stored are not rechecked.
    if (value > maxValue_) {
        throw EIntListError(kMinAboveMax);
    }
    minValue_ = value;
}

void TIntList::SetMaxValue(std::int32_t value) {
    if (value < minValue_) {
        throw EIntListError(kMaxBelowMin);
    }
    maxValue_ = value;
}

// ---- TOVIntList ------------------------------------------------------------------------------

void TOVIntList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw EIntListError(Format(kIndexBeyondMax, Count()));
    }
}

int TOVIntList::Add(std::int32_t value) {
    // Unlike TIntList, no value range applies here; duplicates are found through IndexOf, which
    // uses binary search when sorted.
    if (duplicates_ != TDuplicates::Accept) {
        const int present = IndexOf(value);
        if (present >= 0) {
            if (duplicates_ == TDuplicates::Ignore) {
                return present;
            }
            throw EDuplicates(Format(kDuplicateValue, value));
        }
    }
    if (!sorted_) {
        values_.push_back(value);
        return Count() - 1;
    }
    // upper_bound inserts after equal values; for example, 2, 4, 4 and a new 4 give position 3.
    auto it = std::upper_bound(values_.begin(), values_.end(), value);
    return static_cast<int>(values_.insert(it, value) - values_.begin());
}

void TOVIntList::Delete(int index) {
    CheckIndex(index);
    values_.erase(values_.begin() + index);
}

std::int32_t TOVIntList::Items(int index) const {
    CheckIndex(index);
    return values_[static_cast<std::size_t>(index)];
}

int TOVIntList::IndexOf(std::int32_t value) const {
    if (sorted_) {
        auto it = std::lower_bound(values_.begin(), values_.end(), value);
        return it != values_.end() && *it == value ? static_cast<int>(it - values_.begin()) : -1;
    }
    auto it = std::find(values_.begin(), values_.end(), value);
    return it != values_.end() ? static_cast<int>(it - values_.begin()) : -1;
}

void TOVIntList::SetSorted(bool sorted) {
    if (sorted && !sorted_) {
        // Equal integers cannot be told apart, so an unstable sort is enough.
        std::sort(values_.begin(), values_.end());
    }
    sorted_ = sorted;
}

}  // namespace vk
