/*
 * Builds the element tree from expat's events. A Parser object wraps the document's reused expat
 * parser for one load: it collects character data until the next tag, opens child elements under
 * CurrentElement, and closes them through the document's EndElement, which trims or normalizes
 * their text. XML errors become German texts recorded in ErrorText rather than raised; only a file
 * that cannot be opened or read, or a parser that cannot be created, throws. Each load clears the
 * tree first, then feeds the input in pieces of 64 KiB.
 */
#include "common/xml_document.h"

#include <expat.h>

#include <array>
#include <cstdio>
#include <memory>

#include "common/codepage.h"
#include "common/text_utils.h"
#include "common/utf8.h"
#include "common/xml_encodings.h"

namespace vk {
namespace {

constexpr const char* kDoubleEndText = "XML Syntaxfehler: Doppeltes Elementende";
constexpr const char* kUnclosedText = "Nicht abgeschlossenes Dokument";
constexpr const char* kEntityText = "XML Syntaxfehler: Entitätsdeklarationen werden nicht unterstützt";
constexpr const char* kTooDeepText = "XML Syntaxfehler: Elemente zu tief verschachtelt";
constexpr std::size_t kReadChunk = 64 * 1024;

// Every byte up to and including the blank counts, so tabs, line ends and other control characters
// are trimmed too; bytes from 0x80 up never are.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // Without a hit the string is returned untouched, without building a copy.
    if (s.find(from) == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    // The search resumes behind each hit, so text that was just inserted is never searched again.
    for (std::size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(s, pos, hit - pos);
        out.append(to);
    }
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

// Drops every blank that directly follows a CR LF (what replacing "CR LF blank" by "CR LF" until
// none is left gives), in one pass so that long runs of blanks cost linear time.
void DropBlanksAfterLineBreaks(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The test looks at the output, which still ends in CR LF after a dropped blank, so every
        // following blank is dropped as well: "a\r\n   b" gives "a\r\nb".
        if (s[i] == ' ' && out.size() >= 2 && out[out.size() - 2] == '\r' && out.back() == '\n') continue;
        out.push_back(s[i]);
    }
    s = std::move(out);
}

// Every run of blanks becomes one blank (replacing two blanks by one until none is left).
void CollapseBlanks(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // The test looks at the last byte written, so "a    b" gives "a b".
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    s = std::move(out);
}

// Line ends and tabs become blanks before trimming, so a "|" is the only line break left, and it
// turns into CR LF only after trimming, so a "|" at either end stays. Example: "  a|  b\n c "
// gives "a\r\n  b  c", then "a\r\nb  c", then "a\r\nb c".
void NormalizeElementText(std::string& s) {
    ReplaceAll(s, "\r\n", " ");
    ReplaceAll(s, "\n", " ");  // expat hands over every line end as LF
    ReplaceAll(s, "\r", " ");
    ReplaceAll(s, "\t", " ");
    s = std::string(Trim(s));
    ReplaceAll(s, "|", "\r\n");
    DropBlanksAfterLineBreaks(s);
    CollapseBlanks(s);
    ReplaceAll(s, "\xC2\xB0", " ");  // degree sign
}

// Error texts of expat in German; the rest keep expat's own wording.
std::string ErrorMessage(XML_Error code) {
    switch (code) {
    case XML_ERROR_NO_MEMORY:
        return "XML Syntaxfehler: Nicht genügend Speicher";
    case XML_ERROR_SYNTAX:
        return "XML Syntaxfehler";
    case XML_ERROR_NO_ELEMENTS:
        return "XML Syntaxfehler: Kein Element gefunden";
    case XML_ERROR_INVALID_TOKEN:
        return "XML Syntaxfehler: Ungültiges Zeichen";
    case XML_ERROR_UNCLOSED_TOKEN:
        return "XML Syntaxfehler: Nicht abgeschlossenes Element";
    case XML_ERROR_PARTIAL_CHAR:
        return "XML Syntaxfehler: Unvollständiges Zeichen";
    case XML_ERROR_TAG_MISMATCH:
        return "XML Syntaxfehler: Elementende passt nicht zum Elementanfang";
    case XML_ERROR_DUPLICATE_ATTRIBUTE:
        return "XML Syntaxfehler: Doppeltes Attribut";
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
        return "XML Syntaxfehler: Text nach dem Dokumentelement";
    case XML_ERROR_UNDEFINED_ENTITY:
        return "XML Syntaxfehler: Unbekannte Entität";
    case XML_ERROR_UNKNOWN_ENCODING:
        return "XML Syntaxfehler: Unbekannte Zeichenkodierung";
    case XML_ERROR_INCORRECT_ENCODING:
        return "XML Syntaxfehler: Falsche Zeichenkodierung";
    case XML_ERROR_BAD_CHAR_REF:
        return "XML Syntaxfehler: Ungültiger Zeichenverweis";
    case XML_ERROR_MISPLACED_XML_PI:
        return "XML Syntaxfehler: XML-Deklaration an falscher Stelle";
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
        return "XML Syntaxfehler: Nicht abgeschlossener CDATA-Abschnitt";
    default:
        // Any other code puts expat's own English description behind the German prefix.
        return std::string("XML Syntaxfehler: ") + XML_ErrorString(code);
    }
}

}  // namespace

std::string_view TrimmedElementText(std::string_view collected) {
    // The "//" test comes before trimming: "//x" gives an empty text, while "  //x" gives "//x".
    return collected.starts_with("//") ? std::string_view() : Trim(collected);
}

// ---------------------------------------------------------------------------------------------
// TXMLElementList / TXMLElement

int TXMLElementList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (SameText(items_[i]->ElementName, name)) return static_cast<int>(i);
    }
    return -1;
}

