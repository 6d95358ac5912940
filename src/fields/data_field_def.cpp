/*
 * Builds, copies and serializes one field definition. LoadFromPool and SaveToPool handle the same
 * ten values in the same order inside one pool block. A change to one must be mirrored in the
 * other, or every later value in the pool is read out of place.
 */
#include "fields/data_field_def.h"

#include <limits>
#include <memory>

#include "storage/var_pool.h"

namespace vk {

namespace {
constexpr std::int32_t kBlockVersion = 0;
constexpr std::int32_t kAnyVersion = std::numeric_limits<std::int32_t>::max();
}  // namespace

TDataFieldDef::TDataFieldDef(std::int32_t groupID, std::int32_t itemID, const std::string& name)
    : GroupID(groupID), ItemID(itemID), Name(name) {}

std::unique_ptr<TDataFieldDef> TDataFieldDef::CreateFromPool(TVarPool& pool) {
    // The -1 group and item and the empty name are only placeholders; LoadFromPool overwrites all
    // three.
    auto definition = std::make_unique<TDataFieldDef>(-1, -1, std::string());
    definition->LoadFromPool(pool);
    return definition;
}

void TDataFieldDef::Assign(const TDataFieldDef& source) {
    if (&source != this) *this = source;
}

void TDataFieldDef::LoadFromPool(TVarPool& pool) {
    pool.BeginBlock(kBlockVersion, kAnyVersion);
    GroupID = pool.ReadInteger();
    ItemID = pool.ReadInteger();
    Name = pool.ReadString();
    Caption = pool.ReadString();
    Options = pool.ReadString();
    Decimals = pool.ReadInteger();
    Size = pool.ReadInteger();
    // Only the low byte of the stored integer is kept, e.g. 0x104 becomes 4 (dtFloat).
    DataType = static_cast<std::uint8_t>(pool.ReadInteger() & 0xFF);
    ByteTag1 = pool.ReadByte();
    ByteTag2 = pool.ReadByte();
    pool.EndBlock();
}

void TDataFieldDef::SaveToPool(TVarPool& pool) const {
    pool.BeginBlock(kBlockVersion);
    pool.WriteInteger(GroupID);
    pool.WriteInteger(ItemID);
    pool.WriteString(Name);
    pool.WriteString(Caption);
    pool.WriteString(Options);
    pool.WriteInteger(Decimals);
    pool.WriteInteger(Size);
    pool.WriteInteger(DataType);
    pool.WriteByte(ByteTag1);
    pool.WriteByte(ByteTag2);
    pool.EndBlock();
}

}  // namespace vk
