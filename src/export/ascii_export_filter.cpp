/*
 * Writes records as text lines in three layouts: delimited text, CSV (delimited text with its own
 * export format) and fixed-width text with an optional INF file describing the columns.
 * WriteRecord builds the whole line in line_ and hands it to WriteText, which keeps it as UTF-8 or
 * converts it to the chosen code page in the output buffer and commits it. A word-at-a-time scan
 * lets most values pass untouched. Only values with control bytes, 0xC2 or the escape mark are
 * decoded, and their line breaks are shown as a broken bar. Options round-trip through a versioned
 * option text, and an unreadable text falls back to the defaults.
 */
#include "export/ascii_export_filter.h"

#include <algorithm>
#include <cstdint>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/format.h"
#include "common/text_utils.h"
#include "common/utf8.h"
#include "common/word_scan.h"
#include "export/export_formats.h"
#include "export/export_texts.h"
#include "export/option_text.h"
#include "fields/data_field_def.h"

namespace vk {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kBrokenBar = "\xC2\xA6";  // "¦" stands for a line break inside a value

// Appends the value padded with blanks and cut to `size` characters (nothing for a size of 0 or less).
void AppendFitted(std::string& line, const std::string& value, int size) {
    // Example: "abc" with size 5 gives "abc  ", and "abcdef" with size 4 gives "abcd". For
    // non-ASCII text the loop advances by the byte length that Decode returns, so a multibyte
    // character is never split.
    if (size <= 0) return;
    const auto wanted = static_cast<std::size_t>(size);
    std::size_t characters = 0;
    std::size_t end = 0;  // bytes of the characters taken
    if (wordscan::IsAscii(value)) {
        // In pure ASCII one byte is one character, so no decoding is needed.
        characters = end = std::min(value.size(), wanted);
    } else {
        for (char32_t cp; characters < wanted && end < value.size(); ++characters) end += utf8::Decode(value, end, cp);
    }
    line.append(value, 0, end);
    line.append(wanted - characters, ' ');
}

// Appends a quote or delimiter: the usual one-byte ones without a call per value.
void AppendPiece(std::string& line, const std::string& piece) {
    if (piece.size() == 1)
        line.push_back(piece[0]);
    else
        line += piece;
}

using wordscan::HasByte;
using wordscan::kHighBits;
using wordscan::kOnes;
using wordscan::Load8;

// True when a byte of `word` is a control character or not ASCII: every line break and every
// encoded pair starts with such a byte, and most values have none.
bool HasControlOrHigh(std::uint64_t word) { return (((word - kOnes * 0x20) | word) & kHighBits) != 0; }

// True when the value carries a line break or an encoded pair (U+008D starts every pair).
bool NeedsPreparing(const std::string& value) {
    // Most words with no control or high byte are skipped after a single test.
    const char* data = value.data();
    const std::size_t size = value.size();
    const auto pairAt = [data, size](std::size_t pos) {
        return data[pos] == '\xC2' && pos + 1 < size && data[pos + 1] == '\x8D';
    };
    std::size_t pos = 0;
    for (; pos + 8 <= size; pos += 8) {
        const std::uint64_t word = Load8(data + pos);
        if (!HasControlOrHigh(word)) continue;
        if (HasByte(word, '\r') || HasByte(word, '\n')) return true;
        // Each byte of the word is tried as the start of a pair. pairAt may look one byte past the
        // word, so a pair split across two words is still found.
        if (HasByte(word, 0xC2))
            for (std::size_t i = pos; i < pos + 8; ++i)
                if (pairAt(i)) return true;
    }
    // The bytes left after the last full word are checked one at a time.
    for (; pos < size; ++pos)
        if (data[pos] == '\r' || data[pos] == '\n' || pairAt(pos)) return true;
    return false;
}

// True when a byte of `word` is a control character (every line break is one).
bool HasControl(std::uint64_t word) { return ((word - kOnes * 0x20) & ~word & kHighBits) != 0; }

// True when the value needs neither line-break work nor escaping: no control character, no byte
// 0xC2 (the first byte of every encoded pair) and no `mark` (the first byte of the text that would
// be escaped; 0 for none). Such a value, most of them, is written as it is.
bool IsPlain(const std::string& value, char mark) {
    const auto plain = [mark](std::uint64_t word) {
        return !HasControl(word) && !HasByte(word, 0xC2) && !HasByte(word, static_cast<unsigned char>(mark));
    };
    const std::size_t size = value.size();
    // A short value is one word, filled up with a byte that is neither special nor the mark.
    if (size < 8) return plain(wordscan::LoadShort(value, mark == ' ' ? '!' : ' '));
    for (std::size_t pos = 0; pos + 8 <= size; pos += 8)
        if (!plain(Load8(value.data() + pos))) return false;
    // The final load overlaps bytes already checked, but it covers the tail without a byte loop.
    return plain(Load8(value.data() + size - 8));  // the last bytes, overlapping
}

}  // namespace