TXMLElement* TXMLElementList::Find(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : Items(i);
}

TXMLElement* TXMLElementList::Add(std::unique_ptr<TXMLElement> element) {
    items_.push_back(std::move(element));
    // The returned pointer stays valid until Clear, also when the vector grows, because only the
    // owning unique_ptrs move.
    return items_.back().get();
}

void TXMLElementList::Clear() { items_.clear(); }

std::string TXMLElement::AttributeValue(std::string_view name) const {
    for (const auto& line : Attributes) {
        // The split is at the first "=", since XML names cannot hold one while values may: for
        // "a=b=c" the value of a is "b=c".
        const auto eq = line.find('=');
        if (eq != std::string::npos && SameText(std::string_view(line).substr(0, eq), name)) {
            return line.substr(eq + 1);
        }
    }
    return {};
}

std::string TXMLElement::ChildText(std::string_view name) const {
    const TXMLElement* child = Children.Find(name);
    return child ? child->Text : std::string();
}

// ---------------------------------------------------------------------------------------------
// The expat side: turns its events into the tree.

struct TXMLDocument::Parser {
    TXMLDocument& doc;
    XML_Parser xml;
    std::string pending;  // character data since the last element event
    int depth = 0;  // elements open
    int skipped = 0;  // elements open that are not kept (deeper than KeepDepth)
    // Set when a handler stopped the parser itself, so that Feed keeps the handler's message
    // instead of expat's abort error.
    bool stoppedByTree = false;

