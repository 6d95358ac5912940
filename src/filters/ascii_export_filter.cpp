/*
 * Writes export records as delimited text or as fixed-width lines. The delimited filter keeps its
 * settings in a version "0" option text, joins each record's prepared values with delimiter and
 * quotes, and WriteText converts text to DOS 850 (charset 1) or Windows-1252 before appending it.
 * The fixed-width filter reuses opening, line writing and value preparation, pads or cuts each
 * value to its field size, keeps its own option layout and, after opening, can write a .INF file
 * describing the record layout. Open truncates the output file and must run before records are
 * written.
 */
#include "filters/ascii_export_filter.h"

#include "common/codepage.h"
#include "common/format.h"
#include "common/text_utils.h"
#include "fields/data_field_def.h"
#include "filters/filter_texts.h"
#include "filters/option_text.h"

namespace vk {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kBrokenBar = "\xC2\xA6";  // "¦" stands for a line break inside a value


// The value padded with blanks and cut to `size` characters (nothing for a size of 0 or less).
std::string FitToSize(const std::string& value, int size) {
    // Fields with a size of 0 or less, such as -1, contribute nothing to the line.
    if (size <= 0) return {};
    const std::size_t wanted = static_cast<std::size_t>(size);
    const std::size_t length = Utf8Length(value);
    // Lengths are in characters: "Köln" at size 6 gets two blanks, at size 3 it becomes "Köl".
    if (length >= wanted) return length == wanted ? value : Utf8Left(value, wanted);
    return value + std::string(wanted - length, ' ');
}

}  // namespace

// ---- delimited text ---------------------------------------------------------------------------

TASCIIExportFilter::TASCIIExportFilter(const std::string& fileName)
    : TExportFilter(fileName), outFile_(fileName) {
    // The qualified call states explicitly that this class's defaults are set here, before any
    // derived constructor runs.
    TASCIIExportFilter::SetDefaults();
}

std::string TASCIIExportFilter::Description() { return filter_texts::kDescDelimited; }

void TASCIIExportFilter::SetDefaults() {
    writeHeader_ = true;
    delimiter_.assign(1, ';');
    quote_.assign(1, '"');
    quoteTextOnly_ = false;
    lineEnd_ = std::string(kCrLf);
    // 0 means Windows-1252: WriteText picks DOS 850 only for 1.
    charset_ = 0;
}

void TASCIIExportFilter::SetDelimiter(const std::string& value) {
    // Cut to kShortTextLength characters, the same limit the option reader applies.
    delimiter_ = Utf8Left(value, kShortTextLength);
}

void TASCIIExportFilter::SetQuote(const std::string& value) { quote_ = Utf8Left(value, kShortTextLength); }

void TASCIIExportFilter::SetLineEnd(const std::string& value) {
    lineEnd_ = Utf8Left(value, kShortTextLength);
}

std::string TASCIIExportFilter::GetOptions() const {
    // The order is the layout ReadOptionItems reads: version, header, delimiter, quote,
    // quote-text-only, line end, charset.
    return JoinOptionItems({"0", OptionBool(writeHeader_), delimiter_, quote_,
                            OptionBool(quoteTextOnly_), lineEnd_, std::to_string(charset_)});
}

void TASCIIExportFilter::SetOptions(const std::string& text) {
    // An empty text keeps the current settings here, unlike the fixed-width filter, which resets
    // them.
    if (text.empty()) return;
    try {
        TOptionTextReader reader(text);
        // Only version 0 is read; this and any reader error land in the catch.
        if (reader.NextInteger() != 0) throw EOptionTextError("unknown option text version");
        ReadOptionItems(reader);
    } catch (const std::exception&) {
        SetDefaults();  // an unreadable text silently gives the defaults
    }
}

