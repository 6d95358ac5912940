// The streaming format check of XML deliveries. The element tree would keep one element per
// record in memory; a delivery can hold millions of records, so the check runs on expat directly
// with the tree's safety rules: no DTD or external entity is loaded, entity declarations and
// nesting deeper than the tree accepts fail, Windows-1252 and code page 850 are understood.
//
// Nearly all of a delivery is records of the common shape (see vl_xml_record.h). Such a record,
// standing in element content, is a well-formed element that refers to no declaration, so the
// document is well-formed with it exactly when it is without it: expat is spared those bytes,
// which makes the check several times faster than parsing the whole document.
#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "common/codepage.h"
#include "common/text_utils.h"
#include "common/utf8.h"
#include "common/word_scan.h"
#include "common/work_feedback.h"
#include "common/xml_document.h"
#include "common/xml_encodings.h"
#include "velorand/velorand_loader.h"
#include "velorand/vl_format.h"
#include "velorand/vl_xml_record.h"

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
    bool inCdata = false;
    XML_Index contentEnd = -1;  // where the last character data of element content ended
    std::string encoding;  // as declared; empty: UTF-8 (or what a byte order mark says)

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

    static void XMLCALL OnText(void* data, const XML_Char*, int) {
        DeliveryCheck& c = Self(data);
        if (!c.inCdata) c.contentEnd = XML_GetCurrentByteIndex(c.xml) + XML_GetCurrentByteCount(c.xml);
    }
    static void XMLCALL OnCdataStart(void* data) { Self(data).inCdata = true; }
    static void XMLCALL OnCdataEnd(void* data) { Self(data).inCdata = false; }
    static void XMLCALL OnDeclaration(void* data, const XML_Char*, const XML_Char* encoding, int) {
        if (encoding) Self(data).encoding = encoding;
    }

    static void XMLCALL OnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                     const XML_Char*, const XML_Char*, const XML_Char*) {
        Self(data).Fail();
    }
};

// Whether expat would read every byte of `text` as a character of the declared encoding.
bool AllCharactersOf(std::string_view encoding, std::string_view text) {
    if (wordscan::IsAscii(text)) return true;
    if (SameText(encoding, "ISO-8859-1") || SameText(encoding, "latin1")) return true;
    if (encoding.empty() || SameText(encoding, "UTF-8")) {
        for (std::size_t pos = 0; pos < text.size();) {
            char32_t c = 0;
            pos += utf8::Decode(text, pos, c);
            if (c == utf8::kInvalid || c == 0xFFFE || c == 0xFFFF) return false;
        }
        return true;
    }
    const std::array<int, 256>* map = XmlByteMap(encoding);
    if (!map) return false;
    return std::none_of(text.begin(), text.end(), [map](char b) { return (*map)[static_cast<unsigned char>(b)] < 0; });
}

std::string_view WithoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Hands the document to expat line by line, leaving out the records of the common shape.
class RecordSkippingFeed {
public:
    explicit RecordSkippingFeed(DeliveryCheck& check) : check_(check) {}

    // The next bytes of the document; false once expat refused them.
    bool Add(std::string_view data) {
        for (std::size_t pos = 0; pos < data.size() && Ok();) {
            const void* lf = std::memchr(data.data() + pos, '\n', data.size() - pos);
            const std::size_t end =
                lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data.data()) + 1 : data.size();
            Piece(data.substr(pos, end - pos), lf != nullptr);
            pos = end;
        }
        return Ok();
    }

    bool Finish() {
        if (state_ == State::Record) Abandon();
        outside_.append(line_);
        return Feed(true);
    }

