/*
 * Recognizes XML records of the common shape and can also extract their fields. Such a record is
 * one element that holds only child elements, with no attributes and no space inside tags; each
 * child holds plain text or is empty. One forward pass of a Cursor does the scan. With no output,
 * the record is only checked and nothing is built. Non-ASCII text is converted from Windows-1252
 * to UTF-8, and character and predefined entity references are decoded.
 */
#include "velorand/vl_xml_record.h"

#include <array>
#include <cstdint>

#include "common/codepage.h"
#include "common/utf8.h"
#include "common/word_scan.h"

namespace vk {
namespace {

// Byte classes, looked up in one table: the scan runs over every byte of an XML delivery.
enum : std::uint8_t { kSpace = 1, kNameStart = 2, kNameChar = 4, kTextStop = 8 };

// CR is both a space and a text stop. Bytes of 0x80 and above have no class, so they end a name
// but pass through text unchanged.
constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        std::uint8_t k = 0;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') k |= kSpace;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':') k |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') k |= kNameChar;
        if (c == '<' || c == '&' || c == '\r' || c == ']' || (b < 0x20 && c != '\t' && c != '\n')) k |= kTextStop;
        classes[static_cast<std::size_t>(b)] = k;
    }
    return classes;
}
constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

// The cast to unsigned char keeps bytes of 0x80 and above at indexes 128 to 255.
bool Is(char c, std::uint8_t byteClass) { return (kClasses[static_cast<unsigned char>(c)] & byteClass) != 0; }
bool IsXmlSpace(char c) { return Is(c, kSpace); }
bool IsNameStart(char c) { return Is(c, kNameStart); }
bool IsNameChar(char c) { return Is(c, kNameChar); }

