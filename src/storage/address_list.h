#pragma once
// A record list with column definitions and a buffer with the text values of the current
// record; states closed, browse, edit and append. The export filters are address lists that
// are written record by record: set the columns, open, then Append, set values, Post.
#include <cstdint>
#include <string>
#include <vector>

#include "common/exception.h"
#include "storage/field_defs.h"
#include "storage/record_list.h"

namespace vk {

VK_DECLARE_ERROR(EAddressListError, Exception);

// States of an address list.
enum : std::uint8_t { alsClosed = 0, alsBrowse = 1, alsEdit = 2, alsAppend = 3 };

class TAddressList : public TRecordList {
public:
    explicit TAddressList(std::string name);

    bool Deleted() const override { return false; }
    bool Ignored() const override { return false; }
    // Checks only; the concrete list opens and sets State alsBrowse.
    void Open() override;
    // Checks only: open and not in edit or append.
    void Close() override;
    void SaveToPool(TVarPool& pool) const override;  // name, then the field definitions
    void LoadFromPool(TVarPool& pool) override;
    // Checks only: browse state and an existing record number.
    void GoTo(std::int32_t index) override;

    virtual void SetFieldValue(int index, const std::string& text);
    virtual void SetValues(const std::vector<std::string>& texts);
    virtual void SetFieldDefs(const TFieldDefs& defs);
    // Notification after value index changed (-1 = all); nothing in the base class.
    virtual void FieldChanged(int index);
    // Raises "AdressList not in edit mode." in every state.
    virtual void RaiseNotInEditMode();
    virtual void ClearValues();
    virtual void Append();  // browse -> append, buffer emptied, Modified
    virtual void Edit();  // checks browse; the concrete list switches to alsEdit
    virtual void Post();  // checks edit or append; the concrete list writes, then browse
    virtual void Cancel();  // checks edit or append; the concrete list discards, then browse
    virtual void BeginUpdate();
    virtual void EndUpdate();  // then FieldChanged(-1)

    // SetFieldValue(index, value) and SetFieldObject(index, object) in one, for a record loop
    // that sets the columns in order after Append: `fill(text)` writes the value straight into
    // the buffer entry, which saves a copy per value (SetFieldValue itself is not called then).
    // Any other case goes through the two calls. When `fill` raises, nothing is set.
    template <class Fill>
    void FillFieldValue(int index, void* object, Fill&& fill) {
        const auto i = static_cast<std::size_t>(index);
        if (state_ != alsAppend || i != count_ || index >= fieldDefs_.Count()) {
            std::string text;
            fill(text);
            SetFieldValue(index, text);
            SetFieldObject(index, object);
            return;
        }
        TValue& entry = Entry(index);  // a new, empty entry
        try {
            fill(entry.text);
        } catch (...) {
            entry.text.clear();
            count_ = i;
            throw;
        }
        if (!entry.text.empty()) {  // an empty value changes nothing, as in SetFieldValue
            modified_ = true;
            Notify(index);
        }
        entry.object = object;
        modified_ = true;
        Notify(index);
    }
    // The value of column index; empty when the buffer has fewer entries.
    std::string GetFieldValue(int index) const;
    // The same value without a copy; valid until the buffer changes. Inline: the writers read
    // every column of every record through it.
    const std::string& FieldText(int index) const {
        if (state_ == alsClosed || index < 0 || index >= fieldDefs_.Count()) RaiseFieldTextError();
        const auto i = static_cast<std::size_t>(index);
        return i < count_ ? values_[i].text : kEmptyText;
    }
    // The object attached to column index (nullptr when none).
    void* GetFieldObject(int index) const;
    void SetFieldObject(int index, void* object);
    void SetState(std::uint8_t state) { state_ = state; }
    std::uint8_t State() const { return state_; }
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool UpdateLock() const { return updateLock_; }
    TFieldDefs& FieldDefs() { return fieldDefs_; }
    const TFieldDefs& FieldDefs() const { return fieldDefs_; }
    int ValueCount() const { return static_cast<int>(count_); }

private:
    struct TValue {
        std::string text;
        void* object = nullptr;
    };
    // Appends empty entries up to index. Inline for the record loop, which fills the columns
    // in order: each one is the next entry, kept from an earlier record.
    TValue& Entry(int index) {
        const auto i = static_cast<std::size_t>(index);
        if (i == count_ && i < values_.size()) {
            values_[i].text.clear();
            values_[i].object = nullptr;
            ++count_;
        } else if (i >= count_) {
            Grow(i + 1);
        }
        return values_[i];
    }
    void Grow(std::size_t count);
    [[noreturn]] void RaiseFieldTextError() const;
    static inline const std::string kEmptyText;
    void ResetValues() { count_ = 0; }
    void Notify(int index) {
        if (!updateLock_) FieldChanged(index);
    }

    TFieldDefs fieldDefs_;
    // Entries beyond count_ are kept with their capacity for the next record.
    std::vector<TValue> values_;
    std::size_t count_ = 0;
    bool modified_ = false;
    std::uint8_t state_ = alsClosed;
    bool updateLock_ = false;
};

}  // namespace vk
