/*
 * Keeps field definitions in an owning vector with checked index access, lookup and pool storage;
 * the Ex list adds a tree of display groups whose Fields hold non-owning pointers into that
 * vector. Additions (Add, Assign, LoadFromPool, AddGroup) end by linking definitions into the
 * group of their GroupID, and removals (Delete, Remove, ExtractAll) drop those pointers first. The
 * base Assign and LoadFromPool call the virtual Clear and Add, which is how the Ex list takes part
 * in them.
 */
#include "fields/data_field_defs.h"

#include <algorithm>
#include <limits>

#include "common/format.h"
#include "storage/var_pool.h"

namespace vk {

namespace {
constexpr std::int32_t kBlockVersion = 0;
constexpr std::int32_t kAnyVersion = std::numeric_limits<std::int32_t>::max();

// Removes the pointer from this group's Fields and, recursively, from every subgroup, since
// LinkField may have put it at any depth.
void UnlinkFromGroup(TDataGroup& group, const TDataFieldDef* definition) {
    std::erase(group.Fields, definition);
    for (const auto& child : group.SubGroups) UnlinkFromGroup(*child, definition);
}

void ClearGroupFields(TDataGroup& group) {
    group.Fields.clear();
    for (const auto& child : group.SubGroups) ClearGroupFields(*child);
}
}  // namespace

// ---- TDataFieldDefs

void TDataFieldDefs::SetMatchSiblingGroups(bool flag) { matchSiblingGroups_ = flag; }

void TDataFieldDefs::Assign(const TDataFieldDefs& source) {
    if (&source == this) return;
    Clear();
    for (const auto& item : source.List) {
        // The constructor arguments are overwritten by Assign, which copies every member.
        auto copy = std::make_unique<TDataFieldDef>(item->GroupID, item->ItemID, item->Name);
        copy->Assign(*item);
        Add(std::move(copy));
    }
}

void TDataFieldDefs::LoadFromPool(TVarPool& pool) {
    Clear();
    pool.BeginBlock(kBlockVersion, kAnyVersion);
    const std::int32_t count = pool.ReadInteger();
    for (std::int32_t i = 0; i < count; ++i) Add(TDataFieldDef::CreateFromPool(pool));
    pool.EndBlock();
}

void TDataFieldDefs::SaveToPool(TVarPool& pool) const {
    pool.BeginBlock(kBlockVersion);
    pool.WriteInteger(Count());
    for (const auto& item : List) item->SaveToPool(pool);
    pool.EndBlock();
}

void TDataFieldDefs::Clear() { List.clear(); }

std::vector<std::unique_ptr<TDataFieldDef>> TDataFieldDefs::ExtractAll() {
    std::vector<std::unique_ptr<TDataFieldDef>> extracted;
    extracted.swap(List);
    return extracted;
}

int TDataFieldDefs::Add(std::unique_ptr<TDataFieldDef> definition) {
    List.push_back(std::move(definition));
    return Count() - 1;
}

void TDataFieldDefs::Remove(TDataFieldDef* definition) {
    const int i = IndexOf(definition);
    if (i >= 0) Delete(i);
}

TDataFieldDef* TDataFieldDefs::Find(std::int32_t groupID, std::int32_t itemID, const std::string& name) const {
    // With neither an item number nor a name there is nothing to match, so the search is skipped.
    if (itemID == -1 && name.empty()) return nullptr;
    for (const auto& item : List) {
        // Example: a request for group 8 also accepts a definition in group 80003, because
        // GroupMatches compares the request with the candidate's ID divided by 10000.
        if (groupID != -1 && !GroupMatches(groupID, item->GroupID, matchSiblingGroups_)) continue;
        if ((itemID != -1 && itemID == item->ItemID) || (!name.empty() && name == item->Name)) return item.get();
    }
    return nullptr;
}

void TDataFieldDefs::CheckIndex(int i) const {
    if (i < 0 || i >= Count()) throw EDataFieldMgrError(Format("List index out of bounds (%d)", i));
}

TDataFieldDef* TDataFieldDefs::Items(int i) const {
    CheckIndex(i);
    return List[static_cast<std::size_t>(i)].get();
}

void TDataFieldDefs::Delete(int i) {
    CheckIndex(i);
    // Unlink runs while the definition is still alive; erasing the unique_ptr then frees it.
    Unlink(List[static_cast<std::size_t>(i)].get());
    List.erase(List.begin() + i);
}

void TDataFieldDefs::Exchange(int i, int j) {
    CheckIndex(i);
    CheckIndex(j);
    std::swap(List[static_cast<std::size_t>(i)], List[static_cast<std::size_t>(j)]);
}

void TDataFieldDefs::Move(int from, int to) {
    CheckIndex(from);
    // Both indexes are checked before the erase, so `to` is still valid for the insert: Move(0, 2)
    // on [A,B,C] gives [B,C] and then [B,C,A].
    CheckIndex(to);
    auto item = std::move(List[static_cast<std::size_t>(from)]);
    List.erase(List.begin() + from);
    List.insert(List.begin() + to, std::move(item));
}

int TDataFieldDefs::IndexOf(const TDataFieldDef* definition) const {
    for (std::size_t i = 0; i < List.size(); ++i)
        if (List[i].get() == definition) return static_cast<int>(i);
    return -1;
}

// ---- TDataFieldDefsEx

void TDataFieldDefsEx::SetMatchSiblingGroups(bool flag) {
    TDataFieldDefs::SetMatchSiblingGroups(flag);
    Groups.SetMatchSiblingGroups(flag);
}

void TDataFieldDefsEx::Assign(const TDataFieldDefs& source) {
    if (&source == this) return;
    TDataFieldDefs::Assign(source);
    // The virtual Clear and Add in the base Assign ran while the groups were empty, so nothing was
    // linked; LinkAllFields does it once the groups are copied.
    if (const auto* sourceEx = dynamic_cast<const TDataFieldDefsEx*>(&source)) Groups.Assign(sourceEx->Groups);
    LinkAllFields();
}

void TDataFieldDefsEx::LoadFromPool(TVarPool& pool) {
    // Definitions are read while the groups are still empty; the second block then restores the
    // groups and LinkAllFields links them.
    TDataFieldDefs::LoadFromPool(pool);
    pool.BeginBlock(kBlockVersion, kAnyVersion);
    Groups.LoadFromPool(pool);
    pool.EndBlock();
    LinkAllFields();
}

void TDataFieldDefsEx::SaveToPool(TVarPool& pool) const {
    TDataFieldDefs::SaveToPool(pool);
    pool.BeginBlock(kBlockVersion);
    Groups.SaveToPool(pool);
    pool.EndBlock();
}

void TDataFieldDefsEx::Clear() {
    TDataFieldDefs::Clear();
    Groups.Clear();
}

std::vector<std::unique_ptr<TDataFieldDef>> TDataFieldDefsEx::ExtractAll() {
    // The caller owns the definitions now; the groups must not keep pointers to them.
    for (const auto& group : Groups.List) ClearGroupFields(*group);
    return TDataFieldDefs::ExtractAll();
}

int TDataFieldDefsEx::Add(std::unique_ptr<TDataFieldDef> definition) {
    TDataFieldDef* added = definition.get();
    const int index = TDataFieldDefs::Add(std::move(definition));
    LinkField(added);
    return index;
}

void TDataFieldDefsEx::Unlink(const TDataFieldDef* definition) {
    for (const auto& group : Groups.List) UnlinkFromGroup(*group, definition);
}

int TDataFieldDefsEx::AddGroup(std::unique_ptr<TDataGroup> group) {
    const int count = Groups.Add(std::move(group));
    // Relinking every definition lets fields added before their group was registered join it now;
    // LinkField skips the ones already linked.
    LinkAllFields();
    return count;
}

void TDataFieldDefsEx::LinkField(TDataFieldDef* definition) {
    TDataGroup* group = FindGroup(definition->GroupID);
    // The duplicate check keeps LinkAllFields repeatable; a definition whose GroupID matches no
    // group stays in the list but in no group.
    if (group && std::find(group->Fields.begin(), group->Fields.end(), definition) == group->Fields.end())
        group->Fields.push_back(definition);
}

void TDataFieldDefsEx::LinkAllFields() {
    for (const auto& item : List) LinkField(item.get());
}

}  // namespace vk
