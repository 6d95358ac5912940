#include "export/xlsx_export_filter.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/format.h"
#include "common/progress_info.h"
#include "export/excel_export_filter.h"
#include "export/export_formats.h"
#include "export/export_texts.h"
#include "fields/data_field_def.h"

namespace vk {
namespace {

constexpr std::size_t kMaxCellText = 32767;  // UTF-16 units of an Excel cell text

// The text cut to what a cell holds, never inside a character.
std::string CellText(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += length == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
        if (units > kMaxCellText) return text.substr(0, i);
        i += length;
    }
    return text;
}

}  // namespace

// The open workbook: the library's objects, the temporary file it is written to and the nine cell
// formats by offset.
struct TXlsxExportFilter::TBook {
    std::unique_ptr<TAtomicFile> file;  // the new workbook beside the target
    std::string tempName;
    std::string tempFolder;  // the library's own scratch files (opened unlinked) go here
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* formats[TExcelExportFilter::kFormatCount] = {};
};

TXlsxExportFilter::TXlsxExportFilter(const std::string& fileName)
    : TExportFilter(fileName, ExportFormatOf(kXlsxFormatID)) {}

TXlsxExportFilter::~TXlsxExportFilter() { Discard(); }

bool TXlsxExportFilter::Active() const { return book_ != nullptr; }

const std::string& TXlsxExportFilter::TempFileName() const {
    static const std::string none;
    return book_ ? book_->tempName : none;
}

double TXlsxExportFilter::LibraryColumnWidth(int width) {
    constexpr double kDigitPixels = 7, kPaddingPixels = 5;  // the library's default font metrics
    const double characters = width / 256.0 - kPaddingPixels / kDigitPixels;
    return characters > 0 ? characters : 0;
}

void TXlsxExportFilter::Discard() {
    if (!book_) return;
    if (book_->workbook) lxw_workbook_free(book_->workbook);
    book_.reset();  // its file goes with it
}

namespace {

void Check(lxw_error error, const std::string& fileName) {
    if (error != LXW_NO_ERROR)
        throw EExportFilterError(vk::Format(export_texts::kXlsxFailed, fileName, lxw_strerror(error)));
}

[[noreturn]] void RaiseSystemError(const std::string& fileName, int error) {
    throw EExportFilterError(vk::Format(export_texts::kXlsxFailed, fileName, std::strerror(error)));
}

}  // namespace

void TXlsxExportFilter::Open() {
    TExportFilter::Open();
    auto book = std::make_unique<TBook>();
    const std::filesystem::path target(FileName());
    book->tempFolder = target.has_parent_path() ? target.parent_path().string() : ".";
    try {
        book->file = std::make_unique<TAtomicFile>(OutputPathFor(FileName()));
    } catch (const EAtomicFileError& e) {
        RaiseSystemError(FileName(), e.SystemError);
    }
    book->tempName = book->file->TempName();
    book_ = std::move(book);  // from here on Discard removes the temporary file

    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = book_->tempFolder.data();
    book_->workbook = workbook_new_opt(book_->tempName.c_str(), &options);
    if (!book_->workbook) {
        Discard();
        throw EExportFilterError(vk::Format(export_texts::kXlsxFailed, FileName(), "workbook_new_opt"));
    }
    try {
        book_->sheet = workbook_add_worksheet(book_->workbook, export_texts::kExcelSheetName);
        if (!book_->sheet) Check(LXW_ERROR_MEMORY_MALLOC_FAILED, FileName());
        for (int offset = 0; offset < TExcelExportFilter::kFormatCount; ++offset) {
            lxw_format* format = workbook_add_format(book_->workbook);
            const TExcelFormatSpec& spec = TExcelExportFilter::FormatSpec(offset);
            format_set_font_name(format, export_texts::kExcelFontName);
            format_set_font_size(format, TExcelExportFilter::kFontSize);
            if (offset == TExcelExportFilter::foHeader) format_set_bold(format);
            const char* number = spec.NumberFormat ? spec.NumberFormat : TExcel97ExportFilter::kCurrencyFormat;
            if (*number) format_set_num_format(format, number);
            if (spec.Alignment == TExcelHorizontalAlignment::Right) format_set_align(format, LXW_ALIGN_RIGHT);
            book_->formats[offset] = format;
        }
        // Widths and the header row as the Excel 97 sheet has them.
        const TFieldDefs& defs = FieldDefs();
        for (int i = 0; i < defs.Count(); ++i) {
            const TFieldDef& def = defs[i];
            const int known = def.ValueLength() != 0 ? def.ValueLength() : std::max(def.Size(), 0);
            const int width = TExcelExportFilter::ColumnWidth(static_cast<int>(Utf8Length(def.Name())), known);
            const auto column = static_cast<lxw_col_t>(i);
            Check(worksheet_set_column(book_->sheet, column, column, LibraryColumnWidth(width), nullptr), FileName());
            Check(worksheet_write_string(book_->sheet, 0, column, CellText(def.Name()).c_str(),
                                         book_->formats[TExcelExportFilter::foHeader]),
                  FileName());
        }
    } catch (...) {
        Discard();
        throw;
    }
    currentRow_ = 1;
}

void TXlsxExportFilter::WriteRecord() {
    if (!book_) throw EExportFilterError(vk::Format(export_texts::kXlsxFailed, FileName(), "not open"));
    const TFieldDefs& defs = FieldDefs();
    for (int i = 0; i < defs.Count(); ++i) {
        const std::string value = GetFieldValue(i);
        if (!value.empty()) WriteCell(i, value, defs[i].DataType());
    }
    ++currentRow_;
}

void TXlsxExportFilter::WriteCell(int column, const std::string& value, int dataType) {
    std::optional<TExcelCellValue> cell;
    try {
        cell = TExcelExportFilter::CellValue(value, dataType);
    } catch (const EConvertError& error) {
        HandleConversionError(column, error);  // returns when the cell is to stay empty
        return;
    }
    lxw_worksheet* sheet = book_->sheet;
    const auto row = static_cast<lxw_row_t>(currentRow_);
    const auto col = static_cast<lxw_col_t>(column);
    lxw_format* format = book_->formats[TExcelExportFilter::FormatOffset(dataType)];
    lxw_error error = LXW_NO_ERROR;
    switch (cell->Kind) {
    case TExcelCellValue::ckInteger:
    case TExcelCellValue::ckNumber:
        error = worksheet_write_number(sheet, row, col, cell->Number, format);
        break;
    case TExcelCellValue::ckLogical:
        error = worksheet_write_boolean(sheet, row, col, cell->Logical ? 1 : 0, format);
        break;
    case TExcelCellValue::ckText:
        error = worksheet_write_string(sheet, row, col, CellText(cell->Text).c_str(), format);
        break;
    }
    Check(error, FileName());
}

void TXlsxExportFilter::Close() {
    TExportFilter::Close();
    if (!book_) return;
    std::optional<TWaitInfo> wait;
    if (TExcelExportFilter::ShowsWaitWindow(currentRow_))
        wait.emplace(TExcelExportFilter::kCopyFilesAnimation, export_texts::kExcelSaveText,
                     export_texts::kExcelSaveTitle);
    lxw_workbook* workbook = book_->workbook;
    book_->workbook = nullptr;  // workbook_close frees it whatever the outcome
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        Discard();
        Check(error, FileName());
    }
    try {
        book_->file->Commit();
    } catch (const EAtomicFileError& e) {
        Discard();
        RaiseSystemError(FileName(), e.SystemError);
    }
    book_.reset();
}

}  // namespace vk
