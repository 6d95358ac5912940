#pragma once
// An array of bits stored in a data pool file: bit i is bit (i mod 8) of byte (i div 8),
// counting from the least significant bit. Unwritten bits read as 0.
#include <cstdint>
#include <memory>
#include <string>

#include "storage/data_pool.h"

namespace vk {

class TBitArrayPool {
public:
    // An empty name creates a new temporary file; removing it is the owner's business.
    explicit TBitArrayPool(std::string fileName = {});
    virtual ~TBitArrayPool();
    TBitArrayPool(const TBitArrayPool&) = delete;
    TBitArrayPool& operator=(const TBitArrayPool&) = delete;

    virtual void Open();
    virtual void Close();
    virtual void Truncate();
    bool GetBit(std::int64_t index);
    // Writes only when the bit changes.
    void SetBit(std::int64_t index, bool value);
    bool IsOpen() const { return pool_->IsOpen(); }
    const std::string& FileName() const { return pool_->FileName(); }

private:
    std::unique_ptr<TDataPool> pool_;
};

}  // namespace vk