    // Uses the document's expat parser, created on the first load and reset on every later one
    // (many small documents, such as delivery records, would otherwise pay for a new parser each).
    explicit Parser(TXMLDocument& d) : doc(d), xml(AcquireParser(d)) {
        // The handlers are set again on every load because a reset expat parser has none left; the
        // user data lets the static callbacks find this Parser.
        XML_SetUserData(xml, this);
        XML_SetElementHandler(xml, &Parser::OnStart, &Parser::OnEnd);
        XML_SetCharacterDataHandler(xml, &Parser::OnText);
        XML_SetEntityDeclHandler(xml, &Parser::OnEntityDecl);
        XML_SetUnknownEncodingHandler(xml, &XmlUnknownEncodingHandler, nullptr);
        // No DTD or external entity is ever read.
        XML_SetParamEntityParsing(xml, XML_PARAM_ENTITY_PARSING_NEVER);
    }
    // This Parser ends with the load while the expat parser lives on in the document, so the
    // pointer to it is cleared.
    ~Parser() { XML_SetUserData(xml, nullptr); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    static Parser& Self(void* data) { return *static_cast<Parser*>(data); }

    static XML_Parser AcquireParser(TXMLDocument& d) {
        // A parser whose reset fails is freed here and replaced by a newly created one.
        if (d.xml_ && !XML_ParserReset(d.xml_, nullptr)) {
            XML_ParserFree(d.xml_);
            d.xml_ = nullptr;
        }
        if (!d.xml_) d.xml_ = XML_ParserCreate(nullptr);
        if (!d.xml_) throw EXMLDocumentError("XML Syntaxfehler: Nicht genügend Speicher");
        return d.xml_;
    }

    // A piece that is nothing but one line end is layout between elements, not content.
    void FlushText() {
        if (pending.empty()) return;
        // Pieces between two tags are joined, and text on both sides of a child element adds up:
        // for <p>a<b/>c</p> the text of p becomes "ac". Text inside skipped elements is dropped.
        if (skipped == 0 && pending != "\n" && pending != "\r" && pending != "\r\n") {
            doc.CurrentElement->Text += pending;
        }
        pending.clear();
    }

    void Record(const std::string& message) { doc.RecordError(message); }

    void RecordAtPosition(const std::string& message) {
        // expat counts columns from 0; the message counts them from 1.
        doc.RecordError(message + " (Zeile " + std::to_string(XML_GetCurrentLineNumber(xml)) + " Spalte " +
                        std::to_string(XML_GetCurrentColumnNumber(xml) + 1) + ")");
    }

    void StopByTree(const std::string& message) {
        RecordAtPosition(message);
        stoppedByTree = true;
        // XML_FALSE makes the stop final: the running XML_Parse call then returns an error and the
        // load ends.
        XML_StopParser(xml, XML_FALSE);
    }

    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
        Parser& p = Self(data);
        // Text before a start tag still belongs to the element that is current.
        p.FlushText();
        // The check comes before the new element is counted, so with kMaxDepth 256 the 257th
        // nested start tag stops the parse.
        if (p.depth >= kMaxDepth) {
            p.StopByTree(kTooDeepText);
            return;
        }
        ++p.depth;
        // Once inside a skipped element every descendant is skipped as well, and counting them
        // tells OnEnd when the kept tree resumes. With KeepDepth 1, the children of the document
        // element (depth 2) are skipped.
        if (p.skipped > 0 || (p.doc.KeepDepth > 0 && p.depth > p.doc.KeepDepth)) {
            ++p.skipped;
            return;
        }
        auto element = std::make_unique<TXMLElement>(name);
        // expat passes name and value pairs, ended by a null pointer.
        for (int i = 0; atts[i] && atts[i + 1]; i += 2) {
            element->Attributes.push_back(std::string(atts[i]) + "=" + atts[i + 1]);
        }
        element->Parent = p.doc.CurrentElement;
        // The new element becomes current, so the text and children that follow go to it.
        p.doc.CurrentElement = p.doc.CurrentElement->Children.Add(std::move(element));
    }

    static void XMLCALL OnEnd(void* data, const XML_Char*) {
        Parser& p = Self(data);
        p.FlushText();
        if (p.depth > 0) --p.depth;
        // The end of a skipped element only undoes its count; the kept element around it stays
        // current.
        if (p.skipped > 0) {
            --p.skipped;
            return;
        }
        p.doc.EndElement();
    }

    static void XMLCALL OnText(void* data, const XML_Char* s, int len) {
        Self(data).pending.append(s, static_cast<std::size_t>(len));
    }

    static void XMLCALL OnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*) {
        // Any entity declaration, internal or external, stops the parse, so no entity defined by
        // the document is ever expanded.
        Self(data).StopByTree(kEntityText);
    }

    // True when the parser stopped at a closing tag with no element open: the tree's own error.
    bool AtStrayEndTag() {
        // A closing tag can only be stray when no element is open.
        if (doc.CurrentElement != &doc) return false;
        int offset = 0, size = 0;
        const char* context = XML_GetInputContext(xml, &offset, &size);
        // Without a buffered context, or with an offset outside it, the tag cannot be judged and
        // does not count as stray.
        if (!context || offset < 0 || offset >= size) return false;
        // expat points at the "<" or, for a token it cannot start there, at the "/" after it.
        if (context[offset] == '<') return offset + 1 < size && context[offset + 1] == '/';
        return context[offset] == '/' && offset > 0 && context[offset - 1] == '<';
    }

    // Feeds one piece; false once parsing has ended with an error.
    bool Feed(const char* bytes, std::size_t size, bool final) {
        if (XML_Parse(xml, bytes, static_cast<int>(size), final ? XML_TRUE : XML_FALSE) == XML_STATUS_OK) {
            // Even a final piece that parses cleanly must still be checked for elements left open.
            if (final) Finish();
            return true;
        }
        if (!stoppedByTree) {
            const XML_Error code = XML_GetErrorCode(xml);
            if (AtStrayEndTag()) {
                Record(kDoubleEndText);
            } else if (doc.CurrentElement != &doc &&
                       (code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
                        code == XML_ERROR_PARTIAL_CHAR)) {
                Record(kUnclosedText);  // the input ended inside an element
            } else {
                RecordAtPosition(ErrorMessage(code));
            }
        }
        // Text collected up to the error still goes to the current element, so the partial tree
        // keeps it.
        FlushText();
        return false;
    }

    void Finish() {
        FlushText();
        if (doc.CurrentElement != &doc) Record(kUnclosedText);
    }
};

