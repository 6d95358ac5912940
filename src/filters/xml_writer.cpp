/*
 * Writes an XML document to a file as ISO-8859-1 text, with every character beyond Latin-1 as a
 * numeric reference. StartDocument opens or reopens the file and writes the declaration, the
 * optional header line, the root start tag and an optional version element. OpenElement and
 * CloseElement keep a stack of end tags whose depth sets the indentation, and EndDocument closes
 * the root element and the file. Every line passes through WriteLine, which converts it into
 * buffer_; Flush and CloseFile move buffer_ to the file. Without an open file_, before
 * StartDocument or after EndDocument, WriteLine throws EXMLWriterException.
 */
#include "filters/xml_writer.h"

#include "common/codepage.h"
#include "common/format.h"
#include "common/utf8.h"
#include "filters/filter_texts.h"

namespace vk {
namespace {

// ISO-8859-1 bytes: Latin-1 characters as they are, every other one as "&#N;". Characters
// beyond U+00FF become references first, so the Windows-1252 conversion below only meets
// characters that have the same byte in both code pages (or none, then also a reference).
std::string ToLatin1Xml(const std::string& text) {
    std::string escaped;
    bool beyondLatin1 = false;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp;
        // Decode reports the length n of the sequence at pos. A sequence reported as kInvalid is
        // never turned into a reference; its n bytes are kept as they are.
        const std::size_t n = utf8::Decode(text, pos, cp);
        if (cp != utf8::kInvalid && cp > 0xFF) {
            // The copy is only started at the first character beyond U+00FF, seeded with the
            // prefix before it; from then on every character is appended. Example: "a€" gives
            // "a&#8364;", while a text without such a character is passed on unchanged.
            if (!beyondLatin1) escaped.assign(text, 0, pos);
            beyondLatin1 = true;
            escaped += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        } else if (beyondLatin1) {
            escaped.append(text, pos, n);
        }
        pos += n;
    }
    return ToCodePageXml(beyondLatin1 ? escaped : text, CodePage::Windows1252);
}

}  // namespace

TXMLWriter::TXMLWriter(std::string fileName)
    : Declaration(filter_texts::kXmlDeclaration), fileName_(std::move(fileName)) {}

// Flush may throw, and an exception must not leave the destructor, so it is swallowed; the file is
// closed either way.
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
    // Fast path: a value without any of the five special characters is returned unchanged.
    // Otherwise, for example, "a<b" becomes "a&lt;b".
    if (value.find_first_of("&<>\"'") == std::string::npos) return value;
    std::string out;
    out.reserve(value.size() + 16);
    for (const char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string TXMLWriter::Indentation(std::size_t depth) const {
    // Outside LineMode the output has no line breaks, so indentation is left out. Depth 0 already
    // gets one step because the root element sits on the unindented level: with IndentSize 2,
    // depth 1 gives 4 blanks.
    if (!LineMode || IndentSize <= 0) return {};
    return std::string((depth + 1) * static_cast<std::size_t>(IndentSize), ' ');
}

void TXMLWriter::StartDocument(const std::string& rootName, bool writeDeclaration) {
    if (file_ != nullptr) std::fclose(file_);
    buffer_.clear();
    openElements_.clear();
    file_ = std::fopen(fileName_.c_str(), "wb");
    if (file_ == nullptr) throw EXMLWriterException(Format(filter_texts::kXmlCannotCreate, fileName_));
    std::setvbuf(file_, nullptr, _IONBF, 0);  // buffer_ is the one write buffer
    rootName_ = rootName;
    if (writeDeclaration) {
        WriteLine(Declaration);
        if (!HeaderLine.empty()) WriteLine(HeaderLine);
    }
    currentIndent_.clear();
    // Trimming removes the blank between the root name and an empty RootAttributes, so "list" plus
    // nothing gives "<list>" and not "<list >".
    std::string start = rootName + " " + RootAttributes;
    const auto first = start.find_first_not_of(' ');
    start = first == std::string::npos ? "" : start.substr(first, start.find_last_not_of(' ') - first + 1);
    WriteLine("<" + start + ">");
    // After the root start tag, direct children of the root are indented one step.
    currentIndent_ = Indentation(openElements_.size());
    if (VersionNumber > 0) WriteElement("version", std::to_string(VersionNumber));
}

void TXMLWriter::OpenElement(const std::string& name) {
    currentIndent_ = Indentation(openElements_.size());
    WriteLine("<" + name + ">");
    // The matching end tag is stacked here, so CloseElement needs no name; the indent is
    // recomputed after the push so that children sit one step deeper.
    openElements_.push_back("</" + name + ">");
    currentIndent_ = Indentation(openElements_.size());
}

void TXMLWriter::CloseElement() {
    // With no open element there is nothing to close; the root is only closed by EndDocument.
    if (openElements_.empty()) return;
    const std::string tag = std::move(openElements_.back());
    openElements_.pop_back();
    currentIndent_ = Indentation(openElements_.size());
    WriteLine(tag);
}

void TXMLWriter::WriteElement(const std::string& name, const std::string& value) {
    // An empty value gives a self-closing tag. Otherwise the value is escaped and written either
    // on three lines at the same indent or, with CompactElements, on one line.
    if (value.empty()) {
        WriteLine("<" + name + "/>");
    } else if (!CompactElements) {
        WriteLine("<" + name + ">");
        WriteLine(Escape(value));
        WriteLine("</" + name + ">");
    } else {
        WriteLine("<" + name + ">" + Escape(value) + "</" + name + ">");
    }
}

void TXMLWriter::EndDocument() {
    currentIndent_.clear();
    WriteLine("</" + rootName_ + ">");
    CloseFile();
}

void TXMLWriter::WriteLine(const std::string& line) {
    if (file_ == nullptr) throw EXMLWriterException(filter_texts::kXmlNotOpen);
    buffer_ += ToLatin1Xml(currentIndent_ + line);
    // In LineMode each line ends with CR LF and waits in buffer_ until kBufferSize is reached.
    // Without it the buffer is written after every line.
    if (LineMode)
        buffer_ += "\r\n";
    else
        Flush();
    if (buffer_.size() >= kBufferSize) Flush();
}

void TXMLWriter::Flush() {
    if (buffer_.empty()) return;
    const std::size_t size = buffer_.size();
    const std::size_t written = std::fwrite(buffer_.data(), 1, size, file_);
    // The buffer is cleared before the check, so a failed write is not repeated by a later Flush
    // or by the destructor.
    buffer_.clear();
    if (written != size)
        throw EXMLWriterException(Format(filter_texts::kXmlCannotWrite, fileName_));
}

void TXMLWriter::CloseFile() {
    std::FILE* file = file_;
    // file_ is cleared first, so after a failure here the destructor neither flushes nor closes
    // the handle a second time.
    file_ = nullptr;
    bool failed = false;
    if (!buffer_.empty()) {
        failed = std::fwrite(buffer_.data(), 1, buffer_.size(), file) != buffer_.size();
        buffer_.clear();
    }
    // The fclose result is checked as well, because buffered data may only fail at close; either
    // failure raises the same message.
    failed = (std::fclose(file) != 0) || failed;
    if (failed) throw EXMLWriterException(Format(filter_texts::kXmlCannotWrite, fileName_));
}

}  // namespace vk
