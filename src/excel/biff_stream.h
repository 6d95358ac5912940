#pragma once
// BIFF records into the workbook stream: each record is assembled in a small buffer (id, length,
// data) and handed to the compound file when it ends. Excel 97 records carry at most 8224 data
// bytes, Excel 5.0 records 2080; longer data goes on in CONTINUE records.
#include <cstdint>
#include <string_view>
#include <vector>

#include "excel/compound_file.h"

namespace vk {

class TBiffStream {
public:
    TBiffStream(TCompoundFileWriter& file, std::size_t maxRecordData);

    void Begin(std::uint16_t id);
    void U8(std::uint8_t value);
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void F64(double value);
    void Bytes(const void* data, std::size_t size);
    void End();

    // Data bytes still free in the open record.
    std::size_t Room() const { return MaxData - (Record.size() - kHeaderSize); }
    // Ends the open record and opens a CONTINUE record.
    void Continue();
    // Stream position of the next byte written (inside the open record) or of the next record.
    std::uint64_t Position() const { return File.Position() + Record.size(); }
    // Offset of the next byte from the start of the open record, header included.
    std::size_t RecordOffset() const { return Record.size(); }
    void Patch32(std::uint64_t position, std::uint32_t value);

    static constexpr std::size_t kHeaderSize = 4;
    static constexpr std::uint16_t kContinue = 0x003C;

private:
    TCompoundFileWriter& File;
    std::size_t MaxData;
    std::vector<unsigned char> Record;
    bool Open = false;

    unsigned char* Grow(std::size_t size);
};

// The RK form of `value` (a 30-bit integer or the top 30 bits of a double, either optionally
// scaled by 100) when it represents the value exactly.
bool EncodeRk(double value, std::uint32_t& rk);
double DecodeRk(std::uint32_t rk);

}  // namespace vk
