#pragma once
// Ordered, owning lists of field definitions; the Ex list adds a tree of display groups.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/interfaced_object.h"
#include "fields/data_field_def.h"
#include "fields/data_group.h"
#include "storage/pool_storable.h"

namespace vk {

class TDataFieldDefs : public TOVInterfacedObject, public IPoolStorable {
public:
    TDataFieldDefs() = default;
    virtual ~TDataFieldDefs() = default;
    TDataFieldDefs(const TDataFieldDefs&) = delete;
    TDataFieldDefs& operator=(const TDataFieldDefs&) = delete;

    virtual void SetMatchSiblingGroups(bool flag);
    // Clear, then a copy of every source definition in order.
    virtual void Assign(const TDataFieldDefs& source);
    // Reading clears first; an error leaves what was read up to it.
    void LoadFromPool(TVarPool& pool) override;
    void SaveToPool(TVarPool& pool) const override;
    virtual void Clear();
    // Empties the list without freeing; the caller takes ownership (returned in list order).
    virtual std::vector<std::unique_ptr<TDataFieldDef>> ExtractAll();
    // Takes ownership; returns the new position.
    virtual int Add(std::unique_ptr<TDataFieldDef> definition);
    // When `definition` is in the list: removes and frees it.
    virtual void Remove(TDataFieldDef* definition);
    // First definition in the group (group-matching rule; -1 = any group) with the item number
    // (unless -1) or the exact name (unless empty); nullptr when none.
    virtual TDataFieldDef* Find(std::int32_t groupID, std::int32_t itemID, const std::string& name) const;

    int Count() const { return static_cast<int>(List.size()); }
    // Raises EDataFieldMgrError outside 0..Count-1.
    TDataFieldDef* Items(int i) const;
    void Delete(int i);  // frees
    void Exchange(int i, int j);
    void Move(int from, int to);
    int IndexOf(const TDataFieldDef* definition) const;  // -1 when absent

    bool MatchSiblingGroups() const { return matchSiblingGroups_; }

protected:
    // Called before a definition leaves the list (Delete, Remove).
    virtual void Unlink(const TDataFieldDef* definition) { (void)definition; }
    void CheckIndex(int i) const;
    std::vector<std::unique_ptr<TDataFieldDef>> List;
    bool matchSiblingGroups_ = false;
};

class TDataFieldDefsEx : public TDataFieldDefs {
public:
    void SetMatchSiblingGroups(bool flag) override;
    // Also copies the groups when the source has them; then relinks.
    void Assign(const TDataFieldDefs& source) override;
    // The list block, then a block holding the groups block; relinks after loading.
    void LoadFromPool(TVarPool& pool) override;
    void SaveToPool(TVarPool& pool) const override;
    void Clear() override;  // also the groups
    int Add(std::unique_ptr<TDataFieldDef> definition) override;  // then LinkField
    // Definitions leaving the list (Remove, Delete, ExtractAll) are unlinked from the groups.
    std::vector<std::unique_ptr<TDataFieldDef>> ExtractAll() override;

    // Appends a top-level group and relinks every definition; returns the number of top-level groups.
    int AddGroup(std::unique_ptr<TDataGroup> group);
    TDataGroup* FindGroup(std::int32_t id) { return Groups.Find(id); }
    // Appends `definition` to the Fields of its group (when found and not yet there).
    void LinkField(TDataFieldDef* definition);
    void LinkAllFields();

    TDataGroups Groups;

protected:
    void Unlink(const TDataFieldDef* definition) override;
};

}  // namespace vk
