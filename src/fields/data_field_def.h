#pragma once
// The definition of one data field: a value of the current record that can become an export column.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/exception.h"
#include "common/text_utils.h"
#include "common/user_interaction.h"

namespace vk {

class TVarPool;

VK_DECLARE_ERROR(EDataFieldMgrError, Exception);
VK_DECLARE_ERROR(ECategoryIDNotFound, EDataFieldMgrError);

// Data type codes of field definitions (also used by the export filters and the export run).
enum : std::uint8_t {
    dtAlphanumeric = 1,
    dtInteger = 2,
    dtBoolean = 3,
    dtFloat = 4,
    dtDate = 5,
    dtCurrency = 6,
    dtTime = 7,
    dtDateTime = 8,
    dtInfo = 9,
};

// Options editor: edits `options` in place; true means the edited text is accepted.
using TEditOptionsEvent = std::function<bool(TWindowRef owner, std::string& options, std::intptr_t userData)>;
// Second editor form, used when OnEditOptions is not assigned.
using TEditOptionsExEvent = std::function<bool(TWindowRef owner, std::string& options, const std::string& displayName)>;
// Long description of a field, by group and item.
using TGetDescriptionEvent = std::function<void(int groupID, int itemID, std::string& text)>;

class TDataFieldDef {
public:
    // Every other member empty, zero or unassigned.
    TDataFieldDef(std::int32_t groupID, std::int32_t itemID, const std::string& name);
    // A definition read from `pool` (group and item -1 until read).
    static std::unique_ptr<TDataFieldDef> CreateFromPool(TVarPool& pool);

    // Copies every member, editors, description and user data included.
    void Assign(const TDataFieldDef& source);

    // Caption, or Name when Caption is empty.
    const std::string& DisplayName() const { return Caption.empty() ? Name : Caption; }
    // "Alphanumerisch" ... "Info" by the low seven bits of DataType, "?!?" for other codes.
    std::string TypeName() const { return vk::TypeName(DataType); }
    bool HasOptionsEditor() const { return bool(OnEditOptions) || bool(OnEditOptionsEx); }

    void SetCaption(const std::string& value) { Caption = value; }
    void SetOptions(const std::string& value) { Options = value; }
    void SetDecimals(std::int32_t value) { Decimals = value; }
    void SetSize(std::int32_t value) { Size = value; }
    void SetDataType(std::uint8_t value) { DataType = value; }
    void SetByteTag1(std::uint8_t value) { ByteTag1 = value; }
    void SetByteTag2(std::uint8_t value) { ByteTag2 = value; }

    // Editors, description and user data are not stored.
    void LoadFromPool(TVarPool& pool);
    void SaveToPool(TVarPool& pool) const;

    std::int32_t GroupID;
    std::int32_t ItemID;
    std::string Name;  // key of the field; compared exactly
    std::string Caption;  // display text, may be empty
    std::string Options;  // option text of the field's formatter
    std::int32_t Decimals = 0;  // -1 = not applicable
    std::int32_t Size = 0;  // width in characters; 0 = the export format's default
    std::uint8_t DataType = 0;
    TEditOptionsEvent OnEditOptions;
    TEditOptionsExEvent OnEditOptionsEx;
    TGetDescriptionEvent OnGetDescription;
    std::uint8_t ByteTag1 = 0;
    std::uint8_t ByteTag2 = 0;
    std::intptr_t UserData = 0;  // handed to OnEditOptions
};

}  // namespace vk
