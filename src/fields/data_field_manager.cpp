/*
 * Supplies the text of a field definition for the current record, choosing by SampleMode between a
 * sample value and GetFieldValue. The custom manager moves over its owner's result list with
 * First, Next, Prior and Last, reading each real entry through ReadResultRecord. The base manager
 * has no records, no categories and empty values; the custom one produces text only for the filler
 * field, which RegisterFillerField adds to Defs with its group.
 */
#include "fields/data_field_manager.h"

#include "common/format.h"
#include "common/regional.h"
#include "common/text_utils.h"

namespace vk {

namespace {

constexpr const char* kFillerDescription =
    "Mit diesem Feld können Sie beliebigen Text in ihre Ausgabedatei einfügen. Beim Export von "
    "Dateien mit festen Feldbreiten können Sie so beispielsweise durch Einfügen von Leerzeichen auf "
    "einfache Weise ein bestimmtes Format erreichen. Sie können dieses Feld auch verwenden, um "
    "zusätzliche Trennzeichen zwischen Datenfeldern einzufügen.";

}  // namespace

// ---- TDataFieldManager

TDataFieldManager::TDataFieldManager(std::int32_t tag) : Tag(tag), Defs(std::make_unique<TDataFieldDefsEx>()) {}

TDataFieldManager::~TDataFieldManager() = default;

void TDataFieldManager::SetRecNo(int position) {
    (void)position;
    throw Exception("SetRecNo not allowed in base class.");
}

TDataFieldCategories* TDataFieldManager::Categories() {
    // CreateCategories is asked again on every call while it keeps returning nullptr, as the base
    // version does.
    if (!categories_) categories_ = CreateCategories();
    return categories_.get();
}

TDataFieldCategories& TDataFieldManager::RequireCategories() {
    TDataFieldCategories* list = Categories();
    if (!list) throw EDataFieldMgrError("Categories not created.");
    return *list;
}

void TDataFieldManager::SetCategoryIndex(int i) {
    // With the base CreateCategories, RequireCategories already raises here; with three
    // categories, i = 3 raises with min 0, max 2, value 3.
    const int count = static_cast<int>(RequireCategories().size());
    if (i < 0 || i >= count)
        throw EDataFieldMgrError(Format("Category index out of range (min %d max %d value %d).", 0, count - 1, i));
}

std::int32_t TDataFieldManager::GetCategoryID() {
    const int index = GetCategoryIndex();
    if (index == -1) return -1;
    return RequireCategories().at(static_cast<std::size_t>(index))->ID;
}

void TDataFieldManager::SetCategoryID(std::int32_t id) {
    TDataFieldCategories& list = RequireCategories();
    // Linear search; the first category with the ID wins, and its index is set through the virtual
    // SetCategoryIndex.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->ID == id) {
            SetCategoryIndex(static_cast<int>(i));
            return;
        }
    }
    throw ECategoryIDNotFound(Format("Category ID %d not found.", id));
}

std::string TDataFieldManager::GetLogicalText(int value, const std::string& options) const {
    (void)value;
    (void)options;
    return {};
}

std::string TDataFieldManager::GetSampleValue(const TDataFieldDef& definition) const {
    // Samples show a column's shape without a record: numbers as "0", date and time kinds as the
    // current date or time, and every other code, text and info included, as the display name
    // through UpperCaseSS.
    switch (definition.DataType) {
    case dtInteger:
    case dtFloat:
    case dtCurrency:
        return "0";
    case dtBoolean:
        // The base GetLogicalText gives an empty text, so a boolean sample stays empty unless a
        // subclass overrides it.
        return GetLogicalText(1, definition.Options);
    case dtDate:
        return DateToStr(Date());
    case dtTime:
        return TimeToStr(Time());
    case dtDateTime:
        return DateTimeToStr(Now());
    default:
        return UpperCaseSS(definition.DisplayName());
    }
}

std::string TDataFieldManager::GetFieldValue(const TDataFieldDef& definition) {
    (void)definition;
    return {};
}

void TDataFieldManager::GetFieldValue(const TDataFieldDef& definition, std::string& value) {
    value = GetFieldValue(definition);
}

bool TDataFieldManager::HasValue(const TDataFieldDef& definition) { return !GetValue(definition).empty(); }

std::string TDataFieldManager::GetFieldDescription(std::int32_t groupID, std::int32_t itemID) const {
    (void)groupID;
    (void)itemID;
    return {};
}

std::string TDataFieldManager::GetValue(const TDataFieldDef& definition) {
    return SampleMode ? GetSampleValue(definition) : GetFieldValue(definition);
}

void TDataFieldManager::GetValue(const TDataFieldDef& definition, std::string& value) {
    if (SampleMode)
        value = GetSampleValue(definition);
    else
        GetFieldValue(definition, value);
}

