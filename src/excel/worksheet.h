#pragma once
// One worksheet: its name, column widths and cells. Cells are addressed by 0-based column and row.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "excel/excel_cell.h"

namespace vk {

class TExcelWorkbook;

class TExcelWorksheet {
public:
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxRows = 65536;  // Excel 97; Excel 5.0 sheets end at 16384 (checked on save)
    static constexpr int kMaxColumnWidth = 65535;
    static constexpr int kMaxSheetNameLength = 31;

    TExcelWorksheet(TExcelWorkbook& workbook, std::string name);
    TExcelWorksheet(const TExcelWorksheet&) = delete;
    TExcelWorksheet& operator=(const TExcelWorksheet&) = delete;

    const std::string& Name() const { return SheetName; }
    // 1 to 31 characters, none of : \ / ? * [ ]; unique in the workbook (ignoring case).
    void SetName(const std::string& name);

    // Column widths in 1/256 of the width of a character, 0 .. 65535.
    void ClearColumns();
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;  // -1 when the column has no setting

    // Writing a cell replaces the one at the same place. `format` is a cell format index of the
    // workbook (TExcelWorkbook::kDefaultCellFormat or one returned by AddCellFormat).
    void WriteText(int column, int row, std::string_view utf8, int format);
    void WriteInteger(int column, int row, std::int32_t value, int format);
    void WriteNumber(int column, int row, double value, int format);  // finite values only
    void WriteLogical(int column, int row, bool value, int format);
    void WriteText(int column, int row, std::string_view utf8);
    void WriteInteger(int column, int row, std::int32_t value);
    void WriteNumber(int column, int row, double value);
    void WriteLogical(int column, int row, bool value);

    // The cell or nullptr; the pointer stays valid until the next write into the same row.
    const TExcelCell* Cell(int column, int row) const;
    // Sets the format of an existing cell; false when there is no cell.
    bool SetCellFormat(int column, int row, int format);

    int RowCount() const { return static_cast<int>(Rows.size()); }  // 1 + the last row with cells
    const std::vector<TExcelCell>& RowCells(int row) const { return Rows[static_cast<std::size_t>(row)]; }
    std::size_t CellCount() const { return Cells; }
    std::size_t MemoryUsage() const;

private:
    TExcelWorkbook& Workbook;
    std::string SheetName;
    std::vector<std::int32_t> Widths;
    std::vector<std::vector<TExcelCell>> Rows;
    std::size_t Cells = 0;
    std::size_t RowSizeHint = 1;  // cells of the last row started: the next row likely has as many

    TExcelCell& Put(int column, int row, TExcelCellType type, int format);
    TExcelCell* Find(int column, int row);
};

}  // namespace vk
