#pragma once
// dBase export (format 4): a dBASE III table without memo file. Text in code page 850, field
// names of A-Z, 0-9 and "_" (at most 10), numbers right-aligned with "." as decimal point,
// dates as "yyyymmdd", logical values as "T"/"F".
#include <string>
#include <vector>

#include "export/export_file.h"
#include "export/export_filter.h"

namespace vk {

class TdBaseExportFilter : public TExportFilter {
public:
    explicit TdBaseExportFilter(const std::string& fileName);

    bool Active() const override { return outFile_.IsOpen(); }
    void Open() override;  // header with record count 0, descriptors, 0x0D
    void Close() override;  // header rewritten with the final count
    void WriteRecord() override;
    int MaxFieldLength(int dataType) const override;
    int MaxDecimals(int dataType, int size) const override;
    void AdjustColumn(int dataType, std::int32_t& size, std::int32_t& decimals) const override;
    // Common rule, then upper case, umlauts spelt out, only A-Z 0-9 "_", 10 characters,
    // collisions numbered within the 10 characters.
    void MakeFieldNamesUnique(std::vector<std::string>& names) const override;

    int WrittenCount() const { return writtenCount_; }
    int RecordLength() const { return recordLength_; }
    int HeaderLength() const { return headerLength_; }

private:
    // The 32 bytes of the table header with the current record count.
    std::string Header() const;
    void WriteFieldDescriptors();
    void PutText(std::size_t position, const std::string& value, std::size_t characters);
    // Value i in its dBase form (not yet cut or converted); raises EConvertError.
    std::string ConvertValue(int index, const TFieldDef& def) const;

    TExportFile outFile_;
    int writtenCount_ = 0;
    int recordLength_ = 0;
    int headerLength_ = 0;
    std::string recordBuffer_;
    // Buffers of the record loop, kept between records.
    std::string converted_;
    std::string encoded_;
};

}  // namespace vk
