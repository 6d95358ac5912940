/*
 * Base of the export formats: a write-only address list whose Open fits every column definition
 * through AdjustColumn and whose Post hands each record to the subclass's WriteRecord and counts
 * it. recordsWritten_ is -1 while closed and 0 right after Open. The size queries MaxFieldLength
 * and MaxDecimals default to -1, and the default width, default decimals and AdjustColumn are
 * derived from them, so a subclass changes the column rule by overriding those two. Free functions
 * hold the value rules the writers share: logical text, currency amounts and line breaks carried
 * as character pairs.
 */
#include "export/export_filter.h"

#include <algorithm>

#include "common/codepage.h"
#include "common/format.h"
#include "common/text_utils.h"
#include "common/utf8.h"
#include "export/export_texts.h"
#include "fields/data_field_def.h"

namespace vk {
namespace {

// A function-local static: one dialog shared by every filter, created on first use, replaced by
// SetConfigureDialog and read by RunConfigureDialog.
TConfigureDialog& ConfigureDialog() {
    static TConfigureDialog dialog;
    return dialog;
}

// The record buffer values are UTF-8: the 8-bit byte 0x8D and its partners are C1 controls.
constexpr char32_t kEncodedBreak = 0x8D;
// The second code point of a pair after kEncodedBreak selects which break DecodeLineBreaks writes:
// CR LF, CR or LF.
constexpr char32_t kEncodedCrLf = 0x81;
constexpr char32_t kEncodedCr = 0x90;
constexpr char32_t kEncodedLf = 0x8F;

}  // namespace

// ---- TExportFilter ----------------------------------------------------------------------------

TExportFilter::TExportFilter(const std::string& fileName, const TExportFormat& format)
    : TAddressFilter(fileName), format_(format) {}

// The definitions are fitted before the column count is checked and before the inherited Open, so
// the list opens with the format's widths; the count starting at 0 makes RecNo -1 until the first
// Post.
void TExportFilter::Open() {
    AdjustFieldDefs(FieldDefs());
    if (FieldDefs().Count() == 0) throw EExportFilterError(export_texts::kFieldDefsBeforeOpen);
    TAddressFilter::Open();
    SetState(alsBrowse);
    recordsWritten_ = 0;
}

// The count goes back to -1 to mark the filter closed; RecordCount then reports 0.
void TExportFilter::Close() {
    SetState(alsClosed);
    TAddressFilter::Close();
    recordsWritten_ = -1;
}

// Records are only ever written forward, so positioning always raises.
void TExportFilter::GoTo(std::int32_t) { throw EExportFilterError(export_texts::kGoNotSupported); }

// The column list is fixed once the filter is active.
void TExportFilter::SetFieldDefs(const TFieldDefs& defs) {
    if (Active()) throw EExportFilterError(export_texts::kFieldDefsBeforeOpen);
    TAddressFilter::SetFieldDefs(defs);
}

void TExportFilter::Edit() { throw EExportFilterError(export_texts::kEditNotSupported); }

// The count rises only when WriteRecord returns, so a write that raises leaves RecNo on the last
// record actually written.
void TExportFilter::Post() {
    TAddressFilter::Post();
    WriteRecord();
    ++recordsWritten_;
    SetState(alsBrowse);
}

// An empty or all-blank name becomes the default name; any other name is returned untrimmed.
std::string TExportFilter::DefaultFieldName(const std::string& name) {
    return TrimChars(name, " ").empty() ? std::string(export_texts::kDefaultFieldName) : name;
}

// A name is valid when it is not blank; on success the suggestion is the name itself, on failure
// the default name.
bool TExportFilter::ValidateFieldName(const std::string& name, std::string& message, std::string& suggestion) {
    if (!TrimChars(name, " ").empty()) {
        message.clear();
        suggestion = name;
        return true;
    }
    message = export_texts::kEmptyFieldName;
    suggestion = DefaultFieldName(name);
    return false;
}

void TExportFilter::SaveSettings(const std::string&) {}

void TExportFilter::SetOptions(const std::string&) {}

// Formats with options override this; the base has no dialog.
bool TExportFilter::Configure(TWindowRef) { throw EExportFilterError(export_texts::kCannotConfigure); }

int TExportFilter::MaxFieldLength(int) const { return -1; }

int TExportFilter::MaxDecimals(int, int) const { return -1; }

// The type default is capped by MaxFieldLength, and since a format without sizes answers -1, min
// yields -1 for every type there; with a maximum of 5 an integer column gets 5 instead of 7.
int TExportFilter::DefaultFieldLength(int dataType) const {
    int typeDefault;
    switch (dataType) {
    case dtAlphanumeric:
    case dtInfo:
        typeDefault = 255;
        break;
    case dtInteger:
        typeDefault = 7;
        break;
    case dtBoolean:
        typeDefault = 1;
        break;
    case dtFloat:
    case dtDate:
    case dtCurrency:
        typeDefault = 10;
        break;
    case dtTime:
        typeDefault = 8;
        break;
    case dtDateTime:
        typeDefault = 19;
        break;
    default:
        return -1;
    }
    return std::min(MaxFieldLength(dataType), typeDefault);
}

// Only float and currency columns have decimals: a maximum of 4 gives 2, a maximum of 1 gives 1,
// and -1 gives 2.
int TExportFilter::DefaultDecimals(int dataType, int size) const {
    if (dataType != dtFloat && dataType != dtCurrency) return -1;
    const int maximum = MaxDecimals(dataType, size);
    return maximum == -1 ? 2 : std::min(maximum, 2);  // -1 means "no limit", not "smaller"
}

// The size is settled first because MaxDecimals depends on it. A positive size above the maximum
// is cut (300 with a maximum of 255 becomes 255); a format answering -1 sets the size to -1; a
// size of 0 or less takes the default length. Decimals of -1 mean unset and take the default;
// others are only capped.
void TExportFilter::AdjustColumn(int dataType, std::int32_t& size, std::int32_t& decimals) const {
    if (size > 0) {
        const int maximum = MaxFieldLength(dataType);
        if (maximum == -1 || maximum < size) size = maximum;
    } else {
        size = DefaultFieldLength(dataType);
    }
    if (decimals == -1) {
        decimals = DefaultDecimals(dataType, size);
    } else {
        const int maximum = MaxDecimals(dataType, size);
        if (maximum != -1 && maximum < decimals) decimals = maximum;
    }
}

// Each definition gets the fitted values written back; the loop keeps the column order.
void TExportFilter::AdjustFieldDefs(TFieldDefs& defs) const {
    for (int i = 0; i < defs.Count(); ++i) {
        TFieldDef& def = defs[i];
        std::int32_t size = def.Size();
        std::int32_t decimals = def.Decimals();
        AdjustColumn(def.DataType(), size, decimals);
        def.SetSize(size);
        def.SetDecimals(decimals);
    }
}

// Counts UTF-8 code points, not bytes.
int TExportFilter::FieldNameLength(const std::string& name) const { return static_cast<int>(Utf8Length(name)); }

bool TExportFilter::CheckOptions(std::string& message) const {
    message.clear();
    return true;
}

// Worked example: ["A", "a", "B", "A"] becomes ["A", "a1", "B", "A2"]: entry 0 is wrapped in the
// marker while the others are compared case-insensitively with "A", and the suffix counter stops
// at count - 1.
void TExportFilter::MakeFieldNamesUnique(std::vector<std::string>& names) const {
    static const std::string kHide = "[(SUCHE)]";
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i) {
        const std::string name = names[i];
        names[i] = kHide + name + kHide;  // keeps the entry itself out of the search
        int k = 1;
        for (int j = 0; j < count && k <= count - 1; ++j) {
            if (!SameText(names[j], name)) continue;
            names[j] += std::to_string(k++);
        }
        names[i] = name;
    }
}

