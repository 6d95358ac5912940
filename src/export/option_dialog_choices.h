#pragma once
// What the text and XML option dialogs show, filled from a filter and read back into it. The
// dialogs only display these choices; the rules (which line end counts, what may be stored in an
// option text, which element names are refused) live here.
#include <string>

namespace vk {

class TASCIIExportFilter;
class TXMLExportFilter;

// A separator or line end: one of the four named ones or "Andere Zeichen" with its text.
enum class TLineChoice { Lf, Cr, CrLf, Tab, Other };
// The fixed-width page's line end.
enum class TFixedLineEnd { None, CrLf, Other };
enum class TQuoteChoice { None, All, TextOnly };

struct TAsciiOptionChoices {
    bool FixedWidth = false;  // which page the dialog shows
    // Delimited page
    bool WriteHeader = true;
    TLineChoice Separator = TLineChoice::Tab;
    std::string SeparatorText;
    TLineChoice LineEnd = TLineChoice::CrLf;
    std::string LineEndText;
    TQuoteChoice Quote = TQuoteChoice::None;
    // Fixed-width page
    bool WriteInfFile = false;
    TFixedLineEnd FixedLineEnd = TFixedLineEnd::CrLf;
    std::string FixedLineEndText;
    bool Ragged = false;  // counts only with the line end "Neue Zeile"
    // Both
    int Charset = 0;  // 0 Windows, 1 DOS, 2 UTF-8
};

// `fixedWidth`: the filter is the fixed-width one (its own options are read then).
TAsciiOptionChoices ReadAsciiChoices(const TASCIIExportFilter& filter, bool fixedWidth);
// Writes the choices into the filter. When they cannot be stored in an option text, the filter
// is left as it was and the filter's message is returned; empty on success.
std::string ApplyAsciiChoices(const TAsciiOptionChoices& choices, TASCIIExportFilter& filter);

struct TXmlOptionChoices {
    std::string RootElement;
    std::string RecordElement;
    int Indentation = 2;
    bool SkipEmptyFields = false;
};

// The element name check of the XML option dialog.
enum class TXmlNameVerdict {
    Valid,  // passes the program's rule
    Questionable,  // an XML name, but not by the program's stricter rule: the user is asked
    Invalid,  // not an XML name at all (empty, blanks, markup characters, leading digit): refused
};
TXmlNameVerdict CheckXmlElementName(const std::string& name);

TXmlOptionChoices ReadXmlChoices(const TXMLExportFilter& filter);
// Writes the choices back; the indentation is bounded to the filter's maximum.
void ApplyXmlChoices(const TXmlOptionChoices& choices, TXMLExportFilter& filter);

}  // namespace vk
