#pragma once
// The 8-bit encodings that expat does not know itself (Windows-1252, code page 850), for every
// expat parser of the program: the element tree and the streaming delivery check.
#include <expat.h>

#include <array>
#include <string_view>

namespace vk {

// Expat's unknown-encoding handler: fills the byte table of a known 8-bit encoding, refuses others.
int XMLCALL XmlUnknownEncodingHandler(void* data, const XML_Char* name, XML_Encoding* info);

// The code point of every byte (-1: none) of such an encoding; null for the others.
const std::array<int, 256>* XmlByteMap(std::string_view encoding);

}  // namespace vk
