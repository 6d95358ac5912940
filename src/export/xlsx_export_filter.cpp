/*
 * Writes an export as an .xlsx workbook through libxlsxwriter. Open creates an atomic temporary
 * file next to the target and opens a constant-memory workbook on it, then builds the cell formats
 * and writes the column widths and a header in row 0. Each WriteRecord call then writes one row
 * through WriteCell and advances currentRow_. Close lets the library finish the workbook and
 * commits the temporary file. On any failure Discard frees the workbook and drops TBook before a
 * German EExportFilterError is raised; standard error is silenced while the library runs.
 */
#include "export/xlsx_export_filter.h"

#include <fcntl.h>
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
#include "common/error_texts.h"
#include "common/format.h"
#include "common/message_box.h"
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
    // The UTF-16 units are counted from each lead byte: sequences of one to three bytes count one
    // unit and four-byte ones count two. The cut falls at i, the start of the character that would
    // pass the limit. Example: 32766 ASCII characters followed by a four-byte character reach
    // 32768 units, so only the first 32766 bytes are returned.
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
    // A static empty string lets a reference be returned while no workbook is open.
    static const std::string none;
    return book_ ? book_->tempName : none;
}

double TXlsxExportFilter::LibraryColumnWidth(int width) {
    constexpr double kDigitPixels = 7, kPaddingPixels = 5;  // the library's default font metrics
    // The width is divided by 256, and the padding share of 5/7 character is taken off. Example:
    // 2560 gives 10 - 0.714 = 9.29, and a result below zero becomes 0.
    const double characters = width / 256.0 - kPaddingPixels / kDigitPixels;
    return characters > 0 ? characters : 0;
}

void TXlsxExportFilter::Discard() {
    if (!book_) return;
    // The workbook pointer is already null after Close has handed it to workbook_close.
    if (book_->workbook) lxw_workbook_free(book_->workbook);
    book_.reset();  // its file goes with it
}

namespace {

// Keeps the library's own diagnostics ("[ERROR] ...") off standard error while it works: its
// failures reach the user as German messages instead. Nothing else writes there meanwhile.
class TSilencedStandardError {
public:
    TSilencedStandardError() {
        // The flush sends text buffered earlier to the real standard error before it is
        // redirected.
        std::fflush(stderr);
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If /dev/null cannot be opened or dup2 fails, standard error was never redirected; the
        // saved copy is closed and saved_ set to -1, so the destructor restores nothing.
        if (saved_ >= 0 && (null < 0 || ::dup2(null, STDERR_FILENO) < 0)) {
            ::close(saved_);
            saved_ = -1;
        }
        if (null >= 0) ::close(null);
    }
    ~TSilencedStandardError() {
        if (saved_ < 0) return;
        // The flush sends output buffered while silenced to /dev/null before the real descriptor
        // returns.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    TSilencedStandardError(const TSilencedStandardError&) = delete;
    TSilencedStandardError& operator=(const TSilencedStandardError&) = delete;

private:
    int saved_ = -1;
};

// True for the library's errors of files: its workbook, its scratch files and the ZIP container.
bool IsFileError(lxw_error error) {
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return true;
    default:
        return false;
    }
}

// Raises the German message of a library error; `systemError` is errno right after the call
// (0 when the system had nothing to say).
void Check(lxw_error error, const std::string& fileName, int systemError = 0) {
    // Out of memory is checked first. A file error with a system errno gets the file-error text,
    // and everything else, for example LXW_ERROR_ZIP_CLOSE with errno 0, gets the generic text
    // with the library's error number.
    if (error == LXW_NO_ERROR) return;
    if (error == LXW_ERROR_MEMORY_MALLOC_FAILED) throw EExportFilterError(error_texts::kOutOfMemory);
    if (IsFileError(error) && systemError != 0)
        throw EExportFilterError(FileErrorText(error_texts::kWriteFailed, fileName, systemError));
    throw EExportFilterError(vk::Format(export_texts::kXlsxFailed, KeepBars(fileName), static_cast<int>(error)));
}

[[noreturn]] void RaiseSystemError(const char* format, const std::string& fileName, int error) {
    throw EExportFilterError(FileErrorText(format, fileName, error));
}

}  // namespace

