/*
 * Implements the base cursor navigation on top of the subclass's RecNo, RecordCount and GoTo,
 * keeps end of data in eof_, and stores only the name in a pool.
 */
#include "storage/record_list.h"

#include "common/format.h"
#include "storage/storage_texts.h"

namespace vk {

using namespace storage_texts;

TRecordList::TRecordList(std::string name) : name_(std::move(name)) {}

bool TRecordList::IsBOF() const {
    if (!Active()) {
        throw EDataListError(Format(kListNotOpened, name_));
    }
    return RecNo() < 1;
}

void TRecordList::SetDeleted(bool) { throw EDataListError(kDeletedReadOnly); }

void TRecordList::SetIgnored(bool) { throw EDataListError(kIgnoredReadOnly); }

void TRecordList::SaveToPool(TVarPool& pool) const { pool.WriteString(name_); }

void TRecordList::LoadFromPool(TVarPool& pool) { name_ = pool.ReadString(); }

void TRecordList::First() {
    eof_ = RecordCount() == 0;
    if (!eof_) {
        GoTo(0);
    }
}

void TRecordList::Last() {
    // Last always leaves IsEOF true, and it moves nothing when RecNo is already at or past the
    // last record.
    eof_ = RecNo() >= RecordCount() - 1;
    if (!eof_) {
        GoTo(RecordCount() - 1);
        eof_ = true;
    }
}

void TRecordList::Prior() {
    GoTo(RecNo() - 1);
    eof_ = false;
}

void TRecordList::Next() {
    eof_ = RecNo() >= RecordCount() - 1;
    if (!eof_) {
        GoTo(RecNo() + 1);
    }
}

}  // namespace vk