private:
    enum class State { Outside, Record };
    static constexpr std::size_t kLongestTagLine = 16;
    static constexpr std::size_t kFeedBatch = 256 * 1024;
    static constexpr std::size_t kLongestSkippedRecord = 1 << 20;

    bool Ok() const { return !check_.failed && status_ == XML_STATUS_OK; }

    void Piece(std::string_view bytes, bool endsLine) {
        if (midLine_) {  // the rest of a line too long to be a record tag
            Keep(bytes);
            midLine_ = !endsLine;
            return;
        }
        if (endsLine && line_.empty()) return Line(bytes);
        line_.append(bytes);
        if (endsLine) {
            Line(line_);
            line_.clear();
        } else if (line_.size() > kLongestTagLine) {
            Keep(line_);
            line_.clear();
            midLine_ = true;
        }
    }

    void Keep(std::string_view bytes) {
        if (state_ == State::Record) {
            record_.append(bytes);
            if (record_.size() > kLongestSkippedRecord) Abandon();
        } else {
            outside_.append(bytes);
            if (outside_.size() >= kFeedBatch) Feed(false);
        }
    }

    void Line(std::string_view line) {
        const std::string_view text = WithoutLineEnd(line);
        const bool start = IsVLXmlRecordStartLine(text);
        if (state_ == State::Record && !start) {
            Keep(line);
            if (state_ == State::Record && IsVLXmlRecordEndLine(text)) EndRecord();
            return;
        }
        if (state_ == State::Record) Abandon();  // a second start before the end
        if (start && Feed(false) && InElementContent()) {
            state_ = State::Record;
            record_.assign(line);
            return;
        }
        Keep(line);
    }

    // Everything before has been fed and ended in character data of an element: a record may
    // stand here, not inside a tag, comment, processing instruction or CDATA section.
    bool InElementContent() const {
        return Ok() && check_.depth >= 1 && check_.depth + 2 <= TXMLDocument::kMaxDepth && !check_.inCdata &&
               check_.contentEnd == fed_;
    }

    void EndRecord() {
        state_ = State::Outside;
        if (!IsSimpleXmlRecord(record_) || !AllCharactersOf(check_.encoding, record_)) outside_.append(record_);
        record_.clear();
    }

    // The record turned out not to be of the common shape: expat reads it.
    void Abandon() {
        state_ = State::Outside;
        outside_.append(record_);
        record_.clear();
    }

    bool Feed(bool final) {
        if (!Ok()) return false;
        status_ =
            XML_Parse(check_.xml, outside_.data(), static_cast<int>(outside_.size()), final ? XML_TRUE : XML_FALSE);
        fed_ += static_cast<XML_Index>(outside_.size());
        outside_.clear();
        return Ok();
    }

    DeliveryCheck& check_;
    State state_ = State::Outside;
    bool midLine_ = false;
    std::string line_;  // the start of a line that may still be a record tag
    std::string record_;  // the candidate record, from its start line
    std::string outside_;  // bytes for expat
    XML_Index fed_ = 0;
    XML_Status status_ = XML_STATUS_OK;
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
    XML_SetCharacterDataHandler(check.xml, &DeliveryCheck::OnText);
    XML_SetCdataSectionHandler(check.xml, &DeliveryCheck::OnCdataStart, &DeliveryCheck::OnCdataEnd);
    XML_SetXmlDeclHandler(check.xml, &DeliveryCheck::OnDeclaration);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 6)
    // Expat would otherwise wait for more input before parsing what ends a line.
    XML_SetReparseDeferralEnabled(check.xml, XML_FALSE);
#endif
    RecordSkippingFeed feed(check);
    std::unique_ptr<char[]> buffer(new char[kReadChunk]);
    for (;;) {
        const std::size_t n = std::fread(buffer.get(), 1, kReadChunk, file.get());
        if (n < kReadChunk && std::ferror(file.get())) return false;
        ReportWork(static_cast<std::int64_t>(n));
        if (!feed.Add(std::string_view(buffer.get(), n))) return false;
        if (n < kReadChunk) break;
    }
    if (!feed.Finish()) return false;
    return check.rootOk && check.versionOk;
}

}  // namespace vk