// Replaces the dialog for every filter, not only this one.
void TExportFilter::SetConfigureDialog(TConfigureDialog dialog) { ConfigureDialog() = std::move(dialog); }

// Without an installed dialog it returns false, so the options stay as they were.
bool TExportFilter::RunConfigureDialog(TWindowRef owner) {
    const TConfigureDialog& dialog = ConfigureDialog();
    return dialog ? dialog(*this, owner) : false;
}

// Without a handler the message is raised again as EConvertError; a handler that declines ends the
// export through EAbort with an empty message.
void TExportFilter::HandleConversionError(int fieldIndex, const std::exception& error) {
    if (!OnFieldError) throw EConvertError(error.what());
    if (!OnFieldError(fieldIndex, error.what())) throw EAbort("");
}

// Without a handler an overlong value is accepted and the writer truncates it.
void TExportFilter::HandleTooLong(const std::string& value, int fieldIndex, int maxLength, int actualLength) {
    if (OnFieldTooLong && !OnFieldTooLong(value, fieldIndex, maxLength, actualLength)) throw EAbort("");
}

// ---- shared value rules -----------------------------------------------------------------------

bool StrToLogical(const std::string& text) {
    // Only the first code point is decoded, so "Ja" and "yes" are true; the error quotes just that
    // character, using the byte length Decode returned.
    if (text.empty()) return false;
    char32_t cp;
    const std::size_t length = utf8::Decode(text, 0, cp);
    switch (cp) {
    case '1':
    case 'J':
    case 'j':
    case 'T':
    case 't':
    case 'W':
    case 'w':
    case 'X':
    case 'x':
    case 'Y':
    case 'y':
        return true;
    case ' ':
    case 'F':
    case 'f':
    case '0':
    case 'N':
    case 'n':
        return false;
    default:
        throw EConvertError(Format(export_texts::kInvalidLogical, text.substr(0, length),
                                   export_texts::kLogicalTrueChars, export_texts::kLogicalFalseChars));
    }
}

