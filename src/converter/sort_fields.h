#pragma once
// The sort order of a run: sort criteria in priority order, each a caption with the criterion's
// number (the number tells the loader which key part to build, the caption is what users see).
#include <string>
#include <vector>

namespace vk {

class TVarPool;

struct TfcSortField {
    std::string Caption;
    int Number = 0;
    bool operator==(const TfcSortField&) const = default;
};

class TfcSortFields {
public:
    void Add(const std::string& caption, int number) { items_.push_back({caption, number}); }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    const TfcSortField& operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }
    int IndexOfNumber(int number) const;  // -1 if none
    // Moves entry `from` to position `to`, shifting the entries between.
    void Move(int from, int to);
    void Exchange(int i, int j);
    bool operator==(const TfcSortFields&) const = default;

    // Sort list block of the configuration file: count, then one "%s=%d" text per criterion.
    void SaveToPool(TVarPool& pool) const;
    // Reads the sort list block; each text splits at its first "=", a number that cannot be read
    // counts as 1.
    void LoadFromPool(TVarPool& pool);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TfcSortField> items_;
};

}  // namespace vk
