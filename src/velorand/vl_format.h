#pragma once
// The three Velorand delivery formats: fixed-width text (".txt"), delimited text with a header
// line (".csv") and XML (".xml"). All three carry the same 56 fields in the same order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vk {

enum class TVLFieldKind { Text, Integer, Date };

// One field of a delivery record. `Start` is the 1-based column and `Len` the width in the
// fixed-width format; `Key` is the delimited header's column name and the XML element name.
struct TVLFieldInfo {
    std::string_view Key;
    int Start;
    int Len;
    TVLFieldKind Kind;
};

inline constexpr int kVLFieldCount = 56;

// Field numbers (0-based index into VLFields) of the fields other code names directly.
enum TVLField : int {
    vfUebgID = 0,
    vfFehlercodes,
    vfVelRndID,
    vfProdVar,
    vfVersProd,
    vfProdID,
    vfFrkArt,
    vfFrkDat,
    vfEinlAbrNr,
    vfSerienNr,
    vfAuftrNr,
    vfZKZ,
    vfHeftNr,
    vfAboNr,
    vfSdgNr,
    vfTeiln,
    vfKdInfoDMC,
    vfSdgS,
    vfAdrMerk,
    vfAbrProdNrAdress,
    vfAbrProdRetoure,
    vfAbrKontrakt,
    vfKd_Na1,
    vfKd_Na2,
    vfKd_Na3,
    vfKd_Na4,
    vfKd_Str,
    vfKd_HNr,
    vfKd_PLZ,
    vfKd_Ort,
    vfKd_Postf,
    vfKd_Info,
    vfE_Na1,
    vfE_Na2,
    vfE_Na3,
    vfE_Na4,
    vfE_Str,
    vfE_HNr,
    vfE_PLZ,
    vfE_Ort,
    vfE_Postf,
    vfNSA_Na1,
    vfNSA_Na2,
    vfNSA_Na3,
    vfNSA_Na4,
    vfNSA_Str,
    vfNSA_HNr,
    vfNSA_PLZ,
    vfNSA_Ort,
    vfNSA_Land,
    vfNSA_Postf,
    vfNSA_PLZPostf,
    vfNSA_OrtPostfach,
    vfNSA_LandPostfach,
    vfKdInfoDMC_Dezimal,
    vfKdInfoDMC_Ascii,
    vfReserve,  // fixed-width format only; not one of the 56 fields of the other formats
};

// The 56 fields in delivery order, followed by the fixed-width format's reserve field.
extern const std::array<TVLFieldInfo, kVLFieldCount + 1> VLFields;

// Fixed-width format: records of exactly this many bytes, record k at byte offset k * size;
// the last two bytes of a record (the line end) are not examined.
inline constexpr std::size_t kVLTxtRecordSize = 1589;

// Delimited format: the header line must begin with this text (letter case ignored).
inline constexpr std::string_view kVLCsvHeader =
    "UebgID;Fehlercodes;VelRndID;ProdVar;VersProd;ProdID;FrkArt;FrkDat;EinlAbrNr;SerienNr;"
    "AuftrNr;ZKZ;HeftNr;AboNr;SdgNr;Teiln;KdInfoDMC;SdgS;AdrMerk;AbrProdNrAdress;AbrProdRetoure;"
    "AbrKontrakt;Kd_Na1;Kd_Na2;Kd_Na3;Kd_Na4;Kd_Str;Kd_HNr;Kd_PLZ;Kd_Ort;Kd_Postf;Kd_Info;E_Na1;"
    "E_Na2;E_Na3;E_Na4;E_Str;E_HNr;E_PLZ;E_Ort;E_Postf;NSA_Na1;NSA_Na2;NSA_Na3;NSA_Na4;NSA_Str;"
    "NSA_HNr;NSA_PLZ;NSA_Ort;NSA_Land;NSA_Postf;NSA_PLZPostf;NSA_OrtPostfach;NSA_LandPostfach;"
    "KdInfoDMC_Dezimal;KdInfoDMC_Ascii";
inline constexpr std::size_t kVLCsvHeaderSize = 479;
static_assert(kVLCsvHeader.size() == kVLCsvHeaderSize);
// The shortest line that can be a delimited record: the separators of 56 empty fields.
inline constexpr std::int64_t kVLCsvShortestRecord = kVLFieldCount - 1;
inline constexpr char kVLCsvSeparator = ';';

// True when `bytes` (the first bytes of a delimited file) begins with the header.
bool IsVLCsvHeader(std::string_view bytes);

// XML format: names compared ignoring letter case.
inline constexpr std::string_view kVLXmlRootName = "VelRnd-Kunde";
inline constexpr std::string_view kVLXmlEnvelopeName = "Envelope";
inline constexpr std::string_view kVLXmlVersionAttribute = "Version";
inline constexpr std::string_view kVLXmlRecordName = "pos";
// A record block starts at a line equal to the first and ends at a line equal to the second
// (whole line, letter case ignored, no indentation).
inline constexpr std::string_view kVLXmlRecordStartLine = "<pos>";
inline constexpr std::string_view kVLXmlRecordEndLine = "</pos>";
inline constexpr std::size_t kVLLineEndSize = 2;  // record positions assume CR LF line ends

// True when an "Envelope" version attribute (trimmed) is one the program reads: "1.0" or "1".
bool IsVLXmlVersionSupported(std::string_view version);

// True when `line` (without its line end) is exactly "<pos>" / "</pos>", letter case ignored.
bool IsVLXmlRecordStartLine(std::string_view line);
bool IsVLXmlRecordEndLine(std::string_view line);

}  // namespace vk
