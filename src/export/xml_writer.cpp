#include "export/xml_writer.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/error_texts.h"
#include "common/format.h"
#include "common/message_box.h"
#include "common/utf8.h"
#include "common/word_scan.h"
#include "export/export_texts.h"

namespace vk {
namespace {

// Appends the ISO-8859-1 bytes of a run of non-ASCII bytes: Latin-1 characters as they are,
// every other one as "&#N;". Characters beyond U+00FF become references first, so the
// Windows-1252 conversion below only meets characters that have the same byte in both code
// pages (or none, then also a reference).
void AppendLatin1Run(std::string& out, std::string_view run) {
    std::string escaped;
    bool beyondLatin1 = false;
    for (std::size_t pos = 0; pos < run.size();) {
        char32_t cp;
        const std::size_t n = utf8::Decode(run, pos, cp);
        if (cp != utf8::kInvalid && cp > 0xFF) {
            if (!beyondLatin1) escaped.assign(run, 0, pos);
            beyondLatin1 = true;
            escaped += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        } else if (beyondLatin1) {
            escaped.append(run, pos, n);
        }
        pos += n;
    }
    AppendToCodePageXml(out, beyondLatin1 ? std::string_view(escaped) : run, CodePage::Windows1252);
}

// The entity reference of a markup character, empty for every other byte.
constexpr std::string_view MarkupEntity(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return {};
    }
}

// The control characters XML 1.0 cannot carry, not even as a character reference: everything
// below a blank but TAB, LF and CR. They are written as a blank.
constexpr bool IsForbiddenControl(unsigned char b) { return b < 0x20 && b != '\t' && b != '\n' && b != '\r'; }

// What an ASCII byte is written as instead of itself: a blank for a forbidden control character,
// the entity reference of a markup character when `escape` is set; empty when it stays.
constexpr std::string_view AsciiReplacement(char c, bool escape) {
    if (IsForbiddenControl(static_cast<unsigned char>(c))) return " ";
    return escape ? MarkupEntity(c) : std::string_view();
}

// The bytes that a text keeps as they are: ASCII but forbidden control characters and, when
// escaped, the markup characters.
constexpr std::array<bool, 256> KeptBytes(bool escape) {
    std::array<bool, 256> kept{};
    for (int b = 0; b < 0x80; ++b)
        kept[static_cast<std::size_t>(b)] = AsciiReplacement(static_cast<char>(b), escape).empty();
    return kept;
}
constexpr std::array<bool, 256> kKeptWhenEscaped = KeptBytes(true);
constexpr std::array<bool, 256> kKeptPlain = KeptBytes(false);

// True when one of the eight bytes of the ASCII word `word` is below a blank.
bool HasControl(std::uint64_t word) { return ((word - wordscan::kOnes * 0x20) & ~word & wordscan::kHighBits) != 0; }

// True when all eight bytes of `word` are ASCII, none is a control character and, when `escape`
// is set, none is a markup character: such words are copied as they are.
bool IsPlainWord(std::uint64_t word, bool escape) {
    using wordscan::HasByte;
    if ((word & wordscan::kHighBits) != 0 || HasControl(word)) return false;
    return !escape || !(HasByte(word, '&') || HasByte(word, '<') || HasByte(word, '>') || HasByte(word, '"') ||
                        HasByte(word, '\''));
}

// The character U+00A0..U+00FF (umlauts, "ß") whose two UTF-8 bytes start at `pos`, or -1.
// Such a character is its own byte in ISO-8859-1 and Windows-1252 alike.
int PrintableLatin1At(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if ((lead != 0xC2 && lead != 0xC3) || text.size() - pos < 2) return -1;
    const auto next = static_cast<unsigned char>(text[pos + 1]);
    if ((next & 0xC0u) != 0x80u) return -1;
    const int cp = static_cast<int>(((lead & 0x1Fu) << 6) | (next & 0x3Fu));
    return cp >= 0xA0 ? cp : -1;
}

// Appends `text` as ISO-8859-1 bytes, with the markup characters as entity references when
// `escape` is set and the control characters XML cannot carry as blanks. ASCII and the
// characters U+00A0..U+00FF are copied as their bytes; the other non-ASCII bytes are converted
// run by run. Every piece starts and ends at a character boundary
// of the whole (a run ends at an ASCII byte, which no UTF-8 sequence takes), so the pieces
// convert as the whole would.
void AppendXmlText(std::string& out, std::string_view text, bool escape) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        while (text.size() - pos >= 8 && IsPlainWord(wordscan::Load8(text.data() + pos), escape)) pos += 8;
        const std::array<bool, 256>& kept = escape ? kKeptWhenEscaped : kKeptPlain;
        while (pos < text.size() && kept[static_cast<unsigned char>(text[pos])]) ++pos;
        out.append(text, start, pos - start);
        if (pos == text.size()) break;
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            out += AsciiReplacement(text[pos++], escape);
            continue;
        }
        if (const int latin1 = PrintableLatin1At(text, pos); latin1 >= 0) {
            out += static_cast<char>(latin1);  // the same byte in ISO-8859-1
            pos += 2;
            continue;
        }
        const std::size_t runStart = pos;
        while (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x80) ++pos;
        AppendLatin1Run(out, text.substr(runStart, pos - runStart));
    }
}

// AppendXmlText for an escaped value; a short one without markup or non-ASCII bytes, most of
// them, is tested in one step and copied.
void AppendXmlValue(std::string& out, const std::string& value) {
    if (value.size() < 8 && IsPlainWord(wordscan::LoadShort(value, ' '), true))
        out += value;
    else
        AppendXmlText(out, value, true);
}

}  // namespace

