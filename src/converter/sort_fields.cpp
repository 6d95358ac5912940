/*
 * Keeps the ordered list of sort criteria and stores it in the configuration pool as one versioned
 * block. The block holds a count, then one "caption=number" text per entry, which LoadFromPool
 * splits back at the first "=". Move and Exchange reorder entries in place.
 */
#include "converter/sort_fields.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/format.h"
#include "common/regional.h"
#include "storage/var_pool.h"

namespace vk {

namespace {
constexpr std::int32_t kSortListVersion = 1;
}

int TfcSortFields::IndexOfNumber(int number) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<std::size_t>(i)].Number == number) return i;
    }
    return -1;
}

void TfcSortFields::Move(int from, int to) {
    if (from < 0 || to < 0 || from >= Count() || to >= Count() || from == to) return;
    const auto first = items_.begin();
    if (from < to) {
        // Rotating [from, to] left by one puts entry `from` at `to`: moving 1 to 3 in A B C D E
        // gives A C D B E.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        // Rotating [to, from] right by one: moving 3 to 1 in A B C D E gives A D B C E.
        std::rotate(first + to, first + from, first + from + 1);
    }
}

void TfcSortFields::Exchange(int i, int j) {
    std::swap(items_.at(static_cast<std::size_t>(i)), items_.at(static_cast<std::size_t>(j)));
}

void TfcSortFields::SaveToPool(TVarPool& pool) const {
    pool.BeginBlock(kSortListVersion);
    pool.WriteInteger(Count());
    for (const TfcSortField& field : items_) pool.WriteString(Format("%s=%d", field.Caption, field.Number));
    pool.EndBlock();
}

void TfcSortFields::LoadFromPool(TVarPool& pool) {
    pool.BeginBlock(1, INT32_MAX);
    // The old entries go only after the block header has been read.
    items_.clear();
    const std::int32_t count = pool.ReadInteger();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string text = pool.ReadString();
        const std::size_t eq = text.find('=');
        const std::string caption = text.substr(0, eq);
        const std::string number = eq == std::string::npos ? std::string() : text.substr(eq + 1);
        std::int64_t value = 1;
        // A missing "=", a text TryStrToInt rejects or a value outside int range all give 1, so
        // "Name" and "Name=x" both load as Name with number 1.
        if (!TryStrToInt(number, value) || value < INT32_MIN || value > INT32_MAX) value = 1;
        Add(caption, static_cast<int>(value));
    }
    pool.EndBlock();
}

}  // namespace vk
