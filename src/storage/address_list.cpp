/*
 * Implements the state checks and the value buffer of an address list. Open, Close, GoTo, Edit,
 * Post and Cancel only validate state_ and raise EAddressListError; the real work and most state
 * changes are left to derived lists. The first count_ entries of values_ are the current record,
 * and the entries beyond them keep their strings' capacity for the next record. Changes set
 * modified_ and reach FieldChanged through Notify unless BeginUpdate has set the update lock.
 */
#include "storage/address_list.h"

#include "common/format.h"
#include "storage/storage_texts.h"

namespace vk {

using namespace storage_texts;

TAddressList::TAddressList(std::string name) : TRecordList(std::move(name)) {}

void TAddressList::Open() {
    if (Active()) {
        throw EAddressListError(kAlreadyOpened);
    }
}

void TAddressList::Close() {
    if (!Active()) {
        throw EAddressListError(kNotOpenedList);
    }
    if (state_ == alsEdit || state_ == alsAppend) {
        throw EAddressListError(kInEditMode);
    }
}

void TAddressList::SaveToPool(TVarPool& pool) const {
    // The base list's data goes first, then the field definitions; LoadFromPool reads them back in
    // the same order.
    TRecordList::SaveToPool(pool);
    fieldDefs_.SaveToPool(pool);
}

void TAddressList::LoadFromPool(TVarPool& pool) {
    TRecordList::LoadFromPool(pool);
    fieldDefs_.LoadFromPool(pool);
}

void TAddressList::GoTo(std::int32_t index) {
    if (state_ != alsBrowse) {
        throw EAddressListError(kNotInBrowseMode);
    }
    // Valid numbers run from 0 to RecordCount()-1; with no records, every index is refused.
    if (index < 0 || index > RecordCount() - 1) {
        throw EAddressListError(Format(kNoSuchRecord, index));
    }
}

void TAddressList::Grow(std::size_t count) {
    // Empties the entries between the old and the new count, which may hold text from an earlier
    // record: count_ 2 and count 5 empty entries 2, 3 and 4.
    if (count > values_.size()) values_.resize(count);
    for (std::size_t i = count_; i < count; ++i) {
        values_[i].text.clear();
        values_[i].object = nullptr;
    }
    count_ = count;
}

std::string TAddressList::GetFieldValue(int index) const { return FieldText(index); }

void TAddressList::RaiseFieldTextError() const {
    if (state_ == alsClosed) {
        throw EAddressListError(kNotInBrowseMode);
    }
    throw EAddressListError(kInvalidValueIndex);
}

void* TAddressList::GetFieldObject(int index) const {
    // An index outside the buffer gives nullptr instead of raising, unlike FieldText.
    return index >= 0 && static_cast<std::size_t>(index) < count_ ? values_[static_cast<std::size_t>(index)].object
                                                                  : nullptr;
}

void TAddressList::SetFieldValue(int index, const std::string& text) {
    if (state_ != alsEdit && state_ != alsAppend) {
        throw EAddressListError(kNotWritable);
    }
    // A value that is already there changes nothing: no Modified and no notification. A column
    // past the buffer reads as empty, so an empty text adds no entry either.
    if (FieldText(index) == text) {
        return;
    }
    Entry(index).text = text;
    modified_ = true;
    Notify(index);
}

void TAddressList::SetFieldObject(int index, void* object) {
    // Only columns that exist: an index from elsewhere must not grow the buffer at will.
    if (index < 0 || index >= fieldDefs_.Count()) {
        throw EAddressListError(kInvalidValueIndex);
    }
    Entry(index).object = object;
    modified_ = true;
    Notify(index);
}

void TAddressList::SetValues(const std::vector<std::string>& texts) {
    // The whole buffer is replaced, and FieldChanged(-1) is called even while the update lock is
    // set.
    values_.clear();
    values_.reserve(texts.size());
    for (const std::string& text : texts) {
        values_.push_back(TValue{text, nullptr});
    }
    count_ = values_.size();
    FieldChanged(-1);
}

void TAddressList::SetFieldDefs(const TFieldDefs& defs) { fieldDefs_.Assign(defs); }

void TAddressList::FieldChanged(int) {}

void TAddressList::RaiseNotInEditMode() { throw EAddressListError(kNotInEditMode); }

void TAddressList::ClearValues() {
    // Only count_ drops to 0; the entries stay allocated for reuse.
    ResetValues();
    FieldChanged(-1);
}

void TAddressList::Append() {
    if (state_ != alsBrowse) {
        throw EAddressListError(kCantAppend);
    }
    // The record counts as modified even before any value is set.
    ResetValues();
    modified_ = true;
    state_ = alsAppend;
}

void TAddressList::Edit() {
    if (state_ != alsBrowse) {
        throw EAddressListError(kCantEdit);
    }
    // Only modified_ is reset here; the state is still browse.
    modified_ = false;
}

void TAddressList::Post() {
    if (state_ != alsEdit && state_ != alsAppend) {
        throw EAddressListError(kNotInEditMode);
    }
}

void TAddressList::Cancel() {
    if (state_ != alsEdit && state_ != alsAppend) {
        throw EAddressListError(kNotInEditMode);
    }
}

void TAddressList::BeginUpdate() { updateLock_ = true; }

void TAddressList::EndUpdate() {
    // Reports every value as changed once, since Notify skipped the changes while the lock was
    // set.
    updateLock_ = false;
    FieldChanged(-1);
}

}  // namespace vk