// ---- delimited text ---------------------------------------------------------------------------

TASCIIExportFilter::TASCIIExportFilter(const std::string& fileName)
    : TASCIIExportFilter(fileName, ExportFormatOf(kDelimitedFormatID)) {}

TASCIIExportFilter::TASCIIExportFilter(const std::string& fileName, const TExportFormat& format)
    : TExportFilter(fileName, format), outFile_(fileName) {
    // The qualified call runs this class's defaults; the fixed-width constructor then applies its
    // own.
    TASCIIExportFilter::SetDefaults();
}

void TASCIIExportFilter::SetDefaults() {
    writeHeader_ = true;
    // Defaults: a header line, a semicolon delimiter, double quotes around every value, CRLF line
    // ends and the Windows character set.
    delimiter_.assign(1, ';');
    quote_.assign(1, '"');
    quoteTextOnly_ = false;
    lineEnd_ = std::string(kCrLf);
    charset_ = kCharsetWindows;
}

// Each setter keeps at most kShortTextLength characters, counted with Utf8Left.
void TASCIIExportFilter::SetDelimiter(const std::string& value) { delimiter_ = Utf8Left(value, kShortTextLength); }

void TASCIIExportFilter::SetQuote(const std::string& value) { quote_ = Utf8Left(value, kShortTextLength); }

void TASCIIExportFilter::SetLineEnd(const std::string& value) { lineEnd_ = Utf8Left(value, kShortTextLength); }

std::string TASCIIExportFilter::GetOptions() const {
    // Item order is version 0, header flag, delimiter, quote, text-only quoting, line end and
    // character set, the same order that ReadOptionItems reads.
    return JoinOptionItems({"0", OptionBool(writeHeader_), delimiter_, quote_, OptionBool(quoteTextOnly_), lineEnd_,
                            std::to_string(charset_)});
}

void TASCIIExportFilter::SetOptions(const std::string& text) {
    // An empty text keeps the current settings, whereas the fixed-width filter resets them.
    if (text.empty()) return;
    try {
        TOptionTextReader reader(text);
        if (reader.NextInteger() != 0) throw EOptionTextError("unknown option text version");
        ReadOptionItems(reader);
    } catch (const std::exception&) {
        SetDefaults();  // an unreadable text silently gives the defaults
    }
}

void TASCIIExportFilter::ReadOptionItems(TOptionTextReader& reader) {
    // Every item is read into a local first and stored only after the character set passes its
    // range check, so a failed read changes no member before the catch applies the defaults.
    const bool writeHeader = reader.NextBool();
    const std::string delimiter = reader.NextText(kShortTextLength);
    const std::string quote = reader.NextText(kShortTextLength);
    const bool quoteTextOnly = reader.NextBool();
    const std::string lineEnd = reader.NextText(kShortTextLength);
    const int charset = reader.NextInteger();
    if (charset < 0 || charset > 255) throw EOptionTextError("character set out of range");
    writeHeader_ = writeHeader;
    delimiter_ = delimiter;
    quote_ = quote;
    quoteTextOnly_ = quoteTextOnly;
    lineEnd_ = lineEnd;
    charset_ = charset;
}

std::string TASCIIExportFilter::CheckText() const { return CheckOptionItems({delimiter_, quote_, lineEnd_}); }

void TASCIIExportFilter::OpenOutFile() { outFile_.Open(); }

// The base is opened first and then the file. The header is written before any record so that it
// is the first line.
void TASCIIExportFilter::Open() {
    TExportFilter::Open();
    OpenOutFile();
    if (writeHeader_) WriteHeaderLine();
}

void TASCIIExportFilter::Close() {
    TExportFilter::Close();
    outFile_.Close();
}

void TASCIIExportFilter::WriteText(const std::string& text) {
    if (text.empty()) return;
    // Any other charset goes through AppendToCodePage: kCharsetDos selects code page 850 and every
    // other value selects Windows-1252.
    if (charset_ == kCharsetUtf8)
        outFile_.Buffer() += text;  // the program's own text is UTF-8 already
    else
        AppendToCodePage(outFile_.Buffer(), text, charset_ == kCharsetDos ? CodePage::Dos850 : CodePage::Windows1252);
    outFile_.Commit();
}

