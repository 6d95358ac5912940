#pragma once
// The abstract cursor over a sequence of records: name, open state, current record number
// (0-based) and navigation. Next on the last record only sets IsEOF, so a loop that processes
// the current record and calls Next until IsEOF processes every record once.
#include <cstdint>
#include <string>

#include "common/exception.h"
#include "storage/pool_storable.h"

namespace vk {

VK_DECLARE_ERROR(EDataListError, Exception);

class TRecordList : public IPoolStorable {
public:
    explicit TRecordList(std::string name);
    ~TRecordList() override = default;

    virtual bool Active() const = 0;
    virtual bool IsBOF() const;  // raises "%s\ris not opened." when not Active
    virtual std::int32_t RecNo() const = 0;
    virtual std::int32_t RecordCount() const = 0;
    virtual bool Deleted() const { return false; }
    virtual void SetDeleted(bool flag);  // read-only in the base class
    virtual bool Ignored() const { return false; }
    virtual void SetIgnored(bool flag);  // read-only in the base class
    virtual void Open() = 0;
    virtual void Close() = 0;
    void SaveToPool(TVarPool& pool) const override;  // the name as a text item
    void LoadFromPool(TVarPool& pool) override;
    virtual void First();
    virtual void Last();
    virtual void Prior();
    virtual void Next();
    virtual bool IsFirst() const { return RecNo() == 0; }
    virtual bool IsEOF() const { return eof_; }
    virtual void GoTo(std::int32_t index) = 0;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

protected:
    bool eof_ = false;

private:
    std::string name_;
};

}  // namespace vk
