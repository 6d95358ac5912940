/*
 * Writes a dBase table. Open checks the column sizes, then writes a 32-byte header and one 32-byte
 * descriptor per column, ended by 0x0D. WriteRecord fills a fixed-length buffer for each record: a
 * blank deletion flag, then each column at its size. Numbers, dates, times and logical values are
 * rewritten as dBase text, and the text is encoded in code page 850. Close writes the header
 * again, now with the record count. Header reads writtenCount_, recordLength_ and headerLength_,
 * so Open has to set them before any record is written.
 */
#include "export/dbase_export_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/codepage.h"
#include "common/date_time.h"
#include "common/format.h"
#include "common/regional.h"
#include "common/text_utils.h"
#include "common/utf8.h"
#include "common/word_scan.h"
#include "export/dbase_number.h"
#include "export/export_formats.h"
#include "export/export_texts.h"
#include "fields/data_field_def.h"

namespace vk {
namespace {

// The size of the header and of each field descriptor.
constexpr int kDescriptorSize = 32;
constexpr int kMaxNameLength = 10;
constexpr int kMaxTextLength = 254;
constexpr int kMaxNumberLength = 20;

void PutLittleEndian(std::string& buffer, std::size_t offset, std::uint32_t value, int bytes) {
    // Least significant byte first: the value 0x0102 over 2 bytes is written as 0x02, then 0x01.
    for (int i = 0; i < bytes; ++i) buffer[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

char TypeLetter(int dataType) {
    switch (dataType) {
    case dtInteger:
    case dtCurrency:
        return 'N';
    case dtBoolean:
        return 'L';
    case dtFloat:
        return 'F';
    case dtDate:
        return 'D';
    default:
        return 'C';  // 0, text, info, time and date-time
    }
}

// Types whose values are rewritten in their dBase form; all others are text as it is.
bool IsConverted(int dataType) {
    switch (dataType) {
    case dtInteger:
    case dtFloat:
    case dtCurrency:
    case dtDate:
    case dtDateTime:
    case dtTime:
    case dtBoolean:
        return true;
    default:
        return false;
    }
}

// A time column is as wide as the text of 23:59:59 in the current format, for example 8 for
// "23:59:59".
int TimeTextLength() { return static_cast<int>(Utf8Length(TimeToStr(EncodeTime(23, 59, 59)))); }

int DateTimeTextLength() {
    // A date-and-time column is as wide as the text of this fixed value in the current format.
    return static_cast<int>(Utf8Length(DateTimeToStr(EncodeDateTime(1898, 12, 9, 23, 59, 59))));
}

std::string PadLeft(const std::string& text, int size) {
    const int length = static_cast<int>(Utf8Length(text));
    // Counted in characters. Text that is already as long as `size` stays as it is; "42" with size
    // 5 gives "   42".
    return length >= size ? text : std::string(static_cast<std::size_t>(size - length), ' ') + text;
}

std::string WithoutChar(std::string text, char c) {
    std::erase(text, c);
    return text;
}

}  // namespace

TdBaseExportFilter::TdBaseExportFilter(const std::string& fileName)
    : TExportFilter(fileName, ExportFormatOf(kDBaseFormatID)), outFile_(fileName) {}

int TdBaseExportFilter::MaxFieldLength(int dataType) const {
    switch (dataType) {
    case dtAlphanumeric:
    case dtInfo:
        return kMaxTextLength;
    case dtInteger:
    case dtFloat:
    case dtCurrency:
        return kMaxNumberLength;
    default:
        return -1;
    }
}

int TdBaseExportFilter::MaxDecimals(int dataType, int size) const {
    // Decimals may be at most the size less 2, and never fewer than 0: size 10 allows 8, size 1
    // allows 0.
    if (dataType == dtFloat || dataType == dtCurrency) return std::max(0, size - 2);
    return -1;
}

void TdBaseExportFilter::AdjustColumn(int dataType, std::int32_t& size, std::int32_t& decimals) const {
    // Default sizes are filled in only for columns that still have no size after the base
    // adjustment.
    TExportFilter::AdjustColumn(dataType, size, decimals);
    if (size <= 0) {
        switch (dataType) {
        case 0:
            size = kMaxTextLength;
            break;
        case dtBoolean:
            size = 1;
            break;
        case dtDate:
            // The 8 characters of yyyymmdd.
            size = 8;
            break;
        case dtTime:
            size = TimeTextLength();
            break;
        case dtDateTime:
            size = DateTimeTextLength();
            break;
        default:
            break;
        }
    }
    // Decimals below 0 become 0, because they are written into a descriptor byte.
    if (decimals < 0) decimals = 0;
}

void TdBaseExportFilter::MakeFieldNamesUnique(std::vector<std::string>& names) const {
    TExportFilter::MakeFieldNamesUnique(names);
    std::vector<std::string> produced;
    for (std::string& name : names) {
        // Each name is upper-cased and cut down to A–Z, 0–9 and "_", with umlauts and ß spelled
        // out: "Straße" becomes "STRASSE".
        std::string upper = UpperCase(name);
        std::string plain;
        for (std::size_t pos = 0; pos < upper.size();) {
            char32_t c;
            const std::size_t n = utf8::Decode(upper, pos, c);
            if (c == U'Ä')
                plain += "AE";
            else if (c == U'Ö')
                plain += "OE";
            else if (c == U'Ü')
                plain += "UE";
            else if (c == U'ß')
                plain += "SS";
            else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
                plain += static_cast<char>(c);
            pos += n;
        }
        // A name of nothing but other characters would leave the column without a name.
        if (plain.empty()) plain = UpperCase(export_texts::kDefaultFieldName);
        // Cut to 10 characters: "HAUSNUMMERZUSATZ" becomes "HAUSNUMMER".
        plain.resize(std::min<std::size_t>(plain.size(), kMaxNameLength));
        std::string candidate = plain;
        // On a clash the end of the name gives way to a counter. A second "HAUSNUMMER" becomes
        // "HAUSNUMME1"; a third tries "HAUSNUMME1" and then takes "HAUSNUMME2".
        for (int k = 1; std::find(produced.begin(), produced.end(), candidate) != produced.end(); ++k) {
            const std::string number = std::to_string(k);
            candidate = plain.substr(0, kMaxNameLength - number.size()) + number;
        }
        produced.push_back(candidate);
        name = candidate;
    }
}

void TdBaseExportFilter::Open() {
    AdjustFieldDefs(FieldDefs());  // the sizes decide whether the table can be written at all
    const int count = FieldDefs().Count();
    // Starts at 1 for the deletion flag byte.
    long long recordLength = 1;
    for (int i = 0; i < count; ++i) recordLength += FieldDefs()[i].Size();
    // The header, one descriptor per column and the terminator byte: 3 columns give 32 × 4 + 1 =
    // 129.
    const long long headerLength = 32LL * (count + 1) + 1;
    // Both lengths are 16-bit fields of the header.
    if (recordLength > 0xFFFF || headerLength > 0xFFFF)
        throw EExportFilterError(vk::Format(export_texts::kDBaseTooLarge, count, recordLength));
    // The size check comes before either Open.
    TExportFilter::Open();
    outFile_.Open();
    // The first header says 0 records; Close writes it again with the final count.
    writtenCount_ = 0;
    recordLength_ = static_cast<int>(recordLength);
    headerLength_ = static_cast<int>(headerLength);
    recordBuffer_.assign(static_cast<std::size_t>(recordLength_), ' ');
    outFile_.Append(Header());
    WriteFieldDescriptors();
}

void TdBaseExportFilter::Close() {
    outFile_.WriteAt(0, Header());  // now with the record count
    recordBuffer_.clear();
    recordBuffer_.shrink_to_fit();
    TExportFilter::Close();
    outFile_.Close();
}

std::string TdBaseExportFilter::Header() const {
    std::string header(kDescriptorSize, '\0');
    int year, month, day;
    DecodeDate(Date(), year, month, day);
    header[0] = 0x03;
    // The year is one byte counted from 1900, so 2024 is stored as 124; years outside 1900 to 2100
    // are stored as 0.
    header[1] = static_cast<char>(year >= 1900 && year <= 2100 ? year - 1900 : 0);
    header[2] = static_cast<char>(month);
    header[3] = static_cast<char>(day);
    // Bytes 4–7 hold the record count, 8–9 the header length and 10–11 the record length.
    PutLittleEndian(header, 4, static_cast<std::uint32_t>(writtenCount_), 4);
    PutLittleEndian(header, 8, static_cast<std::uint32_t>(headerLength_), 2);
    PutLittleEndian(header, 10, static_cast<std::uint32_t>(recordLength_), 2);
    return header;
}

void TdBaseExportFilter::WriteFieldDescriptors() {
    const int count = FieldDefs().Count();
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) names.push_back(FieldDefs()[i].Name());
    // The names are fixed before any descriptor is built, and each one is stored back into its
    // column definition.
    MakeFieldNamesUnique(names);
    for (int i = 0; i < count; ++i) {
        TFieldDef& def = FieldDefs()[i];
        def.SetName(names[static_cast<std::size_t>(i)]);
        if (def.DataType() > dtInfo) throw Exception(vk::Format(export_texts::kDBaseUnknownType, def.DataType()));
        std::string descriptor(kDescriptorSize, '\0');
        descriptor.replace(0, def.Name().size(), def.Name());  // ASCII, at most 10 characters
        // Byte 11 holds the type letter, byte 16 the length and byte 17 the decimals.
        descriptor[11] = TypeLetter(def.DataType());
        descriptor[16] = static_cast<char>(def.Size() & 0xFF);
        descriptor[17] = static_cast<char>(def.Decimals() & 0xFF);
        outFile_.Append(descriptor);
    }
    outFile_.Append("\x0D");
}

std::string TdBaseExportFilter::ConvertValue(int index, const TFieldDef& def) const {
    const std::string& value = FieldText(index);
    const FormatSettings& fs = GermanFormatSettings();
    switch (def.DataType()) {
    case dtInteger: {
        // Blanks are trimmed and German thousands separators removed: " 1.234 " becomes "1234".
        const std::string digits = WithoutChar(TrimChars(value, " "), fs.ThousandSeparator);
        if (digits.empty()) return {};
        const bool negative = StrToInt(digits) < 0;  // the digits stay as written (leading zeros)
        // A value that fits is padded on the left: "1234" with size 6 gives "  1234".
        if (static_cast<int>(Utf8Length(digits)) <= def.Size()) return PadLeft(digits, def.Size());
        // Cut at the right it would be another number: the nearest one that fits instead.
        std::string nearest(static_cast<std::size_t>(def.Size()), '9');
        if (negative) nearest[0] = '-';
        return nearest;
    }
    case dtFloat:
        return FormatDBaseNumber(value, false, def.Size(), def.Decimals());
    case dtCurrency: {
        bool negative = false;
        // CurrencyAmount returns the amount text and sets the sign, which FormatDBaseNumber writes
        // like a float.
        const std::string amount = CurrencyAmount(value, negative);
        return FormatDBaseNumber(amount, negative, def.Size(), def.Decimals());
    }
    case dtDate: {
        const std::string trimmed = TrimChars(value, " ");
        return trimmed.empty() ? std::string() : FormatDateTime("yyyymmdd", StrToDateTime(trimmed));
    }
    case dtDateTime: {
        const std::string trimmed = TrimChars(value, " ");
        return trimmed.empty() ? std::string() : DateTimeToStr(StrToDateTime(trimmed));
    }
    case dtTime: {
        const std::string trimmed = TrimChars(value, " ");
        if (trimmed.empty()) return {};
        // A time alone, or the time part of a date and time.
        const double dateTime = StrToDateTime(trimmed);
        // The fractional part of the date-time value is the time of day.
        return TimeToStr(std::fabs(dateTime - std::trunc(dateTime)));
    }
    case dtBoolean:
        // An empty value stays empty; anything else becomes "T" or "F".
        return value.empty() ? std::string() : StrToLogical(value) ? "T" : "F";
    default:
        return value;
    }
}

void TdBaseExportFilter::WriteRecord() {
    // Reset to blanks for each record, so the space behind a short value stays blank.
    recordBuffer_.assign(static_cast<std::size_t>(recordLength_), ' ');
    std::size_t position = 1;  // byte 0 is the deletion flag: blank
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const TFieldDef& def = FieldDefs()[i];
        const std::string* value = &FieldText(i);  // text columns are written as they are
        if (IsConverted(def.DataType())) {
            try {
                converted_ = ConvertValue(i, def);
            } catch (const EConvertError& error) {
                // If HandleConversionError returns, the record is still written.
                HandleConversionError(i, error);
                converted_.clear();  // the column stays blank
            }
            value = &converted_;
        }
        const std::size_t size = static_cast<std::size_t>(def.Size());
        // At most 255 characters go into one column; the position always moves on by the full
        // column size.
        PutText(position, *value, std::min<std::size_t>(size, 255));
        position += size;
    }
    outFile_.Append(recordBuffer_);
    // The count that Close writes into the header.
    ++writtenCount_;
}

// The first `characters` characters of `value` in code page 850 over the record at `position`
// (one blank when that is nothing).
void TdBaseExportFilter::PutText(std::size_t position, const std::string& value, std::size_t characters) {
    std::string_view bytes;
    if (wordscan::IsAscii(value)) {
        // ASCII bytes are the same in code page 850, so one byte here is one character.
        bytes = std::string_view(value).substr(0, characters);  // the same in code page 850
    } else {
        encoded_.clear();
        // Advance gives the byte offset after `characters` characters, so no multi-byte character
        // is split.
        AppendToCodePage(encoded_, std::string_view(value).substr(0, utf8::Advance(value, 0, characters)),
                         CodePage::Dos850);
        bytes = encoded_;
    }
    // An empty value writes one blank.
    if (bytes.empty()) bytes = " ";
    if (position + bytes.size() <= recordBuffer_.size())
        std::memcpy(recordBuffer_.data() + position, bytes.data(), bytes.size());
    else
        recordBuffer_.replace(position, bytes.size(), bytes);  // a column beyond the record (none is)
}

}  // namespace vk
