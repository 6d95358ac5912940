#pragma once
// The export filter framework: every output format is a write-only address list that receives
// the records of an export one at a time and writes them to one destination file.
//
// Protocol (the export run):  format = FindExportFormat(id);  filter = format->Create(file);
//   SetOptions(text); OnFieldError/OnFieldTooLong; FieldDefs: Clear + AddField per column;
//   Open; per record: Append, SetFieldValue(i, text) ..., Post; Close; destroy.
// An error inside the record loop skips Close: the destructor releases the file as it is.
//
// What a format is without an instance (description, extension, field name rules ...) is its
// row in the format table (export_formats.h); every filter knows its row: Format().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/exception.h"
#include "common/regional.h"
#include "common/user_interaction.h"  // EConvertError: a value that does not fit its data type
#include "export/export_formats.h"
#include "storage/address_list.h"

namespace vk {

VK_DECLARE_ERROR(EFilterError, Exception);
VK_DECLARE_ERROR(EExportFilterError, EFilterError);
// The user decided to stop the export: ends it without a message of its own.
VK_DECLARE_ERROR(EAbort, Exception);

class TExportFilter;

// Asked when a value cannot be converted: true = write the column empty and go on.
using TFieldErrorEvent = std::function<bool(int fieldIndex, const std::string& message)>;
// Asked when a value is longer than its column: true = truncate and go on.
using TFieldTooLongEvent =
    std::function<bool(const std::string& value, int fieldIndex, int maxLength, int actualLength)>;
// The option dialog of a filter, supplied by the window program (owner = its parent window).
using TConfigureDialog = std::function<bool(TExportFilter& filter, TWindowRef owner)>;

// An address list with nothing but the filter's slots; TExportFilter implements them.
class TAddressFilter : public TAddressList {
public:
    using TAddressList::TAddressList;
};

class TExportFilter : public TAddressFilter {
public:
    // `format` is the filter's row of the format table.
    TExportFilter(const std::string& fileName, const TExportFormat& format);
    ~TExportFilter() override = default;

    const TExportFormat& Format() const { return format_; }

    // Replaced address list operations.
    std::int32_t RecNo() const override { return recordsWritten_ - 1; }
    std::int32_t RecordCount() const override { return recordsWritten_ < 0 ? 0 : recordsWritten_; }
    void Open() override;  // common part: adjust definitions, checks, browse; then the file
    void Close() override;  // closed, inherited check, RecordsWritten -1
    void GoTo(std::int32_t index) override;  // not supported
    void SetFieldDefs(const TFieldDefs& defs) override;
    void Edit() override;  // not supported
    void Post() override;  // WriteRecord, RecordsWritten + 1, browse

    // The common field name rules ("Feld" for a blank name), the format table's default.
    static std::string DefaultFieldName(const std::string& name);
    static bool ValidateFieldName(const std::string& name, std::string& message, std::string& suggestion);

    // Instance operations.
    virtual void SaveSettings(const std::string& fileName);  // no effect
    virtual void SetDefaults() {}
    virtual std::string GetOptions() const { return {}; }
    virtual void SetOptions(const std::string& text);  // ignored
    // An error message when the current options cannot be stored in an option text, else empty.
    virtual std::string CheckText() const { return {}; }
    virtual void WriteRecord() = 0;
    // Shows the option dialog; true when accepted. Raises "ExportFilter can't be configured!".
    virtual bool Configure(TWindowRef owner);
    virtual int MaxFieldLength(int dataType) const;  // -1 = no sizes
    virtual int MaxDecimals(int dataType, int size) const;  // -1 = no limit
    virtual int DefaultFieldLength(int dataType) const;
    virtual int DefaultDecimals(int dataType, int size) const;
    // The width and decimals rule of AdjustFieldDefs for one column.
    virtual void AdjustColumn(int dataType, std::int32_t& size, std::int32_t& decimals) const;
    virtual void AdjustFieldDefs(TFieldDefs& defs) const;
    virtual int FieldNameLength(const std::string& name) const;  // characters
    virtual bool CheckOptions(std::string& message) const;
    // Duplicates (ignoring case) get 1, 2, ... appended in list order; the first stays.
    virtual void MakeFieldNamesUnique(std::vector<std::string>& names) const;

    std::int32_t RecordsWritten() const { return recordsWritten_; }
    const std::string& FileName() const { return Name(); }

    TFieldErrorEvent OnFieldError;
    TFieldTooLongEvent OnFieldTooLong;

    // The window program installs the option dialogs; without them Configure changes nothing.
    static void SetConfigureDialog(TConfigureDialog dialog);

protected:
    // For filters with options: runs the installed dialog (false when there is none).
    bool RunConfigureDialog(TWindowRef owner);
    // A value could not be converted: raises `error` again without OnFieldError, EAbort when
    // the handler declines; returns normally when the column is to be written empty.
    void HandleConversionError(int fieldIndex, const std::exception& error);
    // A value longer than the column: EAbort when OnFieldTooLong declines.
    void HandleTooLong(const std::string& value, int fieldIndex, int maxLength, int actualLength);

private:
    const TExportFormat& format_;
    std::int32_t recordsWritten_ = -1;
};

// Reads a logical value: empty = false; the first character decides ("1", "J", "T", "W", "X",
// "Y" true; blank, "F", "0", "N" false); any other raises EConvertError.
bool StrToLogical(const std::string& text);

// The amount of a currency value ("1.234,56 €", "-12,50 EUR", "EUR 7,00-"): its digits and
// separators with the thousands separators dropped, ready for StrToFloat; `negative` tells
// whether a minus sign stood anywhere in it.
std::string CurrencyAmount(const std::string& value, bool& negative);

// Values may carry line breaks as the character pairs U+008D U+0081 (CR LF), U+008D U+0090 (CR)
// and U+008D U+008F (LF), the 8-bit byte pairs 0x8D 0x81 / 0x90 / 0x8F read as Windows-1252.
std::string DecodeLineBreaks(const std::string& value);
std::string EncodeLineBreaks(const std::string& value);
// Appends decoded `text` with every line break written as `lineBreak`: CR LF and LF CR are one
// break each, a lone CR or LF one of its own.
void AppendLineBreaksAs(std::string& out, std::string_view text, std::string_view lineBreak);

}  // namespace vk
