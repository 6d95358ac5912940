/*
 * Converts between an ASCII or XML export filter's settings and the plain choice structs its
 * option dialog shows, and classifies XML element names. ReadAsciiChoices maps the filter's
 * charset, delimiter, line end and quote onto named choices, keeping raw text only for the "Other"
 * cases. ApplyAsciiChoices writes them back and, when the filter's CheckText reports a message,
 * restores the option text it had before, so a refused apply leaves the filter unchanged. The XML
 * pair copies the four settings directly, bounding the indentation both ways.
 */
#include "export/option_dialog_choices.h"

#include <algorithm>
#include <string_view>

#include "common/utf8.h"
#include "export/ascii_export_filter.h"
#include "export/xml_export_filter.h"

namespace vk {

namespace {

constexpr const char* kQuoteMark = "\"";

// Only an exact match becomes a named choice; anything else, including empty text or "\n\r", is
// Other, so the dialog shows it as raw text.
TLineChoice LineChoiceOf(const std::string& text) {
    if (text == "\n") return TLineChoice::Lf;
    if (text == "\r") return TLineChoice::Cr;
    if (text == "\r\n") return TLineChoice::CrLf;
    if (text == "\t") return TLineChoice::Tab;
    return TLineChoice::Other;
}

// The inverse of LineChoiceOf. For Other the text is cut at the byte offset utf8::Advance gives
// for kShortTextLength characters.
std::string LineText(TLineChoice choice, const std::string& other) {
    switch (choice) {
    case TLineChoice::Lf:
        return "\n";
    case TLineChoice::Cr:
        return "\r";
    case TLineChoice::CrLf:
        return "\r\n";
    case TLineChoice::Tab:
        return "\t";
    case TLineChoice::Other:
        break;
    }
    return other.substr(0, utf8::Advance(other, 0, TASCIIExportFilter::kShortTextLength));
}

// XML 1.0 name characters (fifth edition ranges).
bool IsNameStartChar(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Empty text is no name. Each code point is decoded in turn: the first must be a start character
// and later ones name characters, and an undecodable sequence rejects the whole name. Example:
// "1abc" fails on '1' at position 0, while "a-1" passes.
bool IsXmlName(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t pos = 0; pos < name.size();) {
        char32_t c = 0;
        const std::size_t length = utf8::Decode(name, pos, c);
        if (c == utf8::kInvalid || !(pos == 0 ? IsNameStartChar(c) : IsNameChar(c))) return false;
        pos += length;
    }
    return true;
}

}  // namespace

TAsciiOptionChoices ReadAsciiChoices(const TASCIIExportFilter& filter, bool fixedWidth) {
    TAsciiOptionChoices c;
    c.FixedWidth = fixedWidth;
    // Windows and UTF-8 show as themselves, any other value as DOS.
    c.Charset =
        filter.Charset() == kCharsetWindows || filter.Charset() == kCharsetUtf8 ? filter.Charset() : kCharsetDos;
    if (fixedWidth) {
        // The downcast depends on the caller passing fixedWidth only for a filter that really is
        // the fixed-width type.
        const auto& fixed = static_cast<const TASCIIFixExportFilter&>(filter);
        const std::string& eol = fixed.LineEnd();
        // An empty line end is None and exactly "\r\n" is CrLf; any other text is Other, with the
        // text kept for the edit field.
        c.FixedLineEnd = eol.empty() ? TFixedLineEnd::None : eol == "\r\n" ? TFixedLineEnd::CrLf : TFixedLineEnd::Other;
        if (c.FixedLineEnd == TFixedLineEnd::Other) c.FixedLineEndText = eol;
        c.Ragged = fixed.RaggedLastField();
        c.WriteInfFile = fixed.WriteInfFile();
        return c;
    }
    c.WriteHeader = filter.WriteHeader();
    c.Separator = LineChoiceOf(filter.Delimiter());
    if (c.Separator == TLineChoice::Other) c.SeparatorText = filter.Delimiter();
    c.LineEnd = LineChoiceOf(filter.LineEnd());
    if (c.LineEnd == TLineChoice::Other) c.LineEndText = filter.LineEnd();
    // Only a quote of exactly one double quote counts as quoting. Any other quote string is shown
    // as None, and applying the choices then clears it.
    if (filter.Quote() != kQuoteMark)
        c.Quote = TQuoteChoice::None;
    else
        c.Quote = filter.QuoteTextOnly() ? TQuoteChoice::TextOnly : TQuoteChoice::All;
    return c;
}

std::string ApplyAsciiChoices(const TAsciiOptionChoices& c, TASCIIExportFilter& filter) {
    // The option text is captured before any setter runs, so the whole filter can be rolled back
    // in one step.
    const std::string previous = filter.GetOptions();
    filter.SetCharset(c.Charset == kCharsetWindows || c.Charset == kCharsetUtf8 ? c.Charset : kCharsetDos);
    if (c.FixedWidth) {
        auto& fixed = static_cast<TASCIIFixExportFilter&>(filter);
        switch (c.FixedLineEnd) {
        case TFixedLineEnd::None:
            fixed.SetLineEnd(std::string());
            break;
        case TFixedLineEnd::CrLf:
            fixed.SetLineEnd("\r\n");
            break;
        case TFixedLineEnd::Other:
            fixed.SetLineEnd(LineText(TLineChoice::Other, c.FixedLineEndText));
            break;
        }
        // Ragged is stored only with the CrLf line end; with None or Other it is cleared whatever
        // the box shows.
        fixed.SetRaggedLastField(c.Ragged && c.FixedLineEnd == TFixedLineEnd::CrLf);
        fixed.SetWriteInfFile(c.WriteInfFile);
    } else {
        filter.SetWriteHeader(c.WriteHeader);
        filter.SetDelimiter(LineText(c.Separator, c.SeparatorText));
        filter.SetLineEnd(LineText(c.LineEnd, c.LineEndText));
        filter.SetQuote(c.Quote == TQuoteChoice::None ? std::string() : std::string(kQuoteMark));
        filter.SetQuoteTextOnly(c.Quote == TQuoteChoice::TextOnly);
    }
    // The check runs after all setters, so it sees the combined state; a non-empty message means
    // the choices cannot be stored.
    std::string message = filter.CheckText();
    if (!message.empty()) filter.SetOptions(previous);
    return message;
}

TXmlNameVerdict CheckXmlElementName(const std::string& name) {
    // The filter's own rule is tried first. Only names it refuses are tested as general XML names:
    // those pass as Questionable, and the rest, such as "1x", are Invalid.
    if (TXMLExportFilter::IsValidElementName(name)) return TXmlNameVerdict::Valid;
    return IsXmlName(name) ? TXmlNameVerdict::Questionable : TXmlNameVerdict::Invalid;
}

TXmlOptionChoices ReadXmlChoices(const TXMLExportFilter& filter) {
    // A stored indentation above kMaxIndentation is shown as the maximum.
    return {filter.RootElement, filter.RecordElement, std::min(filter.Indentation, TXMLExportFilter::kMaxIndentation),
            filter.SkipEmptyFields};
}

void ApplyXmlChoices(const TXmlOptionChoices& c, TXMLExportFilter& filter) {
    filter.RootElement = c.RootElement;
    filter.RecordElement = c.RecordElement;
    filter.Indentation = std::min(c.Indentation, TXMLExportFilter::kMaxIndentation);
    filter.SkipEmptyFields = c.SkipEmptyFields;
}

}  // namespace vk
