/*
 * Writes records as an XML document through TXMLWriter. Open passes the indentation and
 * compact-element options to the writer and starts the document with the root element. Each
 * WriteRecord then writes one record element holding one child per field, using element tags built
 * once per column. Close ends the document. Field names are turned into element names by
 * DefaultFieldName and checked by ValidateFieldName. The options are kept as a versioned option
 * text that an unreadable text resets to the defaults.
 */
#include "export/xml_export_filter.h"

#include <algorithm>

#include "common/format.h"
#include "common/text_utils.h"
#include "common/utf8.h"
#include "export/export_formats.h"
#include "export/export_texts.h"
#include "export/option_text.h"

namespace vk {
namespace {

// ASCII only: every code point above 'z' fails both tests, so DefaultFieldName must transliterate
// it or turn it into "_".
bool IsAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameStart(char32_t c) { return IsAsciiLetter(c) || c == '_'; }
bool IsNameChar(char32_t c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Lower-case accented letters and "§" as plain ASCII; nullptr for every other character.
const char* Transliteration(char32_t c) {
    switch (c) {
    case U'ä':
        return "ae";
    case U'ö':
        return "oe";
    case U'ü':
        return "ue";
    case U'ß':
        return "ss";
    case U'§':
        return "$";
    case U'á':
    case U'à':
    case U'â':
    case U'ã':
    case U'å':
        return "a";
    case U'æ':
        return "ae";
    case U'ç':
        return "c";
    case U'é':
    case U'è':
    case U'ê':
    case U'ë':
        return "e";
    case U'ó':
    case U'ò':
    case U'ô':
    case U'õ':
    case U'ø':
        return "o";
    case U'ð':
        return "d";
    case U'ñ':
        return "n";
    case U'ú':
    case U'ù':
    case U'û':
        return "u";
    case U'í':
    case U'ì':
    case U'î':
    case U'ï':
        return "i";
    case U'ý':
    case U'ÿ':
        return "y";
    default:
        return nullptr;
    }
}

// An empty text gives 0, which IsNameStart rejects, so an empty name fails the first-character
// check.
char32_t FirstChar(const std::string& text) {
    if (text.empty()) return 0;
    char32_t c;
    utf8::Decode(text, 0, c);
    return c;
}

}  // namespace

TXMLExportFilter::TXMLExportFilter(const std::string& fileName)
    : TExportFilter(fileName, ExportFormatOf(kXmlFormatID)), writer_(std::make_unique<TXMLWriter>(fileName)) {
    TXMLExportFilter::SetDefaults();
}

// Works on the base class's name character by character: transliterates, maps anything not allowed
// to "_", shrinks repeated underscores and drops a trailing one. For example, a base name "Größe
// (cm)" gives "Groesse__cm_", then "Groesse_cm_", then "Groesse_cm".
std::string TXMLExportFilter::DefaultFieldName(const std::string& name) {
    const std::string base = TExportFilter::DefaultFieldName(name);
    std::string result;
    result.reserve(base.size());
    for (std::size_t pos = 0; pos < base.size();) {
        char32_t c;
        pos += utf8::Decode(base, pos, c);
        const char* plain = Transliteration(c);  // only characters above 126 have one
        if (plain != nullptr) {
            for (const char* p = plain; *p != '\0'; ++p) result += IsNameChar(*p) ? *p : '_';
        } else {
            // This cast is reached only for a name character, which is always ASCII, so no bits
            // are lost.
            result += IsNameChar(c) ? static_cast<char>(c) : '_';
        }
    }
    result = FastReplace(FastReplace(result, "__", "_"), "__", "_");
    if (!result.empty() && result.back() == '_') result.pop_back();
    // A name may not start with a digit, "-" or "." and may not be empty, so "_" is put in front:
    // "1. Wert" becomes "1._Wert" and then "_1._Wert"; an empty result becomes "_".
    if (result.empty() || !IsNameStart(static_cast<unsigned char>(result[0]))) result.insert(result.begin(), '_');
    return result;
}

// The base rules are checked first and their message is kept on failure. On success the suggestion
// is the name itself. On failure the message starts with the formatted invalid-name text, and the
// suggestion is the converted name.
bool TXMLExportFilter::ValidateFieldName(const std::string& name, std::string& message, std::string& suggestion) {
    if (!TExportFilter::ValidateFieldName(name, message, suggestion)) return false;
    message.clear();
    bool valid = true;
    if (!IsNameStart(FirstChar(name))) {
        message = export_texts::kXmlFirstChar;
        valid = false;
    }
    for (std::size_t pos = 0; pos < name.size();) {
        char32_t c;
        pos += utf8::Decode(name, pos, c);
        if (!IsNameChar(c)) {
            // The break means only the first bad character adds the allowed-characters text; lines
            // are separated by CRLF.
            if (!message.empty()) message += "\r\n";
            message += export_texts::kXmlAllowedChars;
            valid = false;
            break;
        }
    }
    if (valid) {
        suggestion = name;
        return true;
    }
    message = vk::Format(export_texts::kXmlInvalidName, name) + message;
    suggestion = DefaultFieldName(name);
    return false;
}

// Unlike field names, root and record names may contain the German umlauts and "ß". A character
// counts if it is such a letter, or, after the first position, any name character.
bool TXMLExportFilter::IsValidElementName(const std::string& name) {
    auto isLetter = [](char32_t c) {
        return IsNameStart(c) || c == U'Ä' || c == U'Ö' || c == U'Ü' || c == U'ä' || c == U'ö' || c == U'ü' ||
               c == U'ß';
    };
    if (name.empty()) return false;
    for (std::size_t pos = 0; pos < name.size();) {
        char32_t c;
        const bool first = pos == 0;
        pos += utf8::Decode(name, pos, c);
        if (!isLetter(c) && (first || !IsNameChar(c))) return false;
    }
    return true;
}

// Names are converted before the base class numbers duplicates, so two names that only become
// equal after conversion, such as "a b" and "a_b", are still told apart.
void TXMLExportFilter::MakeFieldNamesUnique(std::vector<std::string>& names) const {
    for (std::string& name : names) name = DefaultFieldName(name);
    TExportFilter::MakeFieldNamesUnique(names);
}

void TXMLExportFilter::SetDefaults() {
    RootElement = export_texts::kXmlRootElement;
    RecordElement = export_texts::kXmlRecordElement;
    WriteDeclaration = true;
    CompactElements = true;
    Indentation = 2;
    SkipEmptyFields = false;
}

// The leading "1" is the option text version; SetOptions rejects any other.
std::string TXMLExportFilter::GetOptions() const {
    return JoinOptionItems({"1", RootElement, RecordElement, OptionBool(WriteDeclaration), OptionBool(CompactElements),
                            std::to_string(Indentation), OptionBool(SkipEmptyFields)});
}

// All items are read into locals before any field is set, so a text that fails midway leaves no
// half-applied options. An empty text keeps the current values.
void TXMLExportFilter::SetOptions(const std::string& text) {
    if (text.empty()) return;
    try {
        TOptionTextReader reader(text);
        if (reader.NextInteger() != 1) throw EOptionTextError("unknown option text version");
        std::string root = reader.Next();
        std::string record = reader.Next();
        const bool declaration = reader.NextBool();
        const bool compact = reader.NextBool();
        const int indentation = reader.NextInteger();
        const bool skipEmpty = reader.NextBool();
        RootElement = std::move(root);
        RecordElement = std::move(record);
        WriteDeclaration = declaration;
        CompactElements = compact;
        // Only the upper bound is enforced; a negative value passes through and gives no
        // indentation.
        Indentation = std::min(indentation, TXMLExportFilter::kMaxIndentation);  // a huge depth would exhaust memory
        SkipEmptyFields = skipEmpty;
    } catch (const std::exception&) {
        SetDefaults();  // an unreadable text silently gives the defaults
    }
}

std::string TXMLExportFilter::CheckText() const { return CheckOptionItems({RootElement, RecordElement}); }

// The writer's options must be set before StartDocument, which already writes indented lines. The
// tags are cleared so the first record rebuilds them from the current fields.
void TXMLExportFilter::Open() {
    TExportFilter::Open();
    isOpen_ = true;
    writer_->CompactElements = CompactElements;
    writer_->SetIndent(Indentation);
    writer_->StartDocument(RootElement, WriteDeclaration);
    elementTags_.clear();
}

void TXMLExportFilter::Close() {
    TExportFilter::Close();
    isOpen_ = false;
    writer_->EndDocument();
}

void TXMLExportFilter::WriteRecord() {
    // The columns are fixed when the file is opened; their tags are made for the first record.
    if (elementTags_.size() != static_cast<std::size_t>(FieldDefs().Count())) {
        elementTags_.clear();
        for (int i = 0; i < FieldDefs().Count(); ++i)
            elementTags_.push_back(TXMLWriter::ElementTags(FieldDefs()[i].Name()));
    }
    // With SkipEmptyFields an empty value writes no element at all; without it, the writer writes
    // "<name/>".
    writer_->OpenElement(RecordElement);
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const std::string& value = FieldText(i);
        if (SkipEmptyFields && value.empty()) continue;
        writer_->WriteElement(elementTags_[static_cast<std::size_t>(i)], value);
    }
    writer_->CloseElement();
}

}  // namespace vk
