/*
 * Gives expat byte tables for Windows-1252 and code page 850, each built once from the program's
 * code page conversion and found by encoding name with letter case ignored.
 */
#include "common/xml_encodings.h"

#include <array>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "common/text_utils.h"
#include "common/utf8.h"

namespace vk {

namespace {

// Code points of the 8-bit code pages expat does not know itself, built once.
struct ByteTable {
    std::array<int, 256> map{};
    explicit ByteTable(CodePage cp) {
        for (int b = 0; b < 256; ++b) {
            // Each byte is converted on its own; a byte that gives no text, or whose UTF-8 does
            // not decode, maps to -1, which expat treats as invalid.
            const std::string utf = FromCodePage(std::string(1, static_cast<char>(b)), cp);
            char32_t c = utf8::kInvalid;
            if (!utf.empty()) utf8::Decode(utf, 0, c);
            map[static_cast<std::size_t>(b)] = c == utf8::kInvalid ? -1 : static_cast<int>(c);
        }
    }
};

const ByteTable* TableForEncoding(std::string_view name) {
    static const ByteTable windows1252(CodePage::Windows1252);
    static const ByteTable dos850(CodePage::Dos850);
    for (auto n : {"windows-1252", "cp1252", "x-cp1252", "cp-1252"}) {
        if (SameText(name, n)) return &windows1252;
    }
    for (auto n : {"ibm850", "cp850", "ibm-850", "850"}) {
        if (SameText(name, n)) return &dos850;
    }
    return nullptr;
}

}  // namespace

const std::array<int, 256>* XmlByteMap(std::string_view encoding) {
    const ByteTable* table = TableForEncoding(encoding);
    return table ? &table->map : nullptr;
}

int XMLCALL XmlUnknownEncodingHandler(void*, const XML_Char* name, XML_Encoding* info) {
    const ByteTable* table = name ? TableForEncoding(name) : nullptr;
    if (!table) return XML_STATUS_ERROR;
    // No convert function is needed because every entry is a code point or -1, and none marks a
    // multi-byte sequence.
    for (std::size_t b = 0; b < 256; ++b) info->map[b] = table->map[b];
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

}  // namespace vk
