#pragma once
// Text export: delimited text (format 1), CSV (format 3, the delimited filter without an options
// button) and fixed-width text (format 2, columns padded to their size, with a ".INF" file).
// One line per record; line breaks inside values become "¦"; files are Windows-1252, with the DOS
// character set code page 850, or UTF-8. Widths count characters in every character set.
#include <string>

#include "export/export_file.h"
#include "export/export_filter.h"

namespace vk {

class TOptionTextReader;

// The text formats' character sets (option text value, the dialog's buttons).
inline constexpr int kCharsetWindows = 0;
inline constexpr int kCharsetDos = 1;
inline constexpr int kCharsetUtf8 = 2;

class TASCIIExportFilter : public TExportFilter {
public:
    static constexpr std::size_t kShortTextLength = 2;  // characters of Delimiter, Quote, LineEnd

    explicit TASCIIExportFilter(const std::string& fileName);

    bool Active() const override { return outFile_.IsOpen(); }
    void Open() override;
    void Close() override;
    void WriteRecord() override;
    bool Configure(TWindowRef owner) override { return RunConfigureDialog(owner); }
    void SetDefaults() override;
    // "0|WriteHeader|Delimiter|Quote|QuoteTextOnly|LineEnd|Charset"
    std::string GetOptions() const override;
    void SetOptions(const std::string& text) override;
    std::string CheckText() const override;

    // Text written per line: converted to the character set (Windows-1252 for any unknown one).
    virtual void WriteText(const std::string& text);
    virtual void WriteLine(const std::string& text) { WriteText(text + lineEnd_); }
    virtual void WriteHeaderLine();
    virtual bool LimitLengths() const { return false; }

    bool WriteHeader() const { return writeHeader_; }
    void SetWriteHeader(bool value) { writeHeader_ = value; }
    const std::string& Delimiter() const { return delimiter_; }
    void SetDelimiter(const std::string& value);  // cut to two characters
    const std::string& Quote() const { return quote_; }
    void SetQuote(const std::string& value);
    bool QuoteTextOnly() const { return quoteTextOnly_; }
    void SetQuoteTextOnly(bool value) { quoteTextOnly_ = value; }
    const std::string& LineEnd() const { return lineEnd_; }
    void SetLineEnd(const std::string& value);
    int Charset() const { return charset_; }  // kCharsetWindows, kCharsetDos, kCharsetUtf8
    void SetCharset(int value) { charset_ = value; }

protected:
    // The writer of another format (CSV, fixed width).
    TASCIIExportFilter(const std::string& fileName, const TExportFormat& format);
    // A value as the text formats write it: encoded pairs decoded, every line break one "¦".
    static std::string PrepareValue(const std::string& value);
    // The same for the record loop: `value` itself when it needs no change, else `scratch` filled.
    static const std::string& PrepareValue(const std::string& value, std::string& scratch);
    TExportFile& OutFile() { return outFile_; }
    // Buffers of the record loop, kept between records.
    std::string line_;
    std::string prepared_;
    // Applies the option items after the version; raises on an unreadable item.
    virtual void ReadOptionItems(TOptionTextReader& reader);

private:
    void OpenOutFile();
    // Appends `value` to `line` with every `mark` written as `replacement`.
    static void AppendReplaced(std::string& line, const std::string& value, const std::string& mark,
                               const std::string& replacement);

    TExportFile outFile_;
    std::string escapedDelimiter_;
    std::string doubledQuote_;
    bool writeHeader_ = true;
    std::string delimiter_;
    std::string quote_;
    bool quoteTextOnly_ = false;
    std::string lineEnd_;
    int charset_ = 0;
};

class TCSVExportFilter : public TASCIIExportFilter {
public:
    explicit TCSVExportFilter(const std::string& fileName);
};

class TASCIIFixExportFilter : public TASCIIExportFilter {
public:
    explicit TASCIIFixExportFilter(const std::string& fileName);

    int MaxFieldLength(int) const override { return 999; }
    void Open() override;
    void WriteRecord() override;
    void SetDefaults() override;
    // "0|LineEnd|Charset|RaggedLastField|WriteInfFile"
    std::string GetOptions() const override;
    void SetOptions(const std::string& text) override;
    std::string CheckText() const override;

    bool RaggedLastField() const { return raggedLastField_; }
    void SetRaggedLastField(bool value) { raggedLastField_ = value; }
    bool WriteInfFile() const { return writeInfFile_; }
    void SetWriteInfFile(bool value) { writeInfFile_ = value; }
    // The description file: the destination with the extension ".INF".
    std::string InfFileName() const;

protected:
    void ReadOptionItems(TOptionTextReader& reader) override;

private:
    void WriteInf();

    bool raggedLastField_ = false;
    bool writeInfFile_ = true;
};

}  // namespace vk