void TASCIIExportFilter::ReadOptionItems(TOptionTextReader& reader) {
    // All items go into locals first and are assigned only after the charset check, so a failing
    // read changes nothing before the catch sets the defaults.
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

std::string TASCIIExportFilter::CheckText() const {
    return CheckOptionItems({delimiter_, quote_, lineEnd_});
}

void TASCIIExportFilter::OpenOutFile() {
    outFile_.Open();
    // Truncated right after opening, so earlier contents of the file are discarded.
    outFile_.Truncate();
}

void TASCIIExportFilter::Open() {
    TExportFilter::Open();
    OpenOutFile();
    // The base Open runs first, then the file is prepared, so the header always precedes the
    // records.
    if (writeHeader_) WriteHeaderLine();
}

void TASCIIExportFilter::Close() {
    TExportFilter::Close();
    outFile_.Close();
}

void TASCIIExportFilter::WriteText(const std::string& text) {
    if (text.empty()) return;
    // Charset 1 gives DOS 850, every other value Windows-1252.
    const std::string bytes = ToCodePage(text, charset_ == 1 ? CodePage::Dos850 : CodePage::Windows1252);
    outFile_.Append(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TASCIIExportFilter::WriteHeaderLine() {
    std::string line;
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        if (i > 0) line += delimiter_;
        // Names are always enclosed in quote_, regardless of quote-text-only, and quotes inside a
        // name are not doubled.
        line += quote_ + FieldDefs()[i].Name() + quote_;
    }
    WriteLine(line);
}

std::string TASCIIExportFilter::PrepareValue(const std::string& value) {
    const std::string decoded = DecodeLineBreaks(value);
    // A value without CR or LF is returned as decoded, with no copy loop.
    if (decoded.find_first_of("\r\n") == std::string::npos) return decoded;
    std::string result;
    result.reserve(decoded.size() + 4);
    for (std::size_t pos = 0; pos < decoded.size(); ++pos) {
        const char c = decoded[pos];
        if (c != '\r' && c != '\n') {
            result += c;
            continue;
        }
        // CR LF and LF CR are one break; a lone CR or LF is one break of its own.
        const char partner = c == '\r' ? '\n' : '\r';
        // Example: "a\r\nb\n\nc" gives a, bar, b, bar, bar, c: the pair is one break, the two LFs
        // are two.
        if (pos + 1 < decoded.size() && decoded[pos + 1] == partner) ++pos;
        result += kBrokenBar;
    }
    return result;
}

void TASCIIExportFilter::WriteRecord() {
    std::string line;
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        if (i > 0) line += delimiter_;
        std::string value = PrepareValue(GetFieldValue(i));
        const TFieldDef& def = FieldDefs()[i];
        if (LimitLengths()) {
            const int length = static_cast<int>(Utf8Length(value));
            if (length > def.Size()) {
                // HandleTooLong receives the full text and its length before the cut; a negative
                // size cuts the value to "".
                HandleTooLong(value, i, def.Size(), length);
                value = Utf8Left(value, static_cast<std::size_t>(std::max(def.Size(), 0)));
            }
        }
        if (quote_.empty()) {
            if (value.find(delimiter_) != std::string::npos && !delimiter_.empty())
                value = FastReplace(value, delimiter_, "\\" + delimiter_);
            line += value;
        } else if (quoteTextOnly_ && def.DataType() != dtAlphanumeric) {
            // With quote-text-only, every field that is not alphanumeric is written unquoted and
            // its quotes are not doubled.
            line += value;
        } else {
            // Quote characters inside the value are doubled: a"b becomes "a""b".
            if (value.find(quote_) != std::string::npos) value = FastReplace(value, quote_, quote_ + quote_);
            line += quote_ + value + quote_;
        }
    }
    WriteLine(line);
}

// ---- CSV --------------------------------------------------------------------------------------

std::string TCSVExportFilter::Description() { return filter_texts::kDescCsv; }

// ---- fixed-width text -------------------------------------------------------------------------

TASCIIFixExportFilter::TASCIIFixExportFilter(const std::string& fileName)
    : TASCIIExportFilter(fileName) {
    // The base constructor already set the delimited defaults; this layers the fixed-width ones on
    // top.
    TASCIIFixExportFilter::SetDefaults();
}

std::string TASCIIFixExportFilter::Description() { return filter_texts::kDescFixed; }

void TASCIIFixExportFilter::SetDefaults() {
    TASCIIExportFilter::SetDefaults();
    // No header line, CR LF and charset 1, which WriteText turns into DOS 850.
    SetWriteHeader(false);
    SetLineEnd(kCrLf);
    SetCharset(1);
    raggedLastField_ = false;
    writeInfFile_ = true;
}

std::string TASCIIFixExportFilter::GetOptions() const {
    // Five items after the version, a layout different from the delimited one under the same
    // version "0".
    return JoinOptionItems({"0", LineEnd(), std::to_string(Charset()), OptionBool(raggedLastField_),
                            OptionBool(writeInfFile_)});
}

void TASCIIFixExportFilter::SetOptions(const std::string& text) {
    // An empty text restores the defaults here, while the base SetOptions would keep the current
    // settings.
    if (text.empty())
        SetDefaults();
    else
        TASCIIExportFilter::SetOptions(text);
}

void TASCIIFixExportFilter::ReadOptionItems(TOptionTextReader& reader) {
    const std::string lineEnd = reader.NextText(kShortTextLength);
    const int charset = reader.NextInteger();
    if (charset < 0 || charset > 255) throw EOptionTextError("character set out of range");
    const bool ragged = reader.NextBool();
    const bool inf = reader.NextBool();
    // Assigned only after every item was read, and through the setter, so the line end is cut to
    // kShortTextLength.
    SetLineEnd(lineEnd);
    SetCharset(charset);
    raggedLastField_ = ragged;
    writeInfFile_ = inf;
}

std::string TASCIIFixExportFilter::CheckText() const { return CheckOptionItems({LineEnd()}); }

void TASCIIFixExportFilter::Open() {
    TASCIIExportFilter::Open();
    // Written after the base Open has opened and truncated the data file.
    if (writeInfFile_) WriteInf();
}

void TASCIIFixExportFilter::WriteRecord() {
    std::string line;
    const int last = FieldDefs().Count() - 1;
    for (int i = 0; i <= last; ++i) {
        // The ragged last field is written as GetFieldValue returns it, neither prepared nor
        // padded, so line lengths vary.
        if (raggedLastField_ && i == last)
            line += GetFieldValue(i);
        else
            line += FitToSize(PrepareValue(GetFieldValue(i)), FieldDefs()[i].Size());
    }
    WriteLine(line);
}

std::string TASCIIFixExportFilter::InfFileName() const {
    const std::string& name = FileName();
    const auto slash = name.find_last_of('/');
    const auto dot = name.find_last_of('.');
    // A dot counts as an extension only after the last '/': "/out/data.txt" gives "/out/data.INF",
    // "/out.d/data" gives "/out.d/data.INF".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? name.substr(0, dot) : name) + ".INF";
}

void TASCIIFixExportFilter::WriteInf() {
    // A field written empty (size -1, data type 0) takes no bytes of the record.
    auto width = [](const TFieldDef& def) { return std::max(def.Size(), 0); };
    int recordLength = 0;
    // The record length sums the field widths without the line end: widths 5 and 3 give 8.
    for (int i = 0; i < FieldDefs().Count(); ++i) recordLength += width(FieldDefs()[i]);

    std::string text = Format(filter_texts::kInfFileLine, FileName()) + kCrLf;
    text += Format(filter_texts::kInfLengthLine, recordLength) + kCrLf;
    text += kCrLf;
    text += std::string(filter_texts::kInfHeader) + kCrLf;
    text += std::string(44, '-') + kCrLf;
    int offset = 0;
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const TFieldDef& def = FieldDefs()[i];
        // 25 + 10 + 8 = 43 columns per line; offsets start at 0, so widths 5 and 3 give offsets 0
        // and 5.
        text += Format("%-25.25s%10d%8d", def.Name(), width(def), offset) + kCrLf;
        offset += width(def);
    }
    // Always Windows-1252, whatever charset the data file uses.
    const std::string bytes = ToCodePage(text, CodePage::Windows1252);
    TDataPool inf(InfFileName());
    inf.Open();
    inf.Truncate();
    inf.Append(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    inf.Close();
}

}  // namespace vk
