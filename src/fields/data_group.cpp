/*
 * Holds the group tree used to display field definitions, and the rule by which group IDs match.
 * Each TDataGroup owns its subgroups and points back to its parent; TDataGroups owns the top-level
 * groups. Find walks the tree depth first with GroupMatches. The pool methods write ID, caption
 * and then each subgroup recursively, each group in its own block.
 */
#include "fields/data_group.h"

#include <limits>

#include "common/format.h"
#include "fields/data_field_def.h"
#include "storage/var_pool.h"

namespace vk {

namespace {
constexpr std::int32_t kBlockVersion = 0;
constexpr std::int32_t kAnyVersion = std::numeric_limits<std::int32_t>::max();
// Group trees are shallow; a deeper nesting in a file is damage and must not exhaust the stack.
constexpr int kMaxGroupDepth = 64;
}  // namespace

// Three cases: equal IDs (8 and 8); with sibling matching, two IDs of 10000 or more with the same
// quotient (80001 and 80002); and a request naming the parent of a large candidate (8 for 80002).
// A request of 80001 never matches a candidate 8.
bool GroupMatches(std::int32_t requested, std::int32_t candidate, bool matchSiblings) {
    if (requested == candidate) return true;
    if (matchSiblings && requested >= 10000 && candidate >= 10000 && requested / 10000 == candidate / 10000)
        return true;
    return candidate >= 10000 && requested == candidate / 10000;
}

std::unique_ptr<TDataGroup> TDataGroup::CreateFromPool(TVarPool& pool) {
    auto group = std::make_unique<TDataGroup>();
    group->LoadFromPool(pool);
    return group;
}

void TDataGroup::Assign(const TDataGroup& source) {
    if (&source == this) return;
    // Copies ID, caption and a deep copy of the subgroups; this group's Parent, MatchSiblingGroups
    // and Fields are left as they are.
    ID = source.ID;
    Caption = source.Caption;
    SubGroups.clear();
    for (const auto& child : source.SubGroups) {
        auto copy = std::make_unique<TDataGroup>();
        copy->Assign(*child);
        AddSubGroup(std::move(copy));
    }
}

int TDataGroup::AddSubGroup(std::unique_ptr<TDataGroup> child) {
    // Setting Parent here is what lets FullName walk up; copied and loaded subgroups both enter
    // through this method.
    child->Parent = this;
    SubGroups.push_back(std::move(child));
    return SubGroupCount();
}

TDataGroup* TDataGroup::Find(std::int32_t id) {
    // The group itself is tested before its subgroups, so with sibling matching a request for
    // 80001 can return an earlier 80002.
    if (GroupMatches(id, ID, MatchSiblingGroups)) return this;
    for (const auto& child : SubGroups)
        if (TDataGroup* found = child->Find(id)) return found;
    return nullptr;
}

std::string TDataGroup::FullName() const {
    std::string name = Caption;
    // Ancestors are prepended, so a caption C under B under A gives "A.B.C".
    for (const TDataGroup* ancestor = Parent; ancestor; ancestor = ancestor->Parent)
        name = ancestor->Caption + "." + name;
    return name;
}

void TDataGroup::Clear() {
    SubGroups.clear();
    ID = -1;
    Caption.clear();
    MatchSiblingGroups = false;
}

void TDataGroup::SetMatchSiblingGroups(bool flag) {
    MatchSiblingGroups = flag;
    for (const auto& child : SubGroups) child->SetMatchSiblingGroups(flag);
}

void TDataGroup::LoadFromPool(TVarPool& pool) { LoadFromPool(pool, 0); }

void TDataGroup::LoadFromPool(TVarPool& pool, int depth) {
    // The root is loaded at depth 0, so at most 64 levels are read before this raises.
    if (depth >= kMaxGroupDepth) throw EDataFieldMgrError(Format("Group nesting exceeds %d levels.", kMaxGroupDepth));
    Clear();
    pool.BeginBlock(kBlockVersion, kAnyVersion);
    ID = pool.ReadInteger();
    Caption = pool.ReadString();
    const std::int32_t count = pool.ReadInteger();
    for (std::int32_t i = 0; i < count; ++i) {
        auto child = std::make_unique<TDataGroup>();
        child->LoadFromPool(pool, depth + 1);
        AddSubGroup(std::move(child));
    }
    pool.EndBlock();
}

void TDataGroup::SaveToPool(TVarPool& pool) const {
    pool.BeginBlock(kBlockVersion);
    pool.WriteInteger(ID);
    pool.WriteString(Caption);
    pool.WriteInteger(SubGroupCount());
    for (const auto& child : SubGroups) child->SaveToPool(pool);
    pool.EndBlock();
}

int TDataGroups::Add(std::unique_ptr<TDataGroup> group) {
    List.push_back(std::move(group));
    // Returns the new count, not the index as TDataFieldDefs::Add does.
    return Count();
}

void TDataGroups::Assign(const TDataGroups& source) {
    if (&source == this) return;
    Clear();
    for (const auto& group : source.List) {
        auto copy = std::make_unique<TDataGroup>();
        copy->Assign(*group);
        Add(std::move(copy));
    }
}

void TDataGroups::Clear() { List.clear(); }

TDataGroup* TDataGroups::Find(std::int32_t id) {
    for (const auto& group : List)
        if (TDataGroup* found = group->Find(id)) return found;
    return nullptr;
}

TDataGroup* TDataGroups::Items(int i) const {
    // Out of range gives nullptr rather than raising.
    return i >= 0 && i < Count() ? List[static_cast<std::size_t>(i)].get() : nullptr;
}

void TDataGroups::SetMatchSiblingGroups(bool flag) {
    MatchSiblingGroups = flag;
    for (const auto& group : List) group->SetMatchSiblingGroups(flag);
}

void TDataGroups::LoadFromPool(TVarPool& pool) {
    Clear();
    pool.BeginBlock(kBlockVersion, kAnyVersion);
    const std::int32_t count = pool.ReadInteger();
    for (std::int32_t i = 0; i < count; ++i) Add(TDataGroup::CreateFromPool(pool));
    pool.EndBlock();
}

void TDataGroups::SaveToPool(TVarPool& pool) const {
    pool.BeginBlock(kBlockVersion);
    pool.WriteInteger(Count());
    for (const auto& group : List) group->SaveToPool(pool);
    pool.EndBlock();
}

}  // namespace vk
