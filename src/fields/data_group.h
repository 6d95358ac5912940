#pragma once
// The display tree of field groups.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vk {

class TVarPool;
class TDataFieldDef;

// Whether a requested group number matches a candidate number: equal; or, with `matchSiblings`,
// both >= 10000 with the same number div 10000; or the candidate >= 10000 and the request equals
// candidate div 10000 (a parent number matches all its child numbers).
bool GroupMatches(std::int32_t requested, std::int32_t candidate, bool matchSiblings);

class TDataGroup {
public:
    TDataGroup() = default;
    TDataGroup(std::int32_t id, const std::string& caption) : ID(id), Caption(caption) {}
    static std::unique_ptr<TDataGroup> CreateFromPool(TVarPool& pool);
    TDataGroup(const TDataGroup&) = delete;
    TDataGroup& operator=(const TDataGroup&) = delete;

    // Copies ID, Caption and a deep copy of the sub-groups (not Fields, not the flag).
    void Assign(const TDataGroup& source);
    // Takes ownership of `child`, sets its Parent, appends it; returns the number of sub-groups.
    int AddSubGroup(std::unique_ptr<TDataGroup> child);
    // Pre-order depth-first search by the group-matching rule; nullptr when nothing matches.
    TDataGroup* Find(std::int32_t id);
    // Captions from the top-level ancestor down to this group, joined by ".".
    std::string FullName() const;
    // Frees the sub-groups; ID -1, Caption empty, flag false.
    void Clear();
    void SetMatchSiblingGroups(bool flag);  // this group and all below

    int SubGroupCount() const { return static_cast<int>(SubGroups.size()); }
    TDataGroup* SubGroup(int i) const { return SubGroups.at(static_cast<std::size_t>(i)).get(); }

    void LoadFromPool(TVarPool& pool);
    void SaveToPool(TVarPool& pool) const;

    TDataGroup* Parent = nullptr;  // not owned
    std::int32_t ID = 0;
    std::string Caption;
    std::vector<std::unique_ptr<TDataGroup>> SubGroups;
    std::vector<TDataFieldDef*> Fields;  // linked definitions, not owned
    bool MatchSiblingGroups = false;

private:
    void LoadFromPool(TVarPool& pool, int depth);
};

class TDataGroups {
public:
    TDataGroups() = default;
    TDataGroups(const TDataGroups&) = delete;
    TDataGroups& operator=(const TDataGroups&) = delete;

    int Add(std::unique_ptr<TDataGroup> group);  // returns the count
    void Assign(const TDataGroups& source);
    void Clear();
    TDataGroup* Find(std::int32_t id);  // the first top-level group whose Find succeeds
    TDataGroup* Items(int i) const;  // nullptr outside 0..Count-1
    int Count() const { return static_cast<int>(List.size()); }
    void SetMatchSiblingGroups(bool flag);
    void LoadFromPool(TVarPool& pool);
    void SaveToPool(TVarPool& pool) const;

    std::vector<std::unique_ptr<TDataGroup>> List;
    bool MatchSiblingGroups = false;
};

}  // namespace vk
