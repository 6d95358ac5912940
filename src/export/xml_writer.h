#pragma once
// A small stack-based writer for indented XML element output, line by line.
// The file is ISO-8859-1 as its declaration says: characters beyond Latin-1 (the euro sign,
// for example) are written as numeric character references.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EXMLWriterException, Exception);

class TXMLWriter {
public:
    explicit TXMLWriter(std::string fileName);
    // Closes a document still open, without writing the root's closing tag.
    ~TXMLWriter();
    TXMLWriter(const TXMLWriter&) = delete;
    TXMLWriter& operator=(const TXMLWriter&) = delete;

    // Creates the file (replacing an existing one), writes the declaration when wanted, the
    // header line when set, the root start tag and the "version" element when VersionNumber > 0.
    void StartDocument(const std::string& rootName, bool writeDeclaration);
    void OpenElement(const std::string& name);
    void CloseElement();  // no effect without an open element
    // "<name/>" for an empty value; else the start tag, the escaped value and the end tag on
    // one line (CompactElements) or three.
    void WriteElement(const std::string& name, const std::string& value);

    // The tags of one element in the file's bytes, made once for an element written in every
    // record: "<name>", "</name>" and "<name/>".
    struct TElementTags {
        std::string Start, End, Empty;
    };
    static TElementTags ElementTags(const std::string& name);
    void WriteElement(const TElementTags& tags, const std::string& value);
    // Writes the root end tag and closes the file.
    void EndDocument();
    void SetIndent(int size) { IndentSize = size; }

    // "&" "<" ">" '"' "'" as entity references.
    static std::string Escape(const std::string& value);

    bool Opened() const { return file_ != nullptr; }
    const std::string& FileName() const { return fileName_; }
    const std::string& RootName() const { return rootName_; }

    std::string Declaration;
    std::string HeaderLine;
    std::string RootAttributes;
    bool CompactElements = true;
    bool LineMode = true;
    int IndentSize = 0;
    int VersionNumber = 0;

private:
    // Written when full: an export of hundreds of megabytes in a few hundred system calls.
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    void WriteLine(const std::string& line);
    // A line is the indentation, text appended to buffer_, then the line end.
    void BeginLine();
    void EndLine();
    // One line holding nothing but `tag` (already in the file's bytes).
    void WriteTagLine(const std::string& tag);
    std::string Indentation(std::size_t depth) const;
    void Flush();
    void CloseFile();  // flushes and closes; raises on a write error
    // The message of a failed write with the system's error number.
    std::string WriteErrorText(int error) const;

    std::string fileName_;
    std::string rootName_;
    std::string currentIndent_;
    std::vector<std::string> openElements_;  // closing tags, innermost last
    std::FILE* file_ = nullptr;
    std::string buffer_;
};

}  // namespace vk
