#pragma once
// XML export (format 9): a root element, one record element per record and inside it one
// element per field, named by the field name, holding the value.
#include <memory>
#include <string>
#include <vector>

#include "export/export_filter.h"
#include "export/xml_writer.h"

namespace vk {

class TXMLExportFilter : public TExportFilter {
public:
    static constexpr const char* kValidFieldNameChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_1234567890-.";

    // Deepest indentation per level; a negative depth means no indentation.
    static constexpr int kMaxIndentation = 32;

    explicit TXMLExportFilter(const std::string& fileName);

    // A usable XML element name: umlauts transliterated, other characters "_".
    static std::string DefaultFieldName(const std::string& name);
    static bool ValidateFieldName(const std::string& name, std::string& message, std::string& suggestion);

    // The option dialog's rule for the root and record element names: not empty, a letter
    // (A-Z, a-z, Ä Ö Ü ä ö ü ß) or "_" first, then such letters, digits, "-", "." or "_".
    static bool IsValidElementName(const std::string& name);

    bool Active() const override { return isOpen_; }
    void Open() override;
    void Close() override;
    void WriteRecord() override;
    bool Configure(TWindowRef owner) override { return RunConfigureDialog(owner); }
    void SetDefaults() override;
    // "1|RootElement|RecordElement|WriteDeclaration|CompactElements|Indentation|SkipEmptyFields"
    std::string GetOptions() const override;
    void SetOptions(const std::string& text) override;
    std::string CheckText() const override;
    // Every name made a valid element name first, then duplicates numbered.
    void MakeFieldNamesUnique(std::vector<std::string>& names) const override;

    TXMLWriter& Writer() { return *writer_; }

    std::string RootElement;
    std::string RecordElement;
    bool WriteDeclaration = true;
    bool CompactElements = true;
    int Indentation = 2;
    bool SkipEmptyFields = false;

private:
    std::unique_ptr<TXMLWriter> writer_;
    std::vector<TXMLWriter::TElementTags> elementTags_;  // per column, in the file's bytes
    bool isOpen_ = false;
};

}  // namespace vk
