#pragma once
// The 8-bit encodings that expat does not know itself (Windows-1252, code page 850), for every
// expat parser of the program: the element tree and the streaming delivery check.
#include <expat.h>

namespace vk {

// Expat's unknown-encoding handler: fills the byte table of a known 8-bit encoding, refuses others.
int XMLCALL XmlUnknownEncodingHandler(void* data, const XML_Char* name, XML_Encoding* info);

}  // namespace vk
