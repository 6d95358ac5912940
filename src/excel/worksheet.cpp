/*
 * Stores a worksheet's cells as one vector per row, each kept sorted by column, so lookups use
 * binary search and writes in ascending column order only append. Every typed write goes through
 * Put, which checks the address and the workbook's cell format, grows the row list and then
 * inserts or reuses the cell. The typed writer then fills the cell's Data or number. A text cell
 * holds the index returned by the workbook's AddString, not the text itself. Column widths live in
 * a fixed vector of kMaxColumns entries where -1 means no setting.
 */
#include "excel/worksheet.h"

#include <algorithm>
#include <cmath>

#include "common/codepage.h"
#include "excel/workbook.h"

namespace vk {

namespace {

void CheckColumn(int column) {
    if (column < 0 || column >= TExcelWorksheet::kMaxColumns)
        throw EExcelError("Column " + std::to_string(column) + " is out of range (0 .. 255).");
}

void CheckCell(int column, int row) {
    CheckColumn(column);
    if (row < 0 || row >= TExcelWorksheet::kMaxRows)
        throw EExcelError("Row " + std::to_string(row) + " is out of range (0 .. 65535).");
}

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII letters compare without case and every other byte, including UTF-8 sequences, must match
// exactly. Strings of different byte lengths never match.
bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

}  // namespace

TExcelWorksheet::TExcelWorksheet(TExcelWorkbook& workbook, std::string name)
    : Workbook(workbook), SheetName(std::move(name)), Widths(kMaxColumns, -1) {}

void TExcelWorksheet::SetName(const std::string& name) {
    // The length is counted with Utf8Length rather than in bytes, so a name of 31 characters may
    // take more than 31 bytes.
    const std::size_t length = Utf8Length(name);
    if (length == 0 || length > kMaxSheetNameLength)
        throw EExcelError("A sheet name has 1 to 31 characters: \"" + name + "\".");
    if (name.find_first_of(":\\/?*[]") != std::string::npos)
        throw EExcelError("A sheet name must not contain : \\ / ? * [ or ]: \"" + name + "\".");
    // The sheet itself is skipped, so renaming a sheet to its own name in another case succeeds.
    for (int i = 0; i < Workbook.SheetCount(); ++i) {
        const TExcelWorksheet& other = Workbook.Sheet(i);
        if (&other != this && SameName(other.Name(), name))
            throw EExcelError("The workbook already has a sheet named \"" + name + "\".");
    }
    SheetName = name;
}

void TExcelWorksheet::ClearColumns() { std::fill(Widths.begin(), Widths.end(), -1); }

void TExcelWorksheet::SetColumnWidth(int column, int width) {
    CheckColumn(column);
    if (width < 0 || width > kMaxColumnWidth)
        throw EExcelError("Column width " + std::to_string(width) + " is out of range (0 .. 65535).");
    Widths[static_cast<std::size_t>(column)] = width;
}

int TExcelWorksheet::ColumnWidth(int column) const {
    CheckColumn(column);
    return Widths[static_cast<std::size_t>(column)];
}

TExcelCell& TExcelWorksheet::Put(int column, int row, TExcelCellType type, int format) {
    CheckCell(column, row);
    if (!Workbook.IsCellFormat(format)) throw EExcelError("Cell format " + std::to_string(format) + " does not exist.");
    // Writing row 10 into an empty sheet creates rows 0 to 9 as empty vectors, and RowCount
    // becomes 11.
    if (static_cast<std::size_t>(row) >= Rows.size()) Rows.resize(static_cast<std::size_t>(row) + 1);
    std::vector<TExcelCell>& cells = Rows[static_cast<std::size_t>(row)];
    // A new row reserves room for as many cells as the last row that grew, so filling rows of
    // equal width avoids repeated reallocation.
    if (cells.empty()) cells.reserve(RowSizeHint);
    auto at = cells.end();
    // Fast path: if the row is empty or its last cell lies left of `column`, the new cell goes at
    // the end without a search. With cells at columns 0 and 3, writing column 5 appends; writing
    // column 3 finds the existing cell and reuses it.
    if (!cells.empty() && cells.back().Column() >= column) {
        at = std::lower_bound(cells.begin(), cells.end(), column,
                              [](const TExcelCell& cell, int col) { return cell.Column() < col; });
    }
    // Only a new cell raises the count and the hint. The insert may reallocate the row, which is
    // why pointers from Cell stay valid only until the next write into the same row.
    if (at == cells.end() || at->Column() != column) {
        at = cells.insert(at, TExcelCell{});
        ++Cells;
        RowSizeHint = cells.size();
    }
    // Set runs on new and reused cells alike, so rewriting a cell replaces its type and format as
    // well as its value.
    at->Set(column, type, format);
    return *at;
}

TExcelCell* TExcelWorksheet::Find(int column, int row) {
    // There is no upper bound check here: a column of 256 or more, or a row past the last one, is
    // simply not found.
    if (column < 0 || row < 0 || static_cast<std::size_t>(row) >= Rows.size()) return nullptr;
    std::vector<TExcelCell>& cells = Rows[static_cast<std::size_t>(row)];
    auto at = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const TExcelCell& cell, int col) { return cell.Column() < col; });
    return at != cells.end() && at->Column() == column ? &*at : nullptr;
}