void TASCIIExportFilter::WriteHeaderLine() {
    std::string line;
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        if (i > 0) line += delimiter_;
        // Field names are wrapped in quotes as they are, with no doubling of inner quotes and no
        // line-break preparation.
        line += quote_ + FieldDefs()[i].Name() + quote_;
    }
    WriteLine(line);
}

std::string TASCIIExportFilter::PrepareValue(const std::string& value) {
    std::string scratch;
    const std::string& prepared = PrepareValue(value, scratch);
    // A prepared value is moved out of the scratch string; an unchanged value is returned as a
    // copy.
    return &prepared == &scratch ? std::move(scratch) : value;
}

const std::string& TASCIIExportFilter::PrepareValue(const std::string& value, std::string& scratch) {
    if (!NeedsPreparing(value)) return value;
    // Encoded pairs are first decoded to line breaks, and then every line break is appended as the
    // two-byte broken bar.
    const std::string decoded = DecodeLineBreaks(value);
    scratch.clear();
    scratch.reserve(decoded.size() + 4);
    AppendLineBreaksAs(scratch, decoded, kBrokenBar);
    return scratch;
}

void TASCIIExportFilter::AppendReplaced(std::string& line, const std::string& value, const std::string& mark,
                                        const std::string& replacement) {
    std::size_t start = 0;
    // Example: with mark `"` and replacement `""`, the value a"b becomes a""b. Callers pass only a
    // non-empty mark.
    for (std::size_t found; (found = value.find(mark, start)) != std::string::npos; start = found + mark.size()) {
        line.append(value, start, found - start);
        line += replacement;
    }
    line.append(value, start, std::string::npos);
}

void TASCIIExportFilter::WriteRecord() {
    line_.clear();
    // The escaped delimiter and the doubled quote are rebuilt from the current settings for each
    // record.
    escapedDelimiter_.clear();
    escapedDelimiter_ += '\\';
    escapedDelimiter_ += delimiter_;
    doubledQuote_.assign(quote_).append(quote_);
    // The first byte of the text that a value may need escaped: the quote, else the delimiter.
    const std::string& escaped = quote_.empty() ? delimiter_ : quote_;
    // When quoting is on, only the quote needs escaping; otherwise the delimiter does. IsPlain
    // tests only this first byte, so a value containing that byte alone takes the slow path even
    // when the full mark is absent.
    const char mark = escaped.empty() ? '\0' : escaped[0];
    std::string limited;
    const bool limitLengths = LimitLengths();
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        if (i > 0) AppendPiece(line_, delimiter_);
        const std::string& text = FieldText(i);
        const bool plain = IsPlain(text, mark);
        // The prepared_ string is reused for every field, so `value` stays valid only until the
        // next field is prepared.
        const std::string* value = plain ? &text : &PrepareValue(text, prepared_);
        const TFieldDef& def = FieldDefs()[i];
        if (limitLengths) {
            const int length = static_cast<int>(Utf8Length(*value));
            // Lengths are counted in characters. HandleTooLong is told the real length, then the
            // value is cut to the field size, and a negative size counts as 0.
            if (length > def.Size()) {
                HandleTooLong(*value, i, def.Size(), length);
                limited = Utf8Left(*value, static_cast<std::size_t>(std::max(def.Size(), 0)));
                value = &limited;
            }
        }
        if (quote_.empty()) {
            // A plain value cannot contain the delimiter's first byte, so it needs no escaping.
            // Example: with delimiter "|", the value a|b is written as a\|b.
            if (delimiter_.empty() || plain)
                line_ += *value;
            else
                AppendReplaced(line_, *value, delimiter_, escapedDelimiter_);
        } else if (quoteTextOnly_ && def.DataType() != dtAlphanumeric) {
            line_ += *value;
        } else {
            // Example: the value He said "hi" is written as "He said ""hi""".
            AppendPiece(line_, quote_);
            if (plain)
                line_ += *value;
            else
                AppendReplaced(line_, *value, quote_, doubledQuote_);
            AppendPiece(line_, quote_);
        }
    }
    line_ += lineEnd_;
    WriteText(line_);
}

// ---- CSV --------------------------------------------------------------------------------------

TCSVExportFilter::TCSVExportFilter(const std::string& fileName)
    : TASCIIExportFilter(fileName, ExportFormatOf(kCsvFormatID)) {}

// ---- fixed-width text -------------------------------------------------------------------------

TASCIIFixExportFilter::TASCIIFixExportFilter(const std::string& fileName)
    : TASCIIExportFilter(fileName, ExportFormatOf(kFixedWidthFormatID)) {
    // The fixed-width defaults write no header, use CRLF and the DOS character set, pad the last
    // field like the others and write an INF file.
    TASCIIFixExportFilter::SetDefaults();
}

