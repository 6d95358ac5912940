#pragma once
// TXMLDocument: a small tree of XML elements (names, text content, attributes) built from the
// events of expat. It is the only XML reading facility of the system. Lookups by name ignore
// letter case. Errors of the XML text are collected in ErrorText instead of being raised.
//
// Safety: no external entity or DTD is ever loaded, and documents that declare entities are
// refused, so entity expansion cannot blow up. Text inside is UTF-8; documents may be UTF-8,
// UTF-16, ISO-8859-1, US-ASCII, Windows-1252 or code page 850.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/exception.h"

struct XML_ParserStruct;  // expat's parser

namespace vk {

VK_DECLARE_ERROR(EXMLDocumentError, Exception);

class TXMLElement;

// An owning list of elements in document order.
class TXMLElementList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TXMLElement* Items(int i) const { return items_[static_cast<std::size_t>(i)].get(); }
    // First element whose name equals `name` ignoring letter case; -1 / nullptr when none.
    int IndexOf(std::string_view name) const;
    TXMLElement* Find(std::string_view name) const;

    TXMLElement* Add(std::unique_ptr<TXMLElement> element);
    void Clear();

private:
    std::vector<std::unique_ptr<TXMLElement>> items_;
};

class TXMLElement {
public:
    TXMLElementList Children;
    TXMLElement* Parent = nullptr;
    std::string ElementName;
    std::string Text;
    std::vector<std::string> Attributes;  // "name=value", in document order

    TXMLElement() = default;
    explicit TXMLElement(std::string name) : ElementName(std::move(name)) {}
    virtual ~TXMLElement() = default;
    TXMLElement(const TXMLElement&) = delete;
    TXMLElement& operator=(const TXMLElement&) = delete;

    // Value of the first attribute of that name (letter case ignored); empty when missing.
    std::string AttributeValue(std::string_view name) const;
    // Text of the first child of that name (letter case ignored); empty when missing.
    std::string ChildText(std::string_view name) const;
};

class TXMLDocument : public TXMLElement {
public:
    TXMLElement* CurrentElement = nullptr;  // the element receiving events while parsing
    std::string ErrorText;  // the last recorded error; empty after a clean parse
    bool TrimText = true;
    bool NormalizeText = false;
    // When > 0, elements nested deeper than this are parsed and checked but not kept in the tree
    // (1 keeps only the top-level elements). Lets a caller check a large file without holding it.
    int KeepDepth = 0;

    TXMLDocument();
    ~TXMLDocument() override;
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    // Clear ErrorText and all children, then parse the whole text or file. XML errors end in
    // ErrorText; the tree keeps what was built up to the error. LoadFromFile raises
    // EXMLDocumentError when the file cannot be read.
    void LoadFromText(std::string_view text);
    void LoadFromFile(const std::string& fileName);

    // Switching NormalizeText on also switches TrimText on.
    void SetNormalizeText(bool flag);

    // Deepest element nesting accepted; deeper documents stop with an error.
    static constexpr int kMaxDepth = 256;

    // Keeps `message` as ErrorText: trimmed, and when it holds ") " after its first character,
    // only the part after the first ") ", trimmed again.
    void RecordError(const std::string& message);

private:
    struct Parser;
    friend struct Parser;
    ::XML_ParserStruct* xml_ = nullptr;  // kept and reset between loads
    void BeginLoad();
    void EndElement();
};

// An element's collected character data as the tree keeps it with TrimText (and without
// NormalizeText): text beginning with "//" is commented out, the rest loses its outer blanks.
std::string_view TrimmedElementText(std::string_view collected);

}  // namespace vk
