#pragma once
// Column definitions of an address list (TFieldDef) and their owning list (TFieldDefs).
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/exception.h"
#include "storage/pool_storable.h"

namespace vk {

VK_DECLARE_ERROR(EFieldDefsError, Exception);

// A set of address types 0..255 was given with a number the system does not know.
class EUnavailableAdrFieldType : public Exception {
public:
    explicit EUnavailableAdrFieldType(int fieldType);
    int FieldType() const { return fieldType_; }

private:
    int fieldType_;
};

// Address roles of a column; stored as 32 bytes, bit i in byte i div 8.
using TAdrTypes = std::bitset<256>;

// The address field types known to the system: 1 to 24, 32, 34, 47, 63, 76, 77, 79, 82.
bool IsAvailableAdrFieldType(int fieldType);

class TFieldDef {
public:
    TFieldDef();  // Index -1, everything else empty
    // Copies every field except Unavailable.
    TFieldDef(const TFieldDef& source);
    TFieldDef& operator=(const TFieldDef&) = delete;
    virtual ~TFieldDef() = default;
    static std::unique_ptr<TFieldDef> CreateFromPool(TVarPool& pool);

    virtual void SaveToPool(TVarPool& pool) const;  // block version 4
    virtual void LoadFromPool(TVarPool& pool);  // versions 0 and up
    virtual void Assign(const TFieldDef& source);  // copies every field
    virtual std::string DisplayName() const;  // Caption, or Name when empty
    virtual void SetCaption(const std::string& caption);
    // Raises EUnavailableAdrFieldType for a number outside the known types; the set stays.
    virtual void SetAdrTypes(const TAdrTypes& types);

    std::int32_t Index() const { return index_; }
    void SetIndex(std::int32_t index) { index_ = index; }
    bool Unavailable() const { return unavailable_; }
    void SetUnavailable(bool flag) { unavailable_ = flag; }
    const std::string& Caption() const { return caption_; }
    const TAdrTypes& AdrTypes() const { return adrTypes_; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    std::int32_t ReservedInt() const { return reservedInt_; }
    void SetReservedInt(std::int32_t value) { reservedInt_ = value; }
    std::uint8_t DataType() const { return dataType_; }  // data type code 1..9
    void SetDataType(std::uint8_t dataType) { dataType_ = dataType; }
    std::int32_t Size() const { return size_; }  // 0 or less: not set
    void SetSize(std::int32_t size) { size_ = size; }
    std::int32_t Decimals() const { return decimals_; }  // -1: not set
    void SetDecimals(std::int32_t decimals) { decimals_ = decimals; }
    std::int32_t ValueLength() const { return valueLength_; }  // longest value seen
    void SetValueLength(std::int32_t length) { valueLength_ = length; }
    bool ReservedFlag() const { return reservedFlag_; }
    void SetReservedFlag(bool flag) { reservedFlag_ = flag; }

private:
    std::int32_t index_ = -1;
    bool unavailable_ = false;
    std::string caption_;
    TAdrTypes adrTypes_;
    std::string name_;
    std::int32_t reservedInt_ = 0;
    std::uint8_t dataType_ = 0;
    std::int32_t size_ = 0;
    std::int32_t decimals_ = 0;
    std::int32_t valueLength_ = 0;
    bool reservedFlag_ = false;
};

class TFieldDefs : public IPoolStorable {
public:
    using TNotify = std::function<void(TFieldDefs& sender)>;

    TFieldDefs() = default;
    TFieldDefs(const TFieldDefs&) = delete;
    TFieldDefs& operator=(const TFieldDefs&) = delete;
    ~TFieldDefs() override = default;

    void LoadFromPool(TVarPool& pool) override;
    void SaveToPool(TVarPool& pool) const override;

    void Clear();  // frees all, then OnChange
    // Makes the name unique (name, name.1, name.2 ... ignoring letter case), appends,
    // sends OnChange; returns the position.
    int Add(std::unique_ptr<TFieldDef> definition);
    int AddField(const std::string& name, std::uint8_t dataType, std::int32_t size, std::int32_t decimals,
                 const TAdrTypes& adrTypes = {}, const std::string& caption = {});
    TFieldDef& Items(int index) const;  // raises "Invalid field index."
    TFieldDef& operator[](int index) const { return Items(index); }
    int Count() const { return static_cast<int>(items_.size()); }
    void Assign(const TFieldDefs& source);  // one OnChange at the end

    TNotify OnChange;

private:
    void Changed();
    void AddCopiesOf(const std::vector<std::unique_ptr<TFieldDef>>& source);

    std::vector<std::unique_ptr<TFieldDef>> items_;
};

}  // namespace vk