// Any minus sign anywhere marks the value negative, so "EUR 7,00-" is negative too. A character
// equal to the settings' thousands separator is dropped even though '.' and ',' are otherwise
// kept; with '.' as that separator, "-1.234,56 €" gives "1234,56", and the bytes of the currency
// sign are dropped as non-digits.
std::string CurrencyAmount(const std::string& value, bool& negative) {
    const FormatSettings& fs = GermanFormatSettings();
    std::string amount;
    negative = false;
    for (const char c : value) {
        if (c == '-')
            negative = true;  // dropping it would turn a debit into a credit
        else if (((c >= '0' && c <= '9') || c == ',' || c == '.' || c == fs.DecimalSeparator) &&
                 c != fs.ThousandSeparator)
            amount.push_back(c);
    }
    return amount;
}

std::string DecodeLineBreaks(const std::string& value) {
    // The search is for the UTF-8 encoding of kEncodedBreak, as it stands in the record buffer.
    if (value.find("\xC2\x8D") == std::string::npos) return value;  // the common case: no pairs
    std::string out;
    out.reserve(value.size());
    for (std::size_t pos = 0; pos < value.size();) {
        char32_t cp, next = 0;
        const std::size_t n = utf8::Decode(value, pos, cp);
        std::size_t m = 0;
        // The partner is decoded only when bytes remain, so a break character at the very end is
        // copied as it is.
        if (cp == kEncodedBreak && pos + n < value.size()) m = utf8::Decode(value, pos + n, next);
        // A break character followed by anything other than the three partners is copied
        // unchanged, and its follower is handled in the next iteration.
        if (cp == kEncodedBreak && (next == kEncodedCrLf || next == kEncodedCr || next == kEncodedLf)) {
            out += next == kEncodedCrLf ? "\r\n" : next == kEncodedCr ? "\r" : "\n";
            pos += n + m;
        } else {
            out.append(value, pos, n);
            pos += n;
        }
    }
    return out;
}

// The inverse of DecodeLineBreaks: CR LF becomes one pair, while a lone CR or LF gets its own
// pair, so LF CR becomes two pairs.
std::string EncodeLineBreaks(const std::string& value) {
    if (value.find_first_of("\r\n") == std::string::npos) return value;
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t pos = 0; pos < value.size(); ++pos) {
        const char c = value[pos];
        if (c == '\r' && pos + 1 < value.size() && value[pos + 1] == '\n') {
            out += "\xC2\x8D\xC2\x81";
            ++pos;
        } else if (c == '\r') {
            out += "\xC2\x8D\xC2\x90";
        } else if (c == '\n') {
            out += "\xC2\x8D\xC2\x8F";
        } else {
            out += c;
        }
    }
    return out;
}

// With lineBreak "|", "a\r\nb\n\rc\r" gives "a|b|c|", but "\n\r\n" gives "||" because the first LF
// takes the CR as its partner.
void AppendLineBreaksAs(std::string& out, std::string_view text, std::string_view lineBreak) {
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        const char partner = c == '\r' ? '\n' : '\r';
        if (pos + 1 < text.size() && text[pos + 1] == partner) ++pos;
        out += lineBreak;
    }
}

}  // namespace vk