void TASCIIFixExportFilter::SetDefaults() {
    TASCIIExportFilter::SetDefaults();
    SetWriteHeader(false);
    SetLineEnd(kCrLf);
    SetCharset(kCharsetDos);
    raggedLastField_ = false;
    writeInfFile_ = true;
}

std::string TASCIIFixExportFilter::GetOptions() const {
    return JoinOptionItems(
        {"0", LineEnd(), std::to_string(Charset()), OptionBool(raggedLastField_), OptionBool(writeInfFile_)});
}

void TASCIIFixExportFilter::SetOptions(const std::string& text) {
    // An empty text resets to the fixed-width defaults. A non-empty text goes through the base's
    // version check and fallback.
    if (text.empty())
        SetDefaults();
    else
        TASCIIExportFilter::SetOptions(text);
}

void TASCIIFixExportFilter::ReadOptionItems(TOptionTextReader& reader) {
    // Item order is version, line end, character set, ragged flag and INF flag, matching
    // GetOptions.
    const std::string lineEnd = reader.NextText(kShortTextLength);
    const int charset = reader.NextInteger();
    if (charset < 0 || charset > 255) throw EOptionTextError("character set out of range");
    const bool ragged = reader.NextBool();
    const bool inf = reader.NextBool();
    SetLineEnd(lineEnd);
    SetCharset(charset);
    raggedLastField_ = ragged;
    writeInfFile_ = inf;
}

std::string TASCIIFixExportFilter::CheckText() const { return CheckOptionItems({LineEnd()}); }

void TASCIIFixExportFilter::Open() {
    TASCIIExportFilter::Open();
    if (writeInfFile_) WriteInf();
}

void TASCIIFixExportFilter::WriteRecord() {
    line_.clear();
    // With no fields the loop does not run, and the line holds only the line end.
    const int last = FieldDefs().Count() - 1;
    for (int i = 0; i <= last; ++i) {
        const std::string& text = FieldText(i);
        // Mark 0 is passed because fixed-width lines are never quoted; only control bytes and 0xC2
        // send a value to preparation.
        const std::string& value = IsPlain(text, '\0') ? text : PrepareValue(text, prepared_);
        // With ragged last field set, that field is written at its full length.
        if (raggedLastField_ && i == last)
            line_ += value;  // neither padded nor cut
        else
            AppendFitted(line_, value, FieldDefs()[i].Size());
    }
    line_ += LineEnd();
    WriteText(line_);
}

std::string TASCIIFixExportFilter::InfFileName() const {
    const std::string& name = FileName();
    // Example: "out/data.txt" gives "out/data.INF", while in "out.d/data" the dot lies before the
    // slash, so the result is "out.d/data.INF". Only '/' is taken as a separator.
    const auto slash = name.find_last_of('/');
    const auto dot = name.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? name.substr(0, dot) : name) + ".INF";
}

void TASCIIFixExportFilter::WriteInf() {
    // A field written empty (size -1, data type 0) takes no bytes of the record.
    auto width = [](const TFieldDef& def) { return std::max(def.Size(), 0); };
    int recordLength = 0;
    // The record length is the sum of the field widths, so it matches the end offset of the last
    // field.
    for (int i = 0; i < FieldDefs().Count(); ++i) recordLength += width(FieldDefs()[i]);

    std::string text = vk::Format(export_texts::kInfFileLine, FileName()) + kCrLf;
    text += vk::Format(export_texts::kInfLengthLine, recordLength) + kCrLf;
    text += kCrLf;
    text += std::string(export_texts::kInfHeader) + kCrLf;
    text += std::string(44, '-') + kCrLf;
    int offset = 0;
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const TFieldDef& def = FieldDefs()[i];
        // Each field line holds the name padded or cut to 25 characters, the width in 10 and the
        // start offset in 8. Sizes 5 and 10 give offsets 0 and 5.
        text += vk::Format("%-25.25s%10d%8d", def.Name(), width(def), offset) + kCrLf;
        offset += width(def);
    }
    // The INF text is always converted to Windows-1252, whatever character set the export uses.
    const std::string bytes = ToCodePage(text, CodePage::Windows1252);
    TDataPool inf(OutputPathFor(InfFileName()));  // staged beside the export during a run
    inf.Open();
    // Truncating before the append ensures no bytes of an older, longer INF file remain after the
    // new text.
    inf.Truncate();
    inf.Append(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    inf.Close();
}

}  // namespace vk