// The characters XML allows in a document.
bool IsXmlChar(std::uint32_t c) {
    // Surrogates (D800 to DFFF), FFFE and FFFF are excluded, so "&#xD800;" fails the scan.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Moves only forward through the text; on a failed match, Take, TakeText and Name leave the
// position unchanged.
class Cursor {
public:
    explicit Cursor(std::string_view text) : s_(text) {}

    bool AtEnd() const { return pos_ >= s_.size(); }
    char Peek() const { return s_[pos_]; }
    void SkipSpace() {
        while (!AtEnd() && IsXmlSpace(s_[pos_])) ++pos_;
    }
    bool Take(char c) {
        if (AtEnd() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    bool TakeText(std::string_view text) {
        if (s_.substr(pos_, text.size()) != text) return false;
        pos_ += text.size();
        return true;
    }
    // An ASCII name.
    bool Name(std::string_view& name) {
        // Names are ASCII only and can never contain '>' or '/', which the end-tag comparisons
        // rely on.
        const std::size_t start = pos_;
        if (AtEnd() || !IsNameStart(s_[pos_])) return false;
        while (!AtEnd() && IsNameChar(s_[pos_])) ++pos_;
        name = s_.substr(start, pos_ - start);
        return true;
    }
    // Character data up to the next "<", appended to `out` (only checked without one).
    bool Text(std::string* out);

private:
    bool Reference(std::string* out);
    bool Number(int base, std::uint32_t& value);

    std::string_view s_;
    std::size_t pos_ = 0;
};

// A null out means check-only. Runs that are not pure ASCII are converted through a per-thread
// buffer, which is reused so the conversion seldom allocates.
void AppendBytes(std::string* out, std::string_view bytes) {
    if (!out) return;
    if (wordscan::IsAscii(bytes)) {
        out->append(bytes);
        return;
    }
    thread_local std::string converted;
    AssignFromCodePage(converted, bytes, CodePage::Windows1252);
    out->append(converted);
}

void AppendChar(std::string* out, char c) {
    if (out) out->push_back(c);
}

// Copies each run of ordinary bytes, then handles the byte that stopped it. Example: "a\r\nb" and
// "a\rb" both yield "a\nb". The '<' that ends the text is left for the caller.
bool Cursor::Text(std::string* out) {
    while (!AtEnd() && s_[pos_] != '<') {
        const std::size_t start = pos_;
        while (!AtEnd() && !Is(s_[pos_], kTextStop)) ++pos_;
        AppendBytes(out, s_.substr(start, pos_ - start));
        if (AtEnd() || s_[pos_] == '<') break;
        const char c = s_[pos_];
        if (c == '\r') {  // the parser hands over CR LF and a lone CR as LF
            AppendChar(out, '\n');
            ++pos_;
            Take('\n');
        } else if (c == ']') {
            // "]]>" may not appear in character data, but a lone ']' is kept.
            if (s_.substr(pos_, 3) == "]]>") return false;
            AppendChar(out, ']');
            ++pos_;
        } else if (c == '&') {
            if (!Reference(out)) return false;
        } else {
            return false;  // a control character
        }
    }
    return true;
}

// Accepts 1 to 8 digits, leading zeros included, so "&#000000065;" fails. A ninth digit makes
// digits 9 and the result false.
bool Cursor::Number(int base, std::uint32_t& value) {
    value = 0;
    int digits = 0;
    for (; !AtEnd() && digits <= 8; ++digits, ++pos_) {
        const char c = s_[pos_];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // At most 8 digits are accepted, so even 0xFFFFFFFF fits in 32 bits.
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    return digits > 0 && digits <= 8;
}

// Called with the position on '&'. Example: "&#x41;" appends 'A'. Only a lowercase 'x' selects
// hex, so "&#X41;" finds no decimal digit and fails. The value 0 fails IsXmlChar.
bool Cursor::Reference(std::string* out) {
    ++pos_;  // "&"
    if (Take('#')) {
        std::uint32_t value = 0;
        if (!Number(Take('x') ? 16 : 10, value) || !Take(';') || !IsXmlChar(value)) return false;
        if (out) utf8::Append(*out, value);
        return true;
    }
    // Only the five predefined entities; each name includes its ';', so any other name, or "&amp"
    // without ';', fails.
    static constexpr struct {
        std::string_view name;
        char value;
    } kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& entity : kEntities) {
        if (TakeText(entity.name)) {
            AppendChar(out, entity.value);
            return true;
        }
    }
    return false;
}

// Without `children` the record is only checked.
bool ScanRecord(std::string_view text, std::vector<TVLXmlChild>* children, std::size_t& count) {
    count = 0;
    Cursor c(text);
    c.SkipSpace();
    std::string_view record;
    if (!c.Take('<') || !c.Name(record)) return false;
    // "<pos/>" is a valid record with no children.
    if (c.Take('/')) {  // an empty record element
        if (!c.Take('>')) return false;
        c.SkipSpace();
        return c.AtEnd();
    }
    if (!c.Take('>')) return false;
    // A scratch child that gives Name and Text somewhere to go when nothing is collected.
    TVLXmlChild checked;
    for (;;) {
        c.SkipSpace();
        if (!c.Take('<')) return false;
        if (c.Take('/')) {
            // The name is followed by ">", which no name holds: comparing is enough.
            if (!c.TakeText(record) || !c.Take('>')) return false;
            c.SkipSpace();
            return c.AtEnd();
        }
        if (children && count == children->size()) children->emplace_back();
        TVLXmlChild& child = children ? (*children)[count] : checked;
        child.Text.clear();
        if (!c.Name(child.Name)) return false;
        if (c.Take('/')) {
            if (!c.Take('>')) return false;
            ++count;
            continue;
        }
        // The child's text must be followed directly by its own end tag, so nested elements,
        // comments or a different end name such as "</ab>" fail.
        if (!c.Take('>') || !c.Text(children ? &child.Text : nullptr) || !c.Take('<') || !c.Take('/') ||
            !c.TakeText(child.Name) || !c.Take('>')) {
            return false;
        }
        ++count;
    }
}

}  // namespace

// Fills children with views into text, so they stay valid only as long as text's bytes do.
bool ScanSimpleXmlRecord(std::string_view text, std::vector<TVLXmlChild>& children, std::size_t& count) {
    return ScanRecord(text, &children, count);
}

// Checks the shape only; reference values are validated, but no text is converted or kept.
bool IsSimpleXmlRecord(std::string_view text) {
    std::size_t count = 0;
    return ScanRecord(text, nullptr, count);
}

}  // namespace vk
