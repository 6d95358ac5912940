/*
 * Assembles BIFF records in one buffer: Begin writes the id, the U8 to Bytes calls append
 * little-endian data through Grow, which keeps the data within MaxData, and End fills in the
 * length and hands the whole record to the compound file. Each Begin needs a matching End;
 * Continue splits long data. DecodeRk and EncodeRk convert between doubles and the 32-bit RK form.
 */
#include "excel/biff_stream.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "excel/excel_error.h"

namespace vk {

TBiffStream::TBiffStream(TCompoundFileWriter& file, std::size_t maxRecordData) : File(file), MaxData(maxRecordData) {
    // Reserving a whole record means appends checked by Grow never reallocate.
    Record.reserve(kHeaderSize + MaxData);
}

void TBiffStream::Begin(std::uint16_t id) {
    if (Open) throw EExcelError("BIFF record still open.");
    Record.clear();
    // The length bytes stay zero until End knows the data size.
    Record.resize(kHeaderSize);
    Record[0] = static_cast<unsigned char>(id);
    Record[1] = static_cast<unsigned char>(id >> 8);
    Open = true;
}

unsigned char* TBiffStream::Grow(std::size_t size) {
    // Open is tested first because Room would underflow on an empty buffer. With MaxData 8224 and
    // 8220 data bytes written, U32 still fits but F64 throws.
    if (!Open || size > Room()) throw EExcelError("BIFF record overflow.");
    const std::size_t at = Record.size();
    Record.resize(at + size);
    return Record.data() + at;
}

void TBiffStream::U8(std::uint8_t value) { *Grow(1) = value; }

void TBiffStream::U16(std::uint16_t value) {
    unsigned char* p = Grow(2);
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

void TBiffStream::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
}

void TBiffStream::F64(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    U32(static_cast<std::uint32_t>(bits));
    U32(static_cast<std::uint32_t>(bits >> 32));
}

void TBiffStream::Bytes(const void* data, std::size_t size) {
    if (size > 0) std::memcpy(Grow(size), data, size);
}

void TBiffStream::End() {
    if (!Open) throw EExcelError("No BIFF record open.");
    // The length counts data only, without the four header bytes.
    const std::size_t length = Record.size() - kHeaderSize;
    Record[2] = static_cast<unsigned char>(length);
    Record[3] = static_cast<unsigned char>(length >> 8);
    File.Write(Record.data(), Record.size());
    Record.clear();
    Open = false;
}

void TBiffStream::Continue() {
    // The CONTINUE record gets the same MaxData as the record it follows.
    End();
    Begin(kContinue);
}

void TBiffStream::Patch32(std::uint64_t position, std::uint32_t value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    File.Patch(position, bytes, sizeof bytes);
}

double DecodeRk(std::uint32_t rk) {
    double value;
    // Bit 1 marks an integer. The arithmetic shift keeps its sign: 0xFFFFFFFE gives -1.
    if (rk & 2)
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    else
        value = std::bit_cast<double>(static_cast<std::uint64_t>(rk & ~3u) << 32);
    return (rk & 1) ? value / 100 : value;
}

namespace {

// The signed 30-bit range an RK integer can hold.
constexpr double kRkIntMin = -(1 << 29);
constexpr double kRkIntMax = (1 << 29) - 1;

// The RK forms without the scaling flag: a 30-bit integer, or the top 30 bits of the double.
bool IntegerForm(double value, std::uint32_t& rk) {
    // The negated test also rejects NaN.
    if (!(value >= kRkIntMin && value <= kRkIntMax && value == std::floor(value))) return false;
    rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(value)) << 2) | 2;
    return true;
}

bool ShortDoubleForm(double value, std::uint32_t& rk) {
    // This always yields a candidate; EncodeRk's round trip decides whether it is exact.
    rk = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value) >> 32) & ~3u;
    return true;
}

// Comparing bits tells -0.0 from 0.0: -0.0 fails the integer form and is kept by the short double
// form.
bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

bool EncodeRk(double value, std::uint32_t& rk) {
    if (!std::isfinite(value)) return false;
    // Forms are tried in order: integer, short double, then both scaled by 100. For example, 7
    // gives rk 30 (7 << 2 | 2), and 1.5 gives the short double 0x3FF80000.
    for (bool scaled : {false, true}) {
        const double stored = scaled ? value * 100 : value;
        for (auto form : {IntegerForm, ShortDoubleForm}) {
            std::uint32_t candidate;
            if (form(stored, candidate) && Same(DecodeRk(candidate | (scaled ? 1 : 0)), value)) {
                rk = candidate | (scaled ? 1 : 0);
                return true;
            }
        }
    }
    return false;
}

}  // namespace vk
