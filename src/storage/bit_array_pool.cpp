/*
 * Keeps a bit array in a TDataPool and reads and writes one byte for each bit access. SetBit reads
 * the byte first and writes it back only when the bit changes, so clearing a bit that is already
 * clear never extends the file.
 */
#include "storage/bit_array_pool.h"

#include "common/file_utils.h"

namespace vk {

TBitArrayPool::TBitArrayPool(std::string fileName)
    : pool_(std::make_unique<TDataPool>(fileName.empty() ? TempFileName() : std::move(fileName))) {}

TBitArrayPool::~TBitArrayPool() = default;

void TBitArrayPool::Open() { pool_->Open(); }

void TBitArrayPool::Close() { pool_->Close(); }

void TBitArrayPool::Truncate() { pool_->Truncate(); }

bool TBitArrayPool::GetBit(std::int64_t index) {
    unsigned char byte = 0;
    pool_->Read(&byte, index / 8, 1);
    // Index 10 reads byte 1 and tests bit 2 (mask 4).
    return (byte >> (index % 8)) & 1u;
}

void TBitArrayPool::SetBit(std::int64_t index, bool value) {
    unsigned char byte = 0;
    pool_->Read(&byte, index / 8, 1);
    const auto mask = static_cast<unsigned char>(1u << (index % 8));
    if (((byte & mask) != 0) == value) {
        return;
    }
    byte = static_cast<unsigned char>(value ? byte | mask : byte & ~mask);
    pool_->Write(&byte, index / 8, 1);
}

}  // namespace vk
