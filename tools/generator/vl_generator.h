#pragma once
// Deterministic synthetic Velorand deliveries for tests, benchmarks and manual checks.
// Every record depends only on (seed, file number, record number), so files of any size are
// written as a stream and a test can rebuild the values of any record to compare with a parser.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "velorand/vl_format.h"

namespace vk::gen {

enum class VLOutputFormat { Txt, Csv, Xml };

// The values of one record as the parser must read them back: UTF-8, in field order, the reserve
// (fixed-width only) last. Integer fields hold decimal text or "" (read as 0); FrkDat holds
// "yyyy-mm-dd" or "". No value has leading or trailing blanks, a double quote or a line break,
// and every value fits its fixed-width column.
struct VLRecordValues {
    std::array<std::string, kVLFieldCount + 1> Values;
    const std::string& operator[](int field) const { return Values[static_cast<std::size_t>(field)]; }
};

class TVLGenerator {
public:
    explicit TVLGenerator(uint64_t seed) : seed_(seed) {}
    // Record `index` (0-based) of file `file` (0-based). The transfer ids ascend within a file and
    // differ between files; the coded fields cycle through every code value of the service (and
    // a few unknown ones), and some records carry empty or full-width values.
    VLRecordValues MakeRecord(int file, int64_t index) const;

private:
    uint64_t seed_;
};

std::string_view FileExtension(VLOutputFormat format);  // ".txt", ".csv", ".xml"
bool ParseOutputFormat(std::string_view name, VLOutputFormat& format);

// One fixed-width record: exactly kVLTxtRecordSize bytes (Windows-1252, CR LF at the end).
std::string FormatTxtRecord(const VLRecordValues& record);
// One delimited record line without its line end (Windows-1252), every value in double quotes.
std::string FormatCsvLine(const VLRecordValues& record);
// The "<pos>" ... "</pos>" block of one record (ISO-8859-1, other characters as references),
// each line ending in CR LF. Empty values are left out or written as empty elements.
std::string FormatXmlRecord(const VLRecordValues& record, bool omitEmpty);

// Whole files, written as a stream.
void WriteDeliveryFile(std::ostream& out, VLOutputFormat format, const TVLGenerator& generator, int file,
                       int64_t records);

}  // namespace vk::gen
