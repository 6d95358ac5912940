#pragma once
// Excel export: format 5 writes an Excel 5.0 workbook (BIFF5), format 6 an Excel 97 workbook
// (BIFF8). One worksheet "Mappe1": row 1 holds the field names in bold, every further row one
// record; each value becomes a cell of its column's data type with a number format per type.
// The whole workbook lives in memory until Close saves it; an export that fails before Close
// leaves no file.
#include <memory>
#include <string>

#include "excel/workbook.h"
#include "export/export_filter.h"

namespace vk {

// A value converted by the Excel export's rules for its column's data type: the kind of cell it
// becomes and its content. Shared by every writer that produces an Excel sheet.
struct TExcelCellValue {
    enum TKind { ckText, ckInteger, ckNumber, ckLogical };
    TKind Kind = ckText;
    std::string Text;  // ckText
    double Number = 0;  // ckInteger (a whole number) and ckNumber
    bool Logical = false;  // ckLogical
};

// Number format and horizontal alignment of one of the nine cell formats.
struct TExcelFormatSpec {
    const char* NumberFormat;  // "" = general; nullptr = the version's currency format
    TExcelHorizontalAlignment Alignment;
};

class TExcelExportFilter : public TExportFilter {
public:
    // Cell formats added by SetDefaults, as offsets from FirstOwnFormat().
    enum TFormatOffset : int {
        foHeader = 0,
        foText = 1,
        foInteger = 2,
        foFloat = 3,
        foDate = 4,
        foCurrency = 5,
        foTime = 6,
        foDateTime = 7,
        foLogical = 8,
    };
    // Saving more rows than this shows the wait window.
    static constexpr int kWaitRows = 20000;
    static constexpr int kCopyFilesAnimation = 4;  // the wait window's file-copy animation
    static constexpr int kMaxColumnWidth = 50000;
    static constexpr int kFormatCount = 9;
    static constexpr double kFontSize = 10;  // both fonts, in points

    explicit TExcelExportFilter(const std::string& fileName);
    ~TExcelExportFilter() override;

    // The engine's workbook version written on save.
    virtual int FileVersion() const { return TExcelWorkbook::kExcel5; }
    // The workbook index of the first cell format the filter adds.
    virtual int FirstOwnFormat() const { return TExcelWorkbook::BuiltInFormatCount(FileVersion()); }
    virtual std::string CurrencyFormat() const;

    bool Active() const override { return !Workbook->FileName().empty(); }
    // A fresh workbook in FileVersion() with the logical texts, the two fonts and the nine
    // cell formats.
    void SetDefaults() override;
    void Open() override;  // sheet, column widths, header row
    void Close() override;  // saves the workbook
    void WriteRecord() override;
    bool Configure(TWindowRef) override { return true; }  // nothing to configure

    // The width of a column in 1/256 of a character for a field name of `nameLength`
    // characters and a longest value of `valueLength` (0 when unknown).
    static int ColumnWidth(int nameLength, int valueLength);
    // The cell format offset of a data type.
    static int FormatOffset(int dataType);
    // The number format and alignment of a cell format offset (0 .. kFormatCount - 1).
    static const TExcelFormatSpec& FormatSpec(int offset);
    // The cell a non-empty value of the data type becomes; raises EConvertError for a value
    // that cannot be read as a logical value, number or amount (types 3, 4 and 6).
    static TExcelCellValue CellValue(const std::string& value, int dataType);
    // Whether saving `rows` sheet rows shows the wait window.
    static bool ShowsWaitWindow(int rows) { return rows > kWaitRows; }

    bool WriteHeaderRow() const { return writeHeaderRow_; }
    int CurrentRow() const { return currentRow_; }
    const TExcelWorkbook& Book() const { return *Workbook; }

protected:
    // The writer of another version (Excel 97).
    TExcelExportFilter(const std::string& fileName, const TExportFormat& format);

private:
    void WriteColumns();
    // Writes one value of the current record into its column with the format of its type;
    // a value that cannot be read leaves no cell when OnFieldError lets the export go on.
    void WriteCell(TExcelWorksheet& sheet, int column, const std::string& value, int dataType);
    // Raises the German message of a failure of the workbook engine.
    [[noreturn]] void RaiseEngineError() const;

    std::unique_ptr<TExcelWorkbook> Workbook;
    bool writeHeaderRow_ = true;
    int currentRow_ = 0;
};

class TExcel97ExportFilter : public TExcelExportFilter {
public:
    // Sets the workbook up again: the base constructor could only see the Excel 5.0 version.
    explicit TExcel97ExportFilter(const std::string& fileName);

    static constexpr const char* kCurrencyFormat = "#,##0.00 €;-#,##0.00 €";

    int FileVersion() const override { return TExcelWorkbook::kExcel97; }
    std::string CurrencyFormat() const override;
};

// Reads a currency amount ("1.234,56 €", "-12,50 EUR"): digits and separators only, thousands
// separators dropped; a minus sign anywhere makes it negative. Raises EConvertError.
double ParseCurrency(const std::string& value);

}  // namespace vk
