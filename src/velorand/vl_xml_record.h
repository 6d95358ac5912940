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

// Scans one record text (Windows-1252 bytes). True when it has the common shape: `children` then
// holds its first `count` entries (the vector only grows, so its strings are reused).
bool ScanSimpleXmlRecord(std::string_view text, std::vector<TVLXmlChild>& children, std::size_t& count);

// The same check without keeping the texts: a record of the common shape is a well-formed element
// that refers to no declaration.
bool IsSimpleXmlRecord(std::string_view text);

}  // namespace vk
