/*
 * Holds the field table shared by the three delivery formats: the fixed-width column and width,
 * the delimited and XML key, and the kind of each field. The table is checked at compile time
 * against the fixed-width record size and the delimited header text, so the two cannot drift
 * apart. It also recognizes the delimited header and the XML record and version lines, comparing
 * ASCII letters without regard to case.
 */
#include "velorand/vl_format.h"

namespace vk {
namespace {

using K = TVLFieldKind;

// Only A to Z are folded to lower case; bytes of 0x80 and above must match exactly, and a length
// difference is false at once.
constexpr bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Every byte up to the space is treated as a blank, including tab, CR, LF and NUL; the cast to
// unsigned char keeps bytes of 0x80 and above from being trimmed. Example: " 1.0\r" becomes "1.0".
constexpr std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Start is 1-based and each field begins where the previous one ends. Example: UebgID covers
// columns 1 to 20, so Fehlercodes starts at 21.
constexpr std::array<TVLFieldInfo, kVLFieldCount + 1> kFields = {{
    {"UebgID", 1, 20, K::Text},
    {"Fehlercodes", 21, 20, K::Text},
    {"VelRndID", 41, 5, K::Integer},
    {"ProdVar", 46, 1, K::Integer},
    {"VersProd", 47, 3, K::Integer},
    {"ProdID", 50, 5, K::Integer},
    {"FrkArt", 55, 3, K::Integer},
    {"FrkDat", 58, 10, K::Date},
    {"EinlAbrNr", 68, 5, K::Text},
    {"SerienNr", 73, 10, K::Text},
    {"AuftrNr", 83, 14, K::Text},
    {"ZKZ", 97, 6, K::Text},
    {"HeftNr", 103, 5, K::Text},
    {"AboNr", 108, 24, K::Text},
    {"SdgNr", 132, 8, K::Integer},
    {"Teiln", 140, 3, K::Text},
    {"KdInfoDMC", 143, 50, K::Text},
    {"SdgS", 193, 2, K::Integer},
    {"AdrMerk", 195, 2, K::Integer},
    {"AbrProdNrAdress", 197, 9, K::Text},
    {"AbrProdRetoure", 206, 9, K::Text},
    {"AbrKontrakt", 215, 14, K::Text},
    {"Kd_Na1", 229, 50, K::Text},
    {"Kd_Na2", 279, 50, K::Text},
    {"Kd_Na3", 329, 50, K::Text},
    {"Kd_Na4", 379, 50, K::Text},
    {"Kd_Str", 429, 50, K::Text},
    {"Kd_HNr", 479, 20, K::Text},
    {"Kd_PLZ", 499, 5, K::Text},
    {"Kd_Ort", 504, 50, K::Text},
    {"Kd_Postf", 554, 12, K::Text},
    {"Kd_Info", 566, 35, K::Text},
    {"E_Na1", 601, 50, K::Text},
    {"E_Na2", 651, 50, K::Text},
    {"E_Na3", 701, 50, K::Text},
    {"E_Na4", 751, 50, K::Text},
    {"E_Str", 801, 50, K::Text},
    {"E_HNr", 851, 20, K::Text},
    {"E_PLZ", 871, 5, K::Text},
    {"E_Ort", 876, 50, K::Text},
    {"E_Postf", 926, 12, K::Text},
    {"NSA_Na1", 938, 50, K::Text},
    {"NSA_Na2", 988, 50, K::Text},
    {"NSA_Na3", 1038, 50, K::Text},
    {"NSA_Na4", 1088, 50, K::Text},
    {"NSA_Str", 1138, 50, K::Text},
    {"NSA_HNr", 1188, 20, K::Text},
    {"NSA_PLZ", 1208, 12, K::Text},
    {"NSA_Ort", 1220, 50, K::Text},
    {"NSA_Land", 1270, 50, K::Text},
    {"NSA_Postf", 1320, 12, K::Text},
    {"NSA_PLZPostf", 1332, 12, K::Text},
    {"NSA_OrtPostfach", 1344, 50, K::Text},
    {"NSA_LandPostfach", 1394, 50, K::Text},
    {"KdInfoDMC_Dezimal", 1444, 19, K::Text},
    {"KdInfoDMC_Ascii", 1463, 25, K::Text},
    {"Reserve", 1488, 100, K::Text},
}};

// The columns follow each other without gap, the reserve ends two bytes (the line end) before
// the record does, and the header names the 56 keys in order.
constexpr bool ColumnsAreContiguous() {
    // Starts at 1 because the columns are 1-based.
    int next = 1;
    for (const auto& f : kFields) {
        if (f.Start != next || f.Len <= 0) return false;
        next = f.Start + f.Len;
    }
    // Example: the reserve starts at 1488 with width 100, so next ends as 1588; 1588 - 1 + 2 gives
    // 1589, the record size including the two line-end bytes.
    return next - 1 + 2 == static_cast<int>(kVLTxtRecordSize);
}
static_assert(ColumnsAreContiguous());

// Only the first kVLFieldCount keys are matched, so the reserve key is not in the header. There is
// a separator between keys but none after the last, and the header must be used up exactly.
constexpr bool HeaderMatchesKeys() {
    std::string_view header = kVLCsvHeader;
    for (int i = 0; i < kVLFieldCount; ++i) {
        const auto key = kFields[static_cast<std::size_t>(i)].Key;
        if (header.substr(0, key.size()) != key) return false;
        header.remove_prefix(key.size());
        if (i + 1 < kVLFieldCount) {
            if (header.empty() || header.front() != kVLCsvSeparator) return false;
            header.remove_prefix(1);
        }
    }
    return header.empty();
}
static_assert(HeaderMatchesKeys());

}  // namespace

// A copy of the compile-time table under the name that the header declares extern.
const std::array<TVLFieldInfo, kVLFieldCount + 1> VLFields = kFields;

// Only the first kVLCsvHeaderSize bytes are compared, so a line end or extra text after the header
// does not matter; shorter input is false.
bool IsVLCsvHeader(std::string_view bytes) {
    return bytes.size() >= kVLCsvHeaderSize && SameTextAscii(bytes.substr(0, kVLCsvHeaderSize), kVLCsvHeader);
}

// Example: " 1.0 " is accepted after trimming, while "1.00" is not.
bool IsVLXmlVersionSupported(std::string_view version) {
    version = TrimBlanks(version);
    return version == "1.0" || version == "1";
}

// The whole line must match: "<POS>" is accepted, but " <pos>" with indentation is not.
bool IsVLXmlRecordStartLine(std::string_view line) { return SameTextAscii(line, kVLXmlRecordStartLine); }

bool IsVLXmlRecordEndLine(std::string_view line) { return SameTextAscii(line, kVLXmlRecordEndLine); }

}  // namespace vk
