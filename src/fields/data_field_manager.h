#pragma once
// Field managers: own a definition list and deliver the value of a field for the current record,
// with cursor-style navigation over the records of a conversion run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/interfaced_object.h"
#include "fields/data_field_defs.h"
#include "fields/field_formatters.h"

namespace vk {

// A category entry (categories are not used by this system; the base never creates any).
struct TDataFieldCategory {
    std::int32_t ID = 0;
};
using TDataFieldCategories = std::vector<std::unique_ptr<TDataFieldCategory>>;

// Fills a definition list with the default export fields.
using TGetDefaultFieldsEvent = std::function<void(TDataFieldDefs& list)>;

// What a field manager needs from the record manager of its conversion run: the result list of
// the last run and a way to make the record of one result entry the current record.
class IDataFieldOwner {
public:
    // Number of entries of the result list.
    virtual int ResultCount() const = 0;
    // Reads the record named by result entry `index` (0..ResultCount()-1) and makes it the current
    // record; raises on failure (the export run reports the message).
    virtual void ReadResultRecord(int index) = 0;

protected:
    ~IDataFieldOwner() = default;
};

class TDataFieldManager : public TOVInterfacedObject {
public:
    explicit TDataFieldManager(std::int32_t tag);
    virtual ~TDataFieldManager();
    TDataFieldManager(const TDataFieldManager&) = delete;
    TDataFieldManager& operator=(const TDataFieldManager&) = delete;

    virtual int GetRecNo() const { return -1; }
    virtual void SetRecNo(int position);  // base: raises Exception
    virtual int GetRecordCount() const { return 0; }
    virtual std::unique_ptr<TDataFieldCategories> CreateCategories() { return nullptr; }
    virtual int GetCategoryIndex() const { return -1; }
    virtual void SetCategoryIndex(int i);
    virtual std::int32_t GetCategoryID();
    virtual void SetCategoryID(std::int32_t id);
    virtual std::string GetLogicalText(int value, const std::string& options) const;
    virtual std::string GetSampleValue(const TDataFieldDef& definition) const;
    virtual std::string GetFieldValue(const TDataFieldDef& definition);
    // The same into `value`, whose buffer is reused: the export asks for every column of every
    // record, and a new string per value would cost more than the value itself. The base assigns
    // the result of the form above, so a manager that overrides only that one still works.
    virtual void GetFieldValue(const TDataFieldDef& definition, std::string& value);
    virtual void AssignFields(const TDataFieldManager& other) { Defs->Assign(*other.Defs); }
    virtual void ClearFields() { Defs->Clear(); }
    virtual void First() {}
    virtual void Next() {}
    virtual void Prior() {}
    virtual void Last() {}
    virtual bool IsBOF() const { return true; }
    virtual bool IsEOF() const { return true; }
    virtual int GetRecordIndex() const { return -1; }
    // True when GetValue gives a non-empty text.
    virtual bool HasValue(const TDataFieldDef& definition);
    virtual std::string GetFieldDescription(std::int32_t groupID, std::int32_t itemID) const;

    // GetFieldValue (GetSampleValue while SampleMode is set).
    std::string GetValue(const TDataFieldDef& definition);
    // GetValue into `value` (its capacity kept between calls).
    void GetValue(const TDataFieldDef& definition, std::string& value);
    // Value of the definition found by Defs.Find, computed with `options` in place of its own
    // options (restored afterwards in any case). Raises Exception when no definition is found.
    std::string GetValueByID(std::int32_t groupID, std::int32_t itemID, const std::string& name,
                             const std::string& options);
    int RecordCount() const { return HasRecords ? GetRecordCount() : 0; }
    int FieldCount() const { return Defs->Count(); }
    void SetHasRecords(bool flag) { HasRecords = flag; }
    // Created with CreateCategories on first use; may stay nullptr.
    TDataFieldCategories* Categories();

    bool HasRecords = true;
    bool SampleMode = false;
    std::int32_t Tag;
    std::unique_ptr<TDataFieldDefsEx> Defs;
    TGetDefaultFieldsEvent OnGetDefaultFields;

private:
    TDataFieldCategories& RequireCategories();
    std::unique_ptr<TDataFieldCategories> categories_;
};

// Field manager bound to a record manager: navigates its result list, formats date and constant
// fields, registers fields.
class TfcCustomDataFieldManager : public TDataFieldManager {
public:
    explicit TfcCustomDataFieldManager(std::int32_t tag);

    int GetRecNo() const override { return RecNo; }
    // RecNo := position; reads the record of that result entry when it is one.
    void SetRecNo(int position) override;
    int GetRecordCount() const override;
    using TDataFieldManager::GetFieldValue;
    std::string GetFieldValue(const TDataFieldDef& definition) override;
    void First() override { SetRecNo(0); }
    void Next() override;
    void Prior() override;
    void Last() override { SetRecNo(RecordCount() - 1); }
    bool IsBOF() const override { return RecNo < 0; }
    bool IsEOF() const override { return RecNo >= RecordCount(); }
    int GetRecordIndex() const override { return RecNo; }
    std::string GetFieldDescription(std::int32_t groupID, std::int32_t itemID) const override;

    // Binds the manager to its record manager and registers its groups and fields (base: neither).
    virtual void Initialize(IDataFieldOwner* owner) { (void)owner; }
    // Fills `list` with the default export fields (base: empties it).
    virtual void GetDefaultFields(TDataFieldDefs& list) { list.Clear(); }

    // A new definition, not yet in any list; tags below 0 are stored as 0.
    std::unique_ptr<TDataFieldDef> RegisterField(std::int32_t groupID, std::int32_t itemID, const std::string& name,
                                                 const std::string& caption, std::uint8_t dataType, std::int32_t size,
                                                 std::int32_t decimals, TEditOptionsEvent onEditOptions = nullptr,
                                                 TEditOptionsExEvent onEditOptionsEx = nullptr, int tag1 = 0,
                                                 int tag2 = 0, const std::string& options = std::string());
    // Adds the group 8 "Sonstiges" and the filler field (item 230) with `editor` to Defs.
    void RegisterFillerField(TEditOptionsEvent editor);

    IDataFieldOwner* Owner() const { return owner_; }

    std::int32_t RecNo = -1;
    TDatetimeUtils DateFormatter;
    TKonstanteUtils ConstantFormatter;

protected:
    IDataFieldOwner* owner_ = nullptr;
};

// Group and item of the filler field, and its texts.
inline constexpr std::int32_t kFillerGroupID = 8;
inline constexpr std::int32_t kFillerItemID = 230;
inline constexpr const char* kFillerGroupCaption = "Sonstiges";
inline constexpr const char* kFillerFieldName = "Füllfeld";

}  // namespace vk