std::string TDataFieldManager::GetValueByID(std::int32_t groupID, std::int32_t itemID, const std::string& name,
                                            const std::string& options) {
    TDataFieldDef* definition = Defs->Find(groupID, itemID, name);
    if (!definition)
        throw Exception(Format("Item not found GroupID: %d ItemID: %d Content: %s", groupID, itemID, name));
    // The options are swapped into the shared definition for this one computation. Both paths
    // below put the saved text back, the catch path before rethrowing, so an error never leaves
    // the caller's options in place.
    std::string saved = definition->Options;
    definition->Options = options;
    try {
        std::string text = GetValue(*definition);
        definition->Options = std::move(saved);
        return text;
    } catch (...) {
        definition->Options = std::move(saved);
        throw;
    }
}

// ---- TfcCustomDataFieldManager

TfcCustomDataFieldManager::TfcCustomDataFieldManager(std::int32_t tag) : TDataFieldManager(tag) {
    HasRecords = true;
    // The handler holds `this` and reaches the virtual GetDefaultFields, so a subclass's version
    // is used; it must not be called after this manager is destroyed.
    OnGetDefaultFields = [this](TDataFieldDefs& list) { GetDefaultFields(list); };
}

void TfcCustomDataFieldManager::SetRecNo(int position) {
    RecNo = position;
    // Only a real result entry is read: before the first (RecNo -1, e.g. Last on an empty result)
    // and after the last there is nothing to read.
    if (RecNo >= 0 && !IsEOF() && owner_) owner_->ReadResultRecord(RecNo);
}

int TfcCustomDataFieldManager::GetRecordCount() const { return owner_ ? owner_->ResultCount() : 0; }

void TfcCustomDataFieldManager::Next() {
    // Next can step one past the last entry: with three entries RecNo goes from 2 to 3, where
    // IsEOF holds and nothing is read, and stays there on further calls.
    if (RecNo < RecordCount()) SetRecNo(RecNo + 1);
}

void TfcCustomDataFieldManager::Prior() {
    if (RecNo > 0) SetRecNo(RecNo - 1);
}

std::string TfcCustomDataFieldManager::GetFieldValue(const TDataFieldDef& definition) {
    if (definition.GroupID == kFillerGroupID && definition.ItemID == kFillerItemID) {
        // The shared ConstantFormatter gets this definition's options before every call, so
        // several filler columns with different options each get their own text.
        ConstantFormatter.SetOptions(definition.Options);
        return ConstantFormatter.GetText();
    }
    return {};
}

std::string TfcCustomDataFieldManager::GetFieldDescription(std::int32_t groupID, std::int32_t itemID) const {
    if (groupID == kFillerGroupID && itemID == kFillerItemID) return kFillerDescription;
    return {};
}

std::unique_ptr<TDataFieldDef> TfcCustomDataFieldManager::RegisterField(
    std::int32_t groupID, std::int32_t itemID, const std::string& name, const std::string& caption,
    std::uint8_t dataType, std::int32_t size, std::int32_t decimals, TEditOptionsEvent onEditOptions,
    TEditOptionsExEvent onEditOptionsEx, int tag1, int tag2, const std::string& options) {
    auto definition = std::make_unique<TDataFieldDef>(groupID, itemID, name);
    definition->DataType = dataType;
    definition->Size = size;
    definition->Decimals = decimals;
    definition->Options = options;
    definition->Caption = caption;
    // Holds `this`, so OnGetDescription must not be called after the manager is gone; it routes to
    // the virtual GetFieldDescription.
    definition->OnGetDescription = [this](int group, int item, std::string& text) {
        text = GetFieldDescription(group, item);
    };
    definition->OnEditOptions = std::move(onEditOptions);
    definition->OnEditOptionsEx = std::move(onEditOptionsEx);
    // Negative tags become 0; values above 255 wrap in the cast, e.g. 300 is stored as 44.
    definition->ByteTag1 = static_cast<std::uint8_t>(tag1 < 0 ? 0 : tag1);
    definition->ByteTag2 = static_cast<std::uint8_t>(tag2 < 0 ? 0 : tag2);
    return definition;
}

void TfcCustomDataFieldManager::RegisterFillerField(TEditOptionsEvent editor) {
    // The group is added first so that Add's LinkField finds group 8 and places the filler field
    // in it.
    Defs->AddGroup(std::make_unique<TDataGroup>(kFillerGroupID, kFillerGroupCaption));
    Defs->Add(RegisterField(kFillerGroupID, kFillerItemID, kFillerFieldName, kFillerFieldName, dtAlphanumeric, 10, 0,
                            std::move(editor), nullptr, 0, 231));
}

}  // namespace vk
