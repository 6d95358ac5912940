#pragma once
// The common shape of an XML delivery record, read without the XML parser: one element whose
// children are elements holding plain text (the five predefined entities and character references
// allowed), with nothing but blanks and line ends between them. Every other shape (comments,
// CDATA, attributes, nested elements, markup errors) is left to the XML parser, which reads every
// case; for the shapes read here both give the same names and texts.
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct TVLXmlChild {
    std::string_view Name;  // points into the scanned text
    std::string Text;  // UTF-8, line ends as LF, references resolved, not trimmed
};

// What a reader wants of a child element, asked once its name is read: its text, nothing, or
// nothing more of the record (the rest is then neither read nor checked).
enum class TVLXmlWant { Text, Skip, Stop };

class TVLXmlChildReader {
public:
    virtual ~TVLXmlChildReader() = default;
    virtual TVLXmlWant Want(std::string_view name) = 0;
    // The text of the child whose name was just wanted (UTF-8, line ends as LF, references resolved,
    // not trimmed); valid until the next call.
    virtual void Take(std::string_view text) = 0;
};

// Scans one record text (Windows-1252 bytes), handing its children to `reader`. True when it has
// the common shape, or when the reader stopped before anything else was found.
bool ScanSimpleXmlRecord(std::string_view text, TVLXmlChildReader& reader);

// The same, keeping every child: `children` then holds the first `count` entries (the vector only
// grows, so its strings are reused).
bool ScanSimpleXmlRecord(std::string_view text, std::vector<TVLXmlChild>& children, std::size_t& count);

// The same check without keeping the texts: a record of the common shape is a well-formed element
// that refers to no declaration.
bool IsSimpleXmlRecord(std::string_view text);

}  // namespace vk
