/*
 * Stores column definitions in a TVarPool as versioned blocks and keeps them in an owning list
 * whose names are unique regardless of letter case. Each definition checks its address-type set
 * against a fixed list of known numbers. SetAdrTypes throws on an unknown number, while loading
 * clears the set and marks the definition unavailable instead. The list wraps its bulk changes
 * (Assign, LoadFromPool) in a ChangeGuard, so OnChange fires once at the end instead of on every
 * Clear and Add. Loading renumbers the indexes of definitions that have no address types or are
 * unavailable.
 */
#include "storage/field_defs.h"

#include <limits>

#include "common/format.h"
#include "common/registry.h"
#include "storage/storage_texts.h"

namespace vk {

using namespace storage_texts;

namespace {

// Used as the upper bound for BeginBlock, so loading accepts every version from 0 up; also used as
// the index of a definition whose stored types failed the check.
constexpr std::int32_t kMaxBlockVersion = std::numeric_limits<std::int32_t>::max();
// LoadFromPool reads the caption from version 3, the unavailable flag from version 2 and the
// 32-byte type set from version 4.
constexpr std::int32_t kFieldDefVersion = 4;
constexpr std::int32_t kFieldDefsVersion = 1;

// Reads a stored type set; the first unavailable number in ascending order, or -1.
int FirstUnavailable(const TAdrTypes& types) {
    // For example, a set with bits 5, 30 and 40 returns 30, because 25..31 are not known types.
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types.test(i) && !IsAvailableAdrFieldType(static_cast<int>(i))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes bit i from bit i mod 8 of byte i div 8, the same layout SaveToPool writes; bits from the
// bits argument up to 255 stay clear.
TAdrTypes FromBytes(const unsigned char* bytes, std::size_t bits) {
    TAdrTypes types;
    for (std::size_t i = 0; i < bits; ++i) {
        types.set(i, (bytes[i / 8] >> (i % 8)) & 1u);
    }
    return types;
}

}  // namespace

EUnavailableAdrFieldType::EUnavailableAdrFieldType(int fieldType)
    : Exception(Format(kUnavailableAdrType, fieldType)), fieldType_(fieldType) {}

bool IsAvailableAdrFieldType(int fieldType) {
    if (fieldType >= 1 && fieldType <= 24) {
        return true;
    }
    switch (fieldType) {
    case 32:
    case 34:
    case 47:
    case 63:
    case 76:
    case 77:
    case 79:
    case 82:
        return true;
    default:
        return false;
    }
}

// ---- TFieldDef -------------------------------------------------------------------------------

TFieldDef::TFieldDef() = default;

TFieldDef::TFieldDef(const TFieldDef& source)
    : index_(source.index_),
      unavailable_(false),
      caption_(source.caption_),
      adrTypes_(source.adrTypes_),
      name_(source.name_),
      reservedInt_(source.reservedInt_),
      dataType_(source.dataType_),
      size_(source.size_),
      decimals_(source.decimals_),
      valueLength_(source.valueLength_),
      reservedFlag_(source.reservedFlag_) {}

// Any load error propagates, and the unique_ptr then frees the partly filled object.
std::unique_ptr<TFieldDef> TFieldDef::CreateFromPool(TVarPool& pool) {
    auto definition = std::make_unique<TFieldDef>();
    definition->LoadFromPool(pool);
    return definition;
}

void TFieldDef::Assign(const TFieldDef& source) {
    if (&source == this) {
        return;
    }
    index_ = source.index_;
    unavailable_ = source.unavailable_;
    caption_ = source.caption_;
    adrTypes_ = source.adrTypes_;
    name_ = source.name_;
    reservedInt_ = source.reservedInt_;
    dataType_ = source.dataType_;
    size_ = source.size_;
    decimals_ = source.decimals_;
    valueLength_ = source.valueLength_;
    reservedFlag_ = source.reservedFlag_;
}

std::string TFieldDef::DisplayName() const { return caption_.empty() ? name_ : caption_; }

void TFieldDef::SetCaption(const std::string& caption) { caption_ = caption; }

void TFieldDef::SetAdrTypes(const TAdrTypes& types) {
    const int unavailable = FirstUnavailable(types);
    if (unavailable >= 0) {
        throw EUnavailableAdrFieldType(unavailable);
    }
    adrTypes_ = types;
}

void TFieldDef::SaveToPool(TVarPool& pool) const {
    // LoadFromPool reads the fields in this same order and skips the last two for block versions
    // below 2 and 3.
    pool.BeginBlock(kFieldDefVersion);
    pool.WriteString(name_);
    pool.WriteInteger(reservedInt_);
    pool.WriteData(&dataType_, 1);
    // For example, type 34 sets bit 2 of byte 4.
    unsigned char bytes[32] = {};
    for (std::size_t i = 0; i < adrTypes_.size(); ++i) {
        if (adrTypes_.test(i)) {
            bytes[i / 8] = static_cast<unsigned char>(bytes[i / 8] | (1u << (i % 8)));
        }
    }
    pool.WriteData(bytes, sizeof bytes);
    pool.WriteInteger(size_);
    pool.WriteInteger(decimals_);
    pool.WriteInteger(valueLength_);
    pool.WriteBoolean(reservedFlag_);
    pool.WriteInteger(index_);
    pool.WriteBoolean(unavailable_);
    pool.WriteString(caption_);
    pool.EndBlock();
}

void TFieldDef::LoadFromPool(TVarPool& pool) {
    // The returned version decides the width of the type set and whether the trailing fields are
    // present.
    const std::int32_t version = pool.BeginBlock(0, kMaxBlockVersion);
    name_ = pool.ReadString();
    reservedInt_ = pool.ReadInteger();
    pool.ReadData(&dataType_, 1);
    TAdrTypes types;
    if (version >= 4) {
        unsigned char bytes[32];
        pool.ReadData(bytes, sizeof bytes);
        types = FromBytes(bytes, 256);
    } else {
        // The older, smaller set: only the numbers 0 to 32 counted.
        unsigned char bytes[5];
        pool.ReadData(bytes, sizeof bytes);
        types = FromBytes(bytes, 33);
    }
    size_ = pool.ReadInteger();
    decimals_ = pool.ReadInteger();
    valueLength_ = pool.ReadInteger();
    reservedFlag_ = pool.ReadBoolean();
    index_ = pool.ReadInteger();
    unavailable_ = version >= 2 ? pool.ReadBoolean() : false;
    caption_ = version >= 3 ? pool.ReadString() : std::string();
    pool.EndBlock();
    // Unlike SetAdrTypes, an unknown stored type does not throw. The check runs after EndBlock, so
    // the pool still moves past the whole block, and then the set is cleared, the definition is
    // flagged unavailable and its index is set to the int32 maximum.
    if (FirstUnavailable(types) >= 0) {
        adrTypes_.reset();
        unavailable_ = true;
        index_ = kMaxBlockVersion;
    } else {
        adrTypes_ = types;
    }
}

// ---- TFieldDefs ------------------------------------------------------------------------------

namespace {

// Detaches OnChange while a list is rebuilt; reattaches it also when loading fails.
class ChangeGuard {
public:
    // The handler is moved into saved_ and the slot is then emptied explicitly, because a
    // moved-from std::function is not guaranteed to be empty.
    explicit ChangeGuard(TFieldDefs::TNotify& slot) : slot_(slot), saved_(std::move(slot)) { slot_ = nullptr; }
    // Restores the handler on every exit, including when Clear, Add or reading throws.
    ~ChangeGuard() { slot_ = std::move(saved_); }
    ChangeGuard(const ChangeGuard&) = delete;
    ChangeGuard& operator=(const ChangeGuard&) = delete;

private:
    TFieldDefs::TNotify& slot_;
    TFieldDefs::TNotify saved_;
};

}  // namespace

void TFieldDefs::Changed() {
    if (OnChange) {
        OnChange(*this);
    }
}

void TFieldDefs::Clear() {
    items_.clear();
    Changed();
}

int TFieldDefs::Add(std::unique_ptr<TFieldDef> definition) {
    const std::string base = definition->Name();
    std::string name = base;
    // Tries the name, then name.1, name.2 and so on until no item matches ignoring case. For
    // example, with Street and street.1 present, STREET becomes STREET.2.
    for (int suffix = 1;; ++suffix) {
        bool taken = false;
        for (const auto& item : items_) {
            if (CompareTextIgnoreCase(item->Name(), name) == 0) {
                taken = true;
                break;
            }
        }
        if (!taken) {
            break;
        }
        name = base + "." + std::to_string(suffix);
    }
    definition->SetName(name);
    items_.push_back(std::move(definition));
    Changed();
    // Changed runs before the return, so a handler already sees the new item.
    return Count() - 1;
}

int TFieldDefs::AddField(const std::string& name, std::uint8_t dataType, std::int32_t size, std::int32_t decimals,
                         const TAdrTypes& adrTypes, const std::string& caption) {
    auto definition = std::make_unique<TFieldDef>();
    definition->SetName(name);
    definition->SetDataType(dataType);
    definition->SetSize(size);
    definition->SetDecimals(decimals);
    // If SetAdrTypes throws for an unknown type, the definition is freed and nothing is added.
    definition->SetAdrTypes(adrTypes);
    definition->SetCaption(caption);
    return Add(std::move(definition));
}

TFieldDef& TFieldDefs::Items(int index) const {
    if (index < 0 || index >= Count()) {
        throw EFieldDefsError(kInvalidFieldIndex);
    }
    return *items_[static_cast<std::size_t>(index)];
}

// Each copy goes through Add, so names are made unique against the items already present, and the
// copy constructor clears Unavailable.
void TFieldDefs::AddCopiesOf(const std::vector<std::unique_ptr<TFieldDef>>& source) {
    for (const auto& definition : source) {
        Add(std::make_unique<TFieldDef>(*definition));
    }
}

void TFieldDefs::Assign(const TFieldDefs& source) {
    if (&source == this) {
        return;
    }
    {
        // Clear and every Add would otherwise call OnChange; the guard holds the handler back so
        // that listeners get one notification after the copy.
        ChangeGuard guard(OnChange);
        Clear();
        AddCopiesOf(source.items_);
    }
    Changed();
}

void TFieldDefs::SaveToPool(TVarPool& pool) const {
    pool.BeginBlock(kFieldDefsVersion);
    // The count goes first so that LoadFromPool knows how many definition blocks follow.
    pool.WriteInteger(Count());
    for (const auto& definition : items_) {
        definition->SaveToPool(pool);
    }
    pool.EndBlock();
}

void TFieldDefs::LoadFromPool(TVarPool& pool) {
    {
        ChangeGuard guard(OnChange);
        Clear();
        pool.BeginBlock(0, kMaxBlockVersion);
        const std::int32_t count = pool.ReadInteger();
        for (std::int32_t i = 0; i < count; ++i) {
            // Add may rename a loaded definition when two stored names differ only in letter case.
            Add(TFieldDef::CreateFromPool(pool));
        }
        pool.EndBlock();
        // Definitions with no address types, or flagged unavailable (including those whose stored
        // types were unknown), get the indexes 0, 1, 2 and so on in list order; the others keep
        // their stored index. For example, [none, {3}, none] gives 0, stored, 1.
        std::int32_t index = 0;
        for (const auto& definition : items_) {
            if (definition->AdrTypes().none() || definition->Unavailable()) {
                definition->SetIndex(index++);
            }
        }
    }
    // Runs only when loading succeeds; on an exception the handler is restored but not called.
    Changed();
}

}  // namespace vk
