#pragma once
// TVLDatensatz: one Velorand delivery record in memory, filled from the record's bytes in any of
// the three delivery formats. The loader owns one instance and refills it for every record, so
// parsing reuses the string buffers of the previous record. All texts are UTF-8 (converted from
// the delivery's Windows-1252 while parsing); integers are 0 when absent or invalid; dates are
// days since 30 December 1899, 0 meaning no date.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/exception.h"
#include "velorand/vl_format.h"

namespace vk {

// Raised when a record cannot be read; the loader turns the message into its ErrorText.
VK_DECLARE_ERROR(EVLDatensatzError, Exception);

// A set of fields (bit i = field number i, TVLField). Parsers fill only the fields of the set and
// leave the others empty; the checks that can fail a record run whatever the set (the franking
// date is therefore always read).
using TVLFieldMask = std::uint64_t;
constexpr TVLFieldMask VLFieldBit(int field) { return TVLFieldMask{1} << field; }
inline constexpr TVLFieldMask kVLAllFields = (TVLFieldMask{1} << (kVLFieldCount + 1)) - 1;

class TVLHeader {
public:
    std::string UebgID;
    std::string Fehlercodes;

    void Clear();
    // "<%d Fehler>" for two or more codes, the code's text for one, empty for none.
    std::string GetFehlercodeText() const;
};

class TVLMatrixcode {
public:
    int32_t VelRndID = 0;
    int32_t ProdVar = 0;
    int32_t VersProd = 0;
    int32_t ProdID = 0;
    int32_t FrkArt = 0;
    double FrkDat = 0;
    std::string EinlAbrNr;
    std::string SerienNr;
    std::string AuftrNr;
    std::string ZKZ;
    std::string HeftNr;
    std::string AboNr;
    int32_t SdgNr = 0;
    std::string Teiln;
    std::string KdInfoDMC;

    void Clear();
    std::string GetFrkArtText() const;
    std::string GetProdVarText() const;
};

class TVLSchicksaal {
public:
    int32_t SdgS = 0;  // fate of the mailpiece
    int32_t AdrMerk = 0;  // address attribute

    void Clear();
    std::string GetAdrMerkText() const;
    std::string GetSdgSText() const;
};

class TVLAbrechnung {
public:
    std::string AbrProdNrAdress;
    std::string AbrProdRetoure;
    std::string AbrKontrakt;

    void Clear();
    std::string GetAbrProdAdressText() const;
    std::string GetAbrProdRetoureText() const;
};

class TVLAnschrift {
public:
    std::string Na1;
    std::string Na2;
    std::string Na3;
    std::string Na4;
    std::string Str;
    std::string HNr;
    std::string PLZ;
    std::string Ort;
    std::string Postf;

    virtual ~TVLAnschrift() = default;
    virtual void Clear();
};

// The address as printed on the mailpiece.
class TVLOriginal : public TVLAnschrift {
public:
    std::string Info;
    void Clear() override;
};

// The address as found.
class TVLErgebnis : public TVLAnschrift {
public:
    void Clear() override;
};

// The new address where the recipient has moved.
class TVLNeueAnschrift : public TVLAnschrift {
public:
    std::string Land;
    std::string PLZPostf;
    std::string OrtPostfach;
    std::string LandPostfach;
    void Clear() override;
};

class TVLErweiterungen {
public:
    std::string KdInfoDMC_Dezimal;
    std::string KdInfoDMC_Ascii;
    std::string Reserve;  // fixed-width format only

    void Clear();
};

// Where one field of the record lives: exactly one of the three pointers is set, matching the
// field's kind.
struct TVLConstFieldRef {
    const std::string* Text = nullptr;
    const int32_t* Integer = nullptr;
    const double* Date = nullptr;
};
struct TVLFieldRef {
    std::string* Text = nullptr;
    int32_t* Integer = nullptr;
    double* Date = nullptr;
    operator TVLConstFieldRef() const { return {Text, Integer, Date}; }
};

class TVLDatensatz {
public:
    TVLHeader Header;
    TVLMatrixcode Matrixcode;
    TVLSchicksaal Schicksaal;
    TVLAbrechnung Abrechnung;
    TVLOriginal Original;
    TVLErgebnis Ergebnis;
    TVLNeueAnschrift NeueAnschrift;
    TVLErweiterungen Erweiterungen;

    void Clear();

    // One record line of the delimited format, without its line end (a trailing CR/LF is
    // ignored). Raises EVLDatensatzError "Unbekanntes Format." unless it holds exactly 56 fields.
    void ParseCsv(std::string_view line, TVLFieldMask fields = kVLAllFields);
    // One record of the fixed-width format: exactly kVLTxtRecordSize bytes, else
    // "Unbekanntes Format.".
    void ParseTxt(std::string_view record, TVLFieldMask fields = kVLAllFields);
    // The bytes of one "pos" block of the XML format. Never raises for XML errors: with other
    // than exactly one top-level element the record stays empty.
    void ParseXml(std::string_view text, TVLFieldMask fields = kVLAllFields);

    // Field by number (TVLField, 0..kVLFieldCount; kVLFieldCount is the reserve field).
    TVLFieldRef Field(int index);
    TVLConstFieldRef Field(int index) const;

    // Every parser also raises EVLDatensatzError for a franking date that names no calendar date.
private:
    // Stores one field; `utf8` says the bytes are already UTF-8 (else Windows-1252).
    void SetField(int index, std::string_view bytes, bool utf8);
};

// Converts a delivery integer field: a decimal integer, optionally signed, nothing else
// (no blanks); 0 for anything invalid or out of range.
int32_t VLStrToInt(std::string_view text);

// Converts a franking date "year-month-day" (trimmed first) to a date value: 0 unless all three
// parts are non-zero numbers; raises EVLDatensatzError when they name no calendar date.
double VLStrToDate(std::string_view text);

}  // namespace vk
