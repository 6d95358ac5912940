/*
 * Builds an Excel workbook in memory from the export's records and saves it when the export
 * closes. SetDefaults creates the workbook with two fonts and nine cell formats; the formats must
 * sit at FirstOwnFormat() plus their offset, because every write adds FormatOffset of the data
 * type to that index. Open reuses or adds sheet 0, writes column widths and the optional header
 * row, and sets the file name, which also makes Active true. Each WriteRecord turns its non-empty
 * values into cells through CellValue and moves currentRow_ down one row. Close saves the workbook
 * and clears the file name.
 */
#include "export/excel_export_filter.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/error_texts.h"
#include "common/format.h"
#include "common/message_box.h"
#include "common/progress_info.h"
#include "common/regional.h"
#include "export/export_formats.h"
#include "export/export_texts.h"
#include "fields/data_field_def.h"

namespace vk {
namespace {

// The cell formats in offset order; the header uses the bold font, all others the regular one.
constexpr TExcelFormatSpec kFormats[TExcelExportFilter::kFormatCount] = {
    {"", TExcelHorizontalAlignment::General},  // header
    {"", TExcelHorizontalAlignment::General},  // text
    {"#,##0", TExcelHorizontalAlignment::Right},  // Ganzzahl
    {"#,##0.00;-#,##0.00", TExcelHorizontalAlignment::Right},  // Fließkomma
    {"DD.MM.YY", TExcelHorizontalAlignment::Right},  // Datum
    {nullptr, TExcelHorizontalAlignment::Right},  // Währung: CurrencyFormat()
    {"hh:mm:ss", TExcelHorizontalAlignment::Right},  // Zeit
    {"DD.MM.YYYY hh:mm:ss", TExcelHorizontalAlignment::Right},  // Datum/Zeit
    {"", TExcelHorizontalAlignment::General},  // Ja/Nein
};

// Line breaks of a text cell: the encoded pairs decoded, every break one LF.
std::string CellLines(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    AppendLineBreaksAs(out, DecodeLineBreaks(value), "\n");
    return out;
}

// A quick scan for a CR or the encoded break mark, so that text without either is written as it
// stands and skips the decoding copy in CellLines.
bool HasLineBreakMarks(const std::string& value) {
    return value.find('\r') != std::string::npos || value.find("\xC2\x8D") != std::string::npos;
}

}  // namespace

// CurrencyAmount returns the bare amount and reports a minus sign through `negative`. The sign is
// applied only to a non-zero amount, so "-0,00 €" gives 0 and not -0.
double ParseCurrency(const std::string& value) {
    bool negative = false;
    const double amount = StrToFloat(CurrencyAmount(value, negative), GermanFormatSettings());
    return negative && amount != 0 ? -amount : amount;
}

TExcelExportFilter::TExcelExportFilter(const std::string& fileName)
    : TExcelExportFilter(fileName, ExportFormatOf(kExcel5FormatID)) {}

TExcelExportFilter::TExcelExportFilter(const std::string& fileName, const TExportFormat& format)
    : TExportFilter(fileName, format) {
    // Virtual calls made inside this constructor resolve to TExcelExportFilter's own versions,
    // even while a TExcel97ExportFilter is being built; that is why the derived constructor runs
    // SetDefaults a second time.
    SetDefaults();
}

TExcelExportFilter::~TExcelExportFilter() = default;

std::string TExcelExportFilter::CurrencyFormat() const { return "#0.00 €"; }

void TExcelExportFilter::SetDefaults() {
    writeHeaderRow_ = true;
    // A new workbook replaces any earlier one, so calling this again drops every sheet, font and
    // format added before.
    Workbook = std::make_unique<TExcelWorkbook>();
    Workbook->SetVersion(FileVersion());
    Workbook->SetLogicalTexts("1", "0");
    const int boldFont = Workbook->AddFont();
    Workbook->Font(boldFont) = {export_texts::kExcelFontName, kFontSize, true};
    const int regularFont = Workbook->AddFont();
    Workbook->Font(regularFont) = {export_texts::kExcelFontName, kFontSize, false};
    for (int offset = 0; offset < static_cast<int>(std::size(kFormats)); ++offset) {
        const int index = Workbook->AddCellFormat();
        // The engine hands out format indices in sequence; if they do not start at
        // FirstOwnFormat(), every cell would get another type's format, so setup stops here
        // instead.
        if (index != FirstOwnFormat() + offset)
            throw EExportFilterError("Excel cell format index does not match FirstOwnFormat.");
        TExcelCellFormat& format = Workbook->CellFormat(index);
        const TExcelFormatSpec& spec = kFormats[offset];
        format.FontIndex = offset == foHeader ? boldFont : regularFont;
        // The currency entry has no fixed text; the virtual CurrencyFormat supplies the one for
        // this version.
        format.NumberFormat = spec.NumberFormat != nullptr ? spec.NumberFormat : CurrencyFormat();
        format.HorizontalAlignment = spec.Alignment;
    }
}

// Example: a name of 6 characters with values of 8 gives max(10, 8) = 10, so 10 * 280 + 150 =
// 2950. A name of 200 gives 57270, which is capped at 50000. The product is worked out in long
// long, so a large value is capped before it can overflow int.
int TExcelExportFilter::ColumnWidth(int nameLength, int valueLength) {
    const int w = std::max(nameLength + 4, valueLength);
    return static_cast<int>(std::min<long long>(w * 280LL + 150, kMaxColumnWidth));
}

int TExcelExportFilter::FormatOffset(int dataType) {
    switch (dataType) {
    case dtInteger:
        return foInteger;
    case dtBoolean:
        return foLogical;
    case dtFloat:
        return foFloat;
    case dtDate:
        return foDate;
    case dtCurrency:
        return foCurrency;
    case dtTime:
        return foTime;
    case dtDateTime:
        return foDateTime;
    // Every other type, text included, is written as a text cell.
    default:
        return foText;
    }
}

const TExcelFormatSpec& TExcelExportFilter::FormatSpec(int offset) {
    // An offset out of range is clamped instead of indexing past the table: -1 gives the header
    // entry and 12 gives the logical one.
    return kFormats[static_cast<std::size_t>(std::clamp(offset, 0, kFormatCount - 1))];
}

TExcelCellValue TExcelExportFilter::CellValue(const std::string& value, int dataType) {
    TExcelCellValue cell;
    switch (dataType) {
    case dtInteger: {
        std::int64_t number = 0;
        // An integer text that cannot be read is written as 0 and is not raised as an error.
        if (!TryStrToInt(value, number)) number = 0;
        cell.Kind = TExcelCellValue::ckInteger;
        cell.Number = static_cast<double>(number);
        break;
    }
    case dtBoolean:
        cell.Kind = TExcelCellValue::ckLogical;
        cell.Logical = StrToLogical(value);
        break;
    case dtFloat:
        cell.Kind = TExcelCellValue::ckNumber;
        cell.Number = StrToFloat(value, GermanFormatSettings());
        break;
    case dtCurrency:
        cell.Kind = TExcelCellValue::ckNumber;
        cell.Number = ParseCurrency(value);
        break;
    case dtDate:
    case dtTime:
    // These keep the default kind, ckText.
    case dtDateTime:  // kept as the text the user formatted
        cell.Text = value;
        break;
    default:
        cell.Text = HasLineBreakMarks(value) ? CellLines(value) : value;
        break;
    }
    return cell;
}

void TExcelExportFilter::Open() {
    TExportFilter::Open();
    currentRow_ = 0;
    // Because Active tests this name, the filter counts as active from here until Close has saved
    // the file.
    Workbook->SetFileName(OutputPathFor(FileName()));  // staged during an export run
    // An existing sheet is reused; WriteColumns clears its columns first.
    if (Workbook->SheetCount() == 0) Workbook->AddSheet();
    WriteColumns();
}

void TExcelExportFilter::WriteColumns() {
    TExcelWorksheet& sheet = Workbook->Sheet(0);
    sheet.ClearColumns();
    const TFieldDefs& defs = FieldDefs();
    for (int i = 0; i < defs.Count(); ++i) {
        const TFieldDef& def = defs[i];
        // The longest value is used when it is known; otherwise the field size is used, with a
        // negative size counted as 0.
        const int known = def.ValueLength() != 0 ? def.ValueLength() : std::max(def.Size(), 0);
        sheet.SetColumnWidth(i, ColumnWidth(static_cast<int>(Utf8Length(def.Name())), known));
        if (writeHeaderRow_) sheet.WriteText(i, 0, def.Name(), FirstOwnFormat() + foHeader);
    }
    // Records start below the header when there is one.
    currentRow_ = writeHeaderRow_ ? 1 : 0;
}

void TExcelExportFilter::WriteRecord() {
    TExcelWorksheet& sheet = Workbook->Sheet(0);
    const TFieldDefs& defs = FieldDefs();
    try {
        for (int i = 0; i < defs.Count(); ++i) {
            const std::string value = GetFieldValue(i);
            // An empty value writes no cell, but the row still advances at the end of the loop.
            if (!value.empty()) WriteCell(sheet, i, value, defs[i].DataType());
        }
    } catch (const EExcelError&) {
        RaiseEngineError();
    }
    ++currentRow_;
}

void TExcelExportFilter::RaiseEngineError() const {
    // The engine's own text is English; its failures here are a sheet that is full.
    throw EExportFilterError(vk::Format(export_texts::kExcelFailed, KeepBars(FileName())));
}

void TExcelExportFilter::WriteCell(TExcelWorksheet& sheet, int column, const std::string& value, int dataType) {
    const int row = currentRow_;
    const int format = FirstOwnFormat() + FormatOffset(dataType);
    try {
        const TExcelCellValue cell = CellValue(value, dataType);
        switch (cell.Kind) {
        case TExcelCellValue::ckInteger:
            // A whole number beyond 32 bits keeps its value as a number cell instead of
            // becoming 0.
            if (cell.Number < std::numeric_limits<std::int32_t>::min() ||
                cell.Number > std::numeric_limits<std::int32_t>::max())
                sheet.WriteNumber(column, row, cell.Number, format);
            else
                sheet.WriteInteger(column, row, static_cast<std::int32_t>(cell.Number), format);
            break;
        case TExcelCellValue::ckNumber:
            sheet.WriteNumber(column, row, cell.Number, format);
            break;
        case TExcelCellValue::ckLogical:
            sheet.WriteLogical(column, row, cell.Logical, format);
            break;
        case TExcelCellValue::ckText:
            sheet.WriteText(column, row, cell.Text, format);
            break;
        }
    } catch (const EConvertError& error) {
        HandleConversionError(column, error);  // returns when the cell is to stay empty
    }
}

void TExcelExportFilter::Close() {
    TExportFilter::Close();
    std::optional<TWaitInfo> wait;
    // currentRow_ includes the header row. The optional lives to the end of this method, so the
    // window stays up for the whole save.
    if (ShowsWaitWindow(currentRow_))
        wait.emplace(kCopyFilesAnimation, export_texts::kExcelSaveText, export_texts::kExcelSaveTitle);
    Workbook->Sheet(0).SetName(export_texts::kExcelSheetName);
    try {
        Workbook->Save();
    } catch (const EExcelFileError& e) {
        // Named as the user knows the file, in the words of the other writers.
        throw EExportFilterError(FileErrorText(e.Creating ? error_texts::kCreateFailed : error_texts::kWriteFailed,
                                               FileName(), e.SystemError));
    } catch (const EExcelError&) {
        RaiseEngineError();
    }
    // This is reached only after a successful save; a failed save raises first and leaves Active
    // true.
    Workbook->SetFileName({});
}

TExcel97ExportFilter::TExcel97ExportFilter(const std::string& fileName)
    : TExcelExportFilter(fileName, ExportFormatOf(kExcel97FormatID)) {
    // This builds the workbook again with FileVersion now resolving to Excel 97, replacing the one
    // the base constructor created.
    SetDefaults();
}

std::string TExcel97ExportFilter::CurrencyFormat() const { return kCurrencyFormat; }

}  // namespace vk