void TXlsxExportFilter::Open() {
    TExportFilter::Open();
    auto book = std::make_unique<TBook>();
    const std::filesystem::path target(FileName());
    // A bare file name has no parent path, so the scratch files go to the working folder.
    book->tempFolder = target.has_parent_path() ? target.parent_path().string() : ".";
    try {
        book->file = std::make_unique<TAtomicFile>(OutputPathFor(FileName()));
    } catch (const EAtomicFileError& e) {
        RaiseSystemError(error_texts::kCreateFailed, FileName(), e.SystemError);
    }
    book->tempName = book->file->TempName();
    // book_ is set before the workbook exists, so every later failure path can clean up through
    // Discard.
    book_ = std::move(book);  // from here on Discard removes the temporary file

    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    // tmpdir points into the buffer of tempFolder, which TBook keeps alive for as long as the
    // workbook exists.
    options.tmpdir = book_->tempFolder.data();
    const TSilencedStandardError quiet;
    // errno is cleared so that a value left over from earlier calls is not reported as this call's
    // cause.
    errno = 0;
    book_->workbook = workbook_new_opt(book_->tempName.c_str(), &options);
    if (!book_->workbook) {
        // errno is read before Discard, which could change it, and Discard must run before Check
        // because Check always throws here.
        const int systemError = errno;
        Discard();
        Check(LXW_ERROR_CREATING_XLSX_FILE, FileName(), systemError);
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
            // A null NumberFormat selects the currency format, while an empty one sets no number
            // format at all.
            const char* number = spec.NumberFormat ? spec.NumberFormat : TExcel97ExportFilter::kCurrencyFormat;
            if (*number) format_set_num_format(format, number);
            if (spec.Alignment == TExcelHorizontalAlignment::Right) format_set_align(format, LXW_ALIGN_RIGHT);
            book_->formats[offset] = format;
        }
        // Widths and the header row as the Excel 97 sheet has them.
        const TFieldDefs& defs = FieldDefs();
        for (int i = 0; i < defs.Count(); ++i) {
            const TFieldDef& def = defs[i];
            // The width is based on ValueLength when it is non-zero and otherwise on Size, with a
            // negative size taken as 0.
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
    // Row 0 holds the header, so the first data row is 1.
    currentRow_ = 1;
}

void TXlsxExportFilter::WriteRecord() {
    // Writing with no open workbook, before Open or after a failure, raises the generic workbook
    // message.
    if (!book_) throw EExportFilterError(vk::Format(export_texts::kExcelFailed, KeepBars(FileName())));
    const TFieldDefs& defs = FieldDefs();
    for (int i = 0; i < defs.Count(); ++i) {
        const std::string value = GetFieldValue(i);
        // An empty value writes no cell, so the cell stays blank.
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
    // The format follows the column's data type, through the same offsets Open filled.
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
    // The base class is closed first; a filter that was never opened or was already discarded has
    // nothing left to finish.
    if (!book_) return;
    std::optional<TWaitInfo> wait;
    // The wait window depends on the number of rows written so far.
    if (TExcelExportFilter::ShowsWaitWindow(currentRow_))
        wait.emplace(TExcelExportFilter::kCopyFilesAnimation, export_texts::kExcelSaveText,
                     export_texts::kExcelSaveTitle);
    lxw_workbook* workbook = book_->workbook;
    book_->workbook = nullptr;  // workbook_close frees it whatever the outcome
    lxw_error error = LXW_NO_ERROR;
    int systemError = 0;
    {
        const TSilencedStandardError quiet;
        errno = 0;
        error = workbook_close(workbook);
        systemError = errno;
    }
    // A failed close removes the temporary file before raising, so the target is left untouched.
    if (error != LXW_NO_ERROR) {
        Discard();
        Check(error, FileName(), systemError);
    }
    try {
        // The temporary file is committed only after the library has finished writing it without
        // error.
        book_->file->Commit();
    } catch (const EAtomicFileError& e) {
        Discard();
        RaiseSystemError(error_texts::kWriteFailed, FileName(), e.SystemError);
    }
    // The reset after the commit leaves the destructor's Discard nothing to remove.
    book_.reset();
}

}  // namespace vk