void TExcelWorksheet::WriteText(int column, int row, std::string_view utf8, int format) {
    // The address is checked before AddString so that a bad address throws without adding the text
    // to the workbook's string table.
    CheckCell(column, row);
    const std::uint32_t index = Workbook.AddString(utf8);
    Put(column, row, TExcelCellType::Text, format).Data[0] = index;
}

void TExcelWorksheet::WriteInteger(int column, int row, std::int32_t value, int format) {
    // A negative value is stored as its two's-complement bit pattern in Data[0].
    Put(column, row, TExcelCellType::Integer, format).Data[0] = static_cast<std::uint32_t>(value);
}

void TExcelWorksheet::WriteNumber(int column, int row, double value, int format) {
    // NaN and the infinities are rejected before any cell is created or changed.
    if (!std::isfinite(value)) throw EExcelError("A number cell needs a finite value.");
    Put(column, row, TExcelCellType::Number, format).SetNumber(value);
}

void TExcelWorksheet::WriteLogical(int column, int row, bool value, int format) {
    Put(column, row, TExcelCellType::Logical, format).Data[0] = value ? 1 : 0;
}

void TExcelWorksheet::WriteText(int column, int row, std::string_view utf8) {
    WriteText(column, row, utf8, TExcelWorkbook::kDefaultCellFormat);
}

void TExcelWorksheet::WriteInteger(int column, int row, std::int32_t value) {
    WriteInteger(column, row, value, TExcelWorkbook::kDefaultCellFormat);
}

void TExcelWorksheet::WriteNumber(int column, int row, double value) {
    WriteNumber(column, row, value, TExcelWorkbook::kDefaultCellFormat);
}

void TExcelWorksheet::WriteLogical(int column, int row, bool value) {
    WriteLogical(column, row, value, TExcelWorkbook::kDefaultCellFormat);
}

const TExcelCell* TExcelWorksheet::Cell(int column, int row) const {
    // Shares Find's lookup. The const return keeps callers from changing the cell through this
    // path.
    return const_cast<TExcelWorksheet*>(this)->Find(column, row);
}

bool TExcelWorksheet::SetCellFormat(int column, int row, int format) {
    // The format is checked even when no cell exists, so an unknown format throws instead of
    // returning false.
    if (!Workbook.IsCellFormat(format)) throw EExcelError("Cell format " + std::to_string(format) + " does not exist.");
    TExcelCell* cell = Find(column, row);
    if (cell == nullptr) return false;
    cell->SetFormat(format);
    return true;
}

std::size_t TExcelWorksheet::MemoryUsage() const {
    // Counts the capacities of the row list, the width vector and each row's cell vector. The
    // sheet name is not counted.
    std::size_t bytes = Rows.capacity() * sizeof(Rows[0]) + Widths.capacity() * sizeof(Widths[0]);
    for (const auto& cells : Rows) bytes += cells.capacity() * sizeof(TExcelCell);
    return bytes;
}

}  // namespace vk