TXMLWriter::TXMLWriter(std::string fileName)
    : Declaration(export_texts::kXmlDeclaration), fileName_(std::move(fileName)) {}

TXMLWriter::~TXMLWriter() {
    if (file_ == nullptr) return;
    try {
        Flush();
    } catch (...) {
        // the export already failed; the file stays as far as it got
    }
    std::fclose(file_);
}

std::string TXMLWriter::Escape(const std::string& value) {
    if (value.find_first_of("&<>\"'") == std::string::npos) return value;
    std::string out;
    out.reserve(value.size() + 16);
    for (const char c : value) {
        const std::string_view entity = MarkupEntity(c);
        if (entity.empty())
            out += c;
        else
            out += entity;
    }
    return out;
}

std::string TXMLWriter::Indentation(std::size_t depth) const {
    if (!LineMode || IndentSize <= 0) return {};
    return std::string((depth + 1) * static_cast<std::size_t>(IndentSize), ' ');
}

void TXMLWriter::StartDocument(const std::string& rootName, bool writeDeclaration) {
    if (file_ != nullptr) std::fclose(file_);
    buffer_.clear();
    openElements_.clear();
    file_ = std::fopen(OutputPathFor(fileName_).c_str(), "wb");  // staged during an export run
    if (file_ == nullptr) throw EXMLWriterException(Format(export_texts::kXmlCannotCreate, KeepBars(fileName_)));
    std::setvbuf(file_, nullptr, _IONBF, 0);  // buffer_ is the one write buffer
    buffer_.reserve(kBufferSize + kBufferSize / 4);
    rootName_ = rootName;
    if (writeDeclaration) {
        WriteLine(Declaration);
        if (!HeaderLine.empty()) WriteLine(HeaderLine);
    }
    currentIndent_.clear();
    std::string start = rootName + " " + RootAttributes;
    const auto first = start.find_first_not_of(' ');
    start = first == std::string::npos ? "" : start.substr(first, start.find_last_not_of(' ') - first + 1);
    WriteLine("<" + start + ">");
    currentIndent_ = Indentation(openElements_.size());
    if (VersionNumber > 0) WriteElement("version", std::to_string(VersionNumber));
}

void TXMLWriter::OpenElement(const std::string& name) {
    currentIndent_ = Indentation(openElements_.size());
    WriteLine("<" + name + ">");
    openElements_.push_back("</" + name + ">");
    currentIndent_ = Indentation(openElements_.size());
}

void TXMLWriter::CloseElement() {
    if (openElements_.empty()) return;
    const std::string tag = std::move(openElements_.back());
    openElements_.pop_back();
    currentIndent_ = Indentation(openElements_.size());
    WriteLine(tag);
}

TXMLWriter::TElementTags TXMLWriter::ElementTags(const std::string& name) {
    TElementTags tags;
    std::string bytes;
    AppendXmlText(bytes, name, false);
    tags.Start = "<" + bytes + ">";
    tags.End = "</" + bytes + ">";
    tags.Empty = "<" + bytes + "/>";
    return tags;
}

void TXMLWriter::WriteElement(const std::string& name, const std::string& value) {
    WriteElement(ElementTags(name), value);
}

void TXMLWriter::WriteElement(const TElementTags& tags, const std::string& value) {
    if (value.empty()) {
        WriteTagLine(tags.Empty);
    } else if (!CompactElements) {
        WriteTagLine(tags.Start);
        BeginLine();
        AppendXmlValue(buffer_, value);
        EndLine();
        WriteTagLine(tags.End);
    } else {
        BeginLine();
        buffer_ += tags.Start;
        AppendXmlValue(buffer_, value);
        buffer_ += tags.End;
        EndLine();
    }
}

void TXMLWriter::WriteTagLine(const std::string& tag) {
    BeginLine();
    buffer_ += tag;
    EndLine();
}

void TXMLWriter::EndDocument() {
    currentIndent_.clear();
    WriteLine("</" + rootName_ + ">");
    CloseFile();
}

void TXMLWriter::WriteLine(const std::string& line) {
    BeginLine();
    AppendXmlText(buffer_, line, false);
    EndLine();
}

void TXMLWriter::BeginLine() {
    if (file_ == nullptr) throw EXMLWriterException(export_texts::kXmlNotOpen);
    buffer_ += currentIndent_;  // blanks only: the same bytes in the file
}

void TXMLWriter::EndLine() {
    if (LineMode)
        buffer_.append("\r\n", 2);
    else
        Flush();
    if (buffer_.size() >= kBufferSize) Flush();
}

void TXMLWriter::Flush() {
    if (buffer_.empty()) return;
    const std::size_t size = buffer_.size();
    const std::size_t written = std::fwrite(buffer_.data(), 1, size, file_);
    buffer_.clear();
    if (written != size) throw EXMLWriterException(WriteErrorText(errno));
}

std::string TXMLWriter::WriteErrorText(int error) const {
    // A full disk is named as the other writers name it.
    if (error == ENOSPC || error == EDQUOT) return FileErrorText(error_texts::kWriteFailed, fileName_, error);
    return Format(export_texts::kXmlCannotWrite, KeepBars(fileName_));
}

void TXMLWriter::CloseFile() {
    std::FILE* file = file_;
    file_ = nullptr;
    int error = 0;
    if (!buffer_.empty()) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file) != buffer_.size()) error = errno != 0 ? errno : EIO;
        buffer_.clear();
    }
    if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    if (error != 0) throw EXMLWriterException(WriteErrorText(error));
}

}  // namespace vk
