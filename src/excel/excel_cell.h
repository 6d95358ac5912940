#pragma once
// One cell of a worksheet in 12 bytes: column, type, cell format and the value (a number, a
// logical, or the index of its text in the workbook's string pool). Rows keep their cells in
// plain vectors, so a sheet of millions of cells needs no object per cell.
#include <cstdint>
#include <cstring>

namespace vk {

enum class TExcelCellType : std::uint8_t { Text = 1, Integer = 2, Number = 3, Logical = 4 };

class TExcelCell {
public:
    int Column() const { return Col; }
    TExcelCellType Type() const { return static_cast<TExcelCellType>(Bits >> 12); }
    int Format() const { return Bits & kFormatMask; }

    std::uint32_t TextIndex() const { return Data[0]; }
    std::int32_t IntegerValue() const { return static_cast<std::int32_t>(Data[0]); }
    bool LogicalValue() const { return Data[0] != 0; }
    // The value of a number or integer cell.
    double NumberValue() const {
        if (Type() == TExcelCellType::Integer) return IntegerValue();
        double value;
        std::memcpy(&value, Data, sizeof value);
        return value;
    }

    static constexpr int kMaxFormat = 0x0FFF;

private:
    friend class TExcelWorksheet;
    static constexpr std::uint16_t kFormatMask = 0x0FFF;

    std::uint16_t Col = 0;
    std::uint16_t Bits = 0;  // type in the top 4 bits, cell format below
    std::uint32_t Data[2] = {0, 0};

    void Set(int column, TExcelCellType type, int format) {
        Col = static_cast<std::uint16_t>(column);
        Bits = static_cast<std::uint16_t>((static_cast<unsigned>(type) << 12) | (format & kFormatMask));
    }
    void SetFormat(int format) { Bits = static_cast<std::uint16_t>((Bits & ~kFormatMask) | (format & kFormatMask)); }
    void SetNumber(double value) { std::memcpy(Data, &value, sizeof value); }
};

static_assert(sizeof(TExcelCell) == 12);

}  // namespace vk