// ---------------------------------------------------------------------------------------------
// TXMLDocument

TXMLDocument::TXMLDocument() : TXMLElement("Root") { CurrentElement = this; }

TXMLDocument::~TXMLDocument() {
    if (xml_) XML_ParserFree(xml_);
}

void TXMLDocument::SetNormalizeText(bool flag) {
    NormalizeText = flag;
    // Switching it off leaves TrimText as it was.
    if (flag) TrimText = true;
}

void TXMLDocument::RecordError(const std::string& message) {
    std::string_view text = Trim(message);
    // The search starts at index 1, so a ") " at the very start never cuts: "(3) Fehler" becomes
    // "Fehler".
    const auto cut = text.find(") ", 1);
    if (cut != std::string_view::npos) text = Trim(text.substr(cut + 2));
    ErrorText = std::string(text);
}

void TXMLDocument::EndElement() {
    // An end with no element open is recorded, and the tree and CurrentElement stay unchanged.
    if (CurrentElement == this) {
        RecordError(kDoubleEndText);
        return;
    }
    std::string& text = CurrentElement->Text;
    // NormalizeText trims even when TrimText is off; text beginning with "//" becomes empty in
    // both branches.
    if (TrimText || NormalizeText) {
        const std::string_view kept = TrimmedElementText(text);
        // The text is assigned again only when trimming removed something, which spares a copy for
        // text that was already trimmed.
        if (kept.size() != text.size()) text = std::string(kept);
        if (NormalizeText) NormalizeElementText(text);
    } else if (text.starts_with("//")) {
        text.clear();
    }
    // The parent becomes current again and receives any text that follows this element's end.
    CurrentElement = CurrentElement->Parent;
}

void TXMLDocument::BeginLoad() {
    ErrorText.clear();
    // The document is itself the root element: its children and its text are the tree, cleared
    // before every load.
    Children.Clear();
    Text.clear();
    CurrentElement = this;
}

void TXMLDocument::LoadFromText(std::string_view text) {
    BeginLoad();
    // The Parser lasts only for this load; the expat parser it uses stays in the document.
    Parser parser(*this);
    // expat takes int lengths: feed large texts in pieces.
    while (text.size() > kReadChunk) {
        // After an error the rest is not fed, and the tree built so far stays.
        if (!parser.Feed(text.data(), kReadChunk, false)) return;
        text.remove_prefix(kReadChunk);
    }
    // The last piece is always fed as final, even when it is empty, so that expat reports
    // unfinished input; an empty text ends in the "Kein Element gefunden" error.
    parser.Feed(text.data(), text.size(), true);
}

void TXMLDocument::LoadFromFile(const std::string& fileName) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    // The file is opened before BeginLoad, so a file that cannot be opened leaves the previous
    // tree and ErrorText untouched.
    if (!file) throw EXMLDocumentError("Die Datei \"" + fileName + "\" kann nicht geöffnet werden.");
    BeginLoad();
    Parser parser(*this);
    std::string buffer(kReadChunk, '\0');
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        // A short read means either end of file or a read error; only the error throws, and the
        // tree keeps what was built so far.
        if (n < buffer.size() && std::ferror(file.get())) {
            throw EXMLDocumentError("Die Datei \"" + fileName + "\" kann nicht gelesen werden.");
        }
        // A short read marks the last piece, so a file whose size is a multiple of 64 KiB ends
        // with a final piece of zero bytes.
        const bool final = n < buffer.size();
        if (!parser.Feed(buffer.data(), n, final) || final) return;
    }
}

}  // namespace vk
