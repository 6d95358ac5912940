// The streaming format check of XML deliveries. The element tree would keep one element per
// record in memory; a delivery can hold millions of records, so the check runs on expat directly
// with the tree's safety rules: no DTD or external entity is loaded, entity declarations and
// nesting deeper than the tree accepts fail, Windows-1252 and code page 850 are understood.
#include <expat.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "common/text_utils.h"
#include "common/utf8.h"
#include "common/work_feedback.h"
#include "common/xml_document.h"
#include "common/xml_encodings.h"
#include "velorand/velorand_loader.h"
#include "velorand/vl_format.h"

namespace vk {

namespace {

constexpr std::size_t kReadChunk = 256 * 1024;

struct DeliveryCheck {
    XML_Parser xml = nullptr;
    int depth = 0;
    bool rootOk = false;
    bool envelopeSeen = false;
    bool versionOk = true;
    bool failed = false;

    void Fail() {
        failed = true;
        XML_StopParser(xml, XML_FALSE);
    }

    static DeliveryCheck& Self(void* data) { return *static_cast<DeliveryCheck*>(data); }

    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
        DeliveryCheck& c = Self(data);
        if (c.depth >= TXMLDocument::kMaxDepth) return c.Fail();
        ++c.depth;
        if (c.depth == 1) {
            c.rootOk = SameText(name, kVLXmlRootName);
            // Only the document element decides; with another one nothing below matters.
            if (!c.rootOk) return c.Fail();
        } else if (c.depth == 2 && !c.envelopeSeen && SameText(name, kVLXmlEnvelopeName)) {
            c.envelopeSeen = true;
            std::string_view version;
            for (int i = 0; atts[i] && atts[i + 1]; i += 2) {
                if (SameText(atts[i], kVLXmlVersionAttribute)) {
                    version = atts[i + 1];
                    break;
                }
            }
            c.versionOk = IsVLXmlVersionSupported(version);
            if (!c.versionOk) return c.Fail();
        }
    }

    static void XMLCALL OnEnd(void* data, const XML_Char*) {
        DeliveryCheck& c = Self(data);
        if (c.depth > 0) --c.depth;
    }

    static void XMLCALL OnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*) {
        Self(data).Fail();
    }
};

}  // namespace

bool IsVLXmlDelivery(const std::string& fileName) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) return false;
    DeliveryCheck check;
    check.xml = parser.get();
    XML_SetUserData(check.xml, &check);
    XML_SetElementHandler(check.xml, &DeliveryCheck::OnStart, &DeliveryCheck::OnEnd);
    XML_SetEntityDeclHandler(check.xml, &DeliveryCheck::OnEntityDecl);
    XML_SetUnknownEncodingHandler(check.xml, &XmlUnknownEncodingHandler, nullptr);
    XML_SetParamEntityParsing(check.xml, XML_PARAM_ENTITY_PARSING_NEVER);
    std::unique_ptr<char[]> buffer(new char[kReadChunk]);
    for (;;) {
        const std::size_t n = std::fread(buffer.get(), 1, kReadChunk, file.get());
        if (n < kReadChunk && std::ferror(file.get())) return false;
        ReportWork(static_cast<std::int64_t>(n));
        const bool final = n < kReadChunk;
        if (XML_Parse(check.xml, buffer.get(), static_cast<int>(n), final ? XML_TRUE : XML_FALSE) != XML_STATUS_OK ||
            check.failed) {
            return false;
        }
        if (final) break;
    }
    return check.rootOk && check.versionOk;
}

}  // namespace vk
