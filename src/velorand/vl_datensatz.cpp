/*
 * Fills a TVLDatensatz from one delivery record in fixed-width text, quoted CSV or XML form and
 * gives indexed access to its fields. Each parser clears the record, adds the franking date to the
 * requested mask and hands each wanted field's bytes to SetField, which asks Field(index) whether
 * the slot holds text, an integer or a date. Text is stored as UTF-8, converted from Windows-1252
 * when needed; bad numbers become 0, while a misshaped TXT or CSV record or an impossible date
 * raises EVLDatensatzError. XML tries a plain scan first and falls back to a full parser.
 */
#include "velorand/vl_datensatz.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

#include "common/codepage.h"
#include "common/date_time.h"
#include "common/field_split.h"
#include "common/format.h"
#include "common/word_scan.h"
#include "common/xml_document.h"
#include "velorand/vl_texts.h"
#include "velorand/vl_xml_record.h"

namespace vk {
namespace {

// The record text of the XML format is parsed as a document of its own behind this declaration.
// Delivery files declare ISO-8859-1 but come from Windows systems; Windows-1252 reads every
// ISO-8859-1 letter the same and also gives the euro sign and the typographic quotes their meaning.
// The bytes are converted before parsing, so that the parser reads UTF-8, its fastest way.
// The text goes inside a wrapper element so that every top-level element of the text is seen
// (the XML parser itself stops after the first one).
constexpr std::string_view kXmlRecordHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><vl-record>";
constexpr std::string_view kXmlRecordTail = "</vl-record>";

// Every byte up to and including the space counts as blank, so tabs, CR, LF and other control
// bytes are trimmed too.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

using wordscan::IsAscii;

// The 8-byte step only runs while the last eight bytes equal wordscan::kBlanks; the byte loops
// then finish both ends.
std::string_view Trim(std::string_view s) {
    // Fixed-width fields are mostly padding: whole runs of eight blanks go at once.
    while (s.size() >= 8 && wordscan::Load8(s.data() + s.size() - 8) == wordscan::kBlanks) s.remove_suffix(8);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

// Stores delivery bytes (Windows-1252) as UTF-8, reusing the string's buffer for plain ASCII.
void AssignCodePage(std::string& target, std::string_view bytes) {
    // ASCII bytes are already UTF-8 and are copied as they are; any other byte sends the whole
    // field through the Windows-1252 conversion.
    if (IsAscii(bytes)) {
        target.assign(bytes);
    } else {
        AssignFromCodePage(target, bytes, CodePage::Windows1252);
    }
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// `expected` is tried first: records list their elements in the fields' order.
int FieldIndexOfKey(std::string_view name, int expected) {
    // Callers pass the previous index plus one, which is kVLFieldCount after the last field and 0
    // after an unknown name, so the range check is needed; the exact compare skips case folding
    // for names spelt like the key.
    if (expected >= 0 && expected < kVLFieldCount) {
        const std::string_view key = VLFields[static_cast<std::size_t>(expected)].Key;
        if (key == name || SameTextAscii(key, name)) return expected;
    }
    // Runs for every element of every XML record: only the keys of the name's length are compared.
    constexpr std::size_t kLongest = 32;
    // Built once on first use as a function-local static; keys longer than kLongest are left out,
    // so such fields are never found by this search.
    static const auto byLength = [] {
        std::array<std::vector<int>, kLongest + 1> table;
        for (int i = 0; i < kVLFieldCount; ++i) {
            const std::size_t length = VLFields[static_cast<std::size_t>(i)].Key.size();
            if (length <= kLongest) table[length].push_back(i);
        }
        return table;
    }();
    if (name.size() > kLongest) return -1;
    // Buckets hold indices in field order, so the first field with a matching key wins.
    for (const int i : byLength[name.size()]) {
        if (SameTextAscii(VLFields[static_cast<std::size_t>(i)].Key, name)) return i;
    }
    return -1;
}

// The franking date is read whatever fields are asked for: reading it can fail the record.
constexpr TVLFieldMask kVLAlwaysRead = VLFieldBit(vfFrkDat);

[[noreturn]] void RaiseUnknownFormat() { throw EVLDatensatzError(std::string(vltext::kUnbekanntesFormat)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Conversions

int32_t VLStrToInt(std::string_view text) {
    // Strips one leading '+' by hand, and a sign after it, as in +-5, gives 0. Empty text, blanks,
    // trailing characters and values outside int32_t also give 0 instead of an error: +12 gives
    // 12, -7 gives -7, 12a gives 0.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return 0;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// Reads year, month and day separated by dashes; a missing or non-numeric part reads as 0 and then
// 0 is returned without an error, as for a blank field. Only a complete triple that TryEncodeDate
// rejects, such as month 13, raises EVLDatensatzError with the trimmed text shown as UTF-8.
double VLStrToDate(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    std::string_view rest = trimmed;
    // The last part takes the whole rest, so a third dash ends up inside the day text and makes it
    // read as 0.
    auto nextPart = [&rest](bool last) {
        const auto dash = last ? std::string_view::npos : rest.find('-');
        const std::string_view part = rest.substr(0, dash);
        rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
        return VLStrToInt(part);
    };
    const int year = nextPart(false);
    const int month = nextPart(false);
    const int day = nextPart(true);
    if (year == 0 || month == 0 || day == 0) return 0;
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) {
        std::string shown;
        AssignCodePage(shown, trimmed);
        throw EVLDatensatzError(Format(vltext::kUngueltigesDatum, shown));
    }
    return date;
}

// ---------------------------------------------------------------------------------------------
// Parts

void TVLHeader::Clear() {
    UebgID.clear();
    Fehlercodes.clear();
}

void TVLMatrixcode::Clear() {
    VelRndID = ProdVar = VersProd = ProdID = FrkArt = 0;
    FrkDat = 0;
    EinlAbrNr.clear();
    SerienNr.clear();
    AuftrNr.clear();
    ZKZ.clear();
    HeftNr.clear();
    AboNr.clear();
    SdgNr = 0;
    Teiln.clear();
    KdInfoDMC.clear();
}

void TVLSchicksaal::Clear() { SdgS = AdrMerk = 0; }

void TVLAbrechnung::Clear() {
    AbrProdNrAdress.clear();
    AbrProdRetoure.clear();
    AbrKontrakt.clear();
}

void TVLAnschrift::Clear() {
    for (std::string* s : {&Na1, &Na2, &Na3, &Na4, &Str, &HNr, &PLZ, &Ort, &Postf}) s->clear();
}

void TVLOriginal::Clear() {
    TVLAnschrift::Clear();
    Info.clear();
}

void TVLErgebnis::Clear() { TVLAnschrift::Clear(); }

void TVLNeueAnschrift::Clear() {
    TVLAnschrift::Clear();
    Land.clear();
    PLZPostf.clear();
    OrtPostfach.clear();
    LandPostfach.clear();
}

void TVLErweiterungen::Clear() {
    KdInfoDMC_Dezimal.clear();
    KdInfoDMC_Ascii.clear();
    Reserve.clear();
}

// ---------------------------------------------------------------------------------------------
// TVLDatensatz

void TVLDatensatz::Clear() {
    // Every part is reset because the parsers fill only the requested fields; the others must read
    // empty or zero, not the previous record's values.
    Header.Clear();
    Matrixcode.Clear();
    Schicksaal.Clear();
    Abrechnung.Clear();
    Original.Clear();
    Ergebnis.Clear();
    NeueAnschrift.Clear();
    Erweiterungen.Clear();
}

// Reuses the one index-to-member switch of the non-const overload and converts its result to the
// const reference type.
TVLConstFieldRef TVLDatensatz::Field(int index) const { return const_cast<TVLDatensatz*>(this)->Field(index); }

TVLFieldRef TVLDatensatz::Field(int index) {
    // Each known index sets exactly one of the three pointers; an unknown index returns all three
    // null, which SetField then ignores.
    auto text = [](std::string& s) { return TVLFieldRef{&s, nullptr, nullptr}; };
    auto integer = [](int32_t& i) { return TVLFieldRef{nullptr, &i, nullptr}; };
    auto& m = Matrixcode;
    auto& o = Original;
    auto& e = Ergebnis;
    auto& n = NeueAnschrift;
    switch (index) {
    case vfUebgID:
        return text(Header.UebgID);
    case vfFehlercodes:
        return text(Header.Fehlercodes);
    case vfVelRndID:
        return integer(m.VelRndID);
    case vfProdVar:
        return integer(m.ProdVar);
    case vfVersProd:
        return integer(m.VersProd);
    case vfProdID:
        return integer(m.ProdID);
    case vfFrkArt:
        return integer(m.FrkArt);
    case vfFrkDat:
        return TVLFieldRef{nullptr, nullptr, &m.FrkDat};
    case vfEinlAbrNr:
        return text(m.EinlAbrNr);
    case vfSerienNr:
        return text(m.SerienNr);
    case vfAuftrNr:
        return text(m.AuftrNr);
    case vfZKZ:
        return text(m.ZKZ);
    case vfHeftNr:
        return text(m.HeftNr);
    case vfAboNr:
        return text(m.AboNr);
    case vfSdgNr:
        return integer(m.SdgNr);
    case vfTeiln:
        return text(m.Teiln);
    case vfKdInfoDMC:
        return text(m.KdInfoDMC);
    case vfSdgS:
        return integer(Schicksaal.SdgS);
    case vfAdrMerk:
        return integer(Schicksaal.AdrMerk);
    case vfAbrProdNrAdress:
        return text(Abrechnung.AbrProdNrAdress);
    case vfAbrProdRetoure:
        return text(Abrechnung.AbrProdRetoure);
    case vfAbrKontrakt:
        return text(Abrechnung.AbrKontrakt);
    case vfKd_Na1:
        return text(o.Na1);
    case vfKd_Na2:
        return text(o.Na2);
    case vfKd_Na3:
        return text(o.Na3);
    case vfKd_Na4:
        return text(o.Na4);
    case vfKd_Str:
        return text(o.Str);
    case vfKd_HNr:
        return text(o.HNr);
    case vfKd_PLZ:
        return text(o.PLZ);
    case vfKd_Ort:
        return text(o.Ort);
    case vfKd_Postf:
        return text(o.Postf);
    case vfKd_Info:
        return text(o.Info);
    case vfE_Na1:
        return text(e.Na1);
    case vfE_Na2:
        return text(e.Na2);
    case vfE_Na3:
        return text(e.Na3);
    case vfE_Na4:
        return text(e.Na4);
    case vfE_Str:
        return text(e.Str);
    case vfE_HNr:
        return text(e.HNr);
    case vfE_PLZ:
        return text(e.PLZ);
    case vfE_Ort:
        return text(e.Ort);
    case vfE_Postf:
        return text(e.Postf);
    case vfNSA_Na1:
        return text(n.Na1);
    case vfNSA_Na2:
        return text(n.Na2);
    case vfNSA_Na3:
        return text(n.Na3);
    case vfNSA_Na4:
        return text(n.Na4);
    case vfNSA_Str:
        return text(n.Str);
    case vfNSA_HNr:
        return text(n.HNr);
    case vfNSA_PLZ:
        return text(n.PLZ);
    case vfNSA_Ort:
        return text(n.Ort);
    case vfNSA_Land:
        return text(n.Land);
    case vfNSA_Postf:
        return text(n.Postf);
    case vfNSA_PLZPostf:
        return text(n.PLZPostf);
    case vfNSA_OrtPostfach:
        return text(n.OrtPostfach);
    case vfNSA_LandPostfach:
        return text(n.LandPostfach);
    case vfKdInfoDMC_Dezimal:
        return text(Erweiterungen.KdInfoDMC_Dezimal);
    case vfKdInfoDMC_Ascii:
        return text(Erweiterungen.KdInfoDMC_Ascii);
    case vfReserve:
        return text(Erweiterungen.Reserve);
    default:
        return {};
    }
}

void TVLDatensatz::SetField(int index, std::string_view bytes, bool utf8) {
    const TVLFieldRef ref = Field(index);
    // utf8 only matters for text: true stores the bytes unchanged, false converts them from
    // Windows-1252; integers and dates ignore it.
    if (ref.Text) {
        if (utf8)
            ref.Text->assign(bytes);
        else
            AssignCodePage(*ref.Text, bytes);
    } else if (ref.Integer) {
        *ref.Integer = VLStrToInt(bytes);
    } else if (ref.Date) {
        *ref.Date = VLStrToDate(bytes);
    }
}

// Fields are cut at their 1-based Start with their Len from a record that must be exactly
// kVLTxtRecordSize bytes long, then trimmed.
void TVLDatensatz::ParseTxt(std::string_view record, TVLFieldMask fields) {
    Clear();
    fields |= kVLAlwaysRead;
    if (record.size() != kVLTxtRecordSize) RaiseUnknownFormat();
    // Nearly every record is plain ASCII: one test of the whole record spares the per-field tests.
    const bool ascii = fields == kVLAllFields && IsAscii(record);  // ASCII is UTF-8 already
    // Visits set bits from lowest to highest: for a mask 0b1010, countr_zero gives 1, clearing
    // that bit leaves 0b1000, and the next round gives 3.
    for (TVLFieldMask rest = fields & kVLAllFields; rest != 0; rest &= rest - 1) {
        const int i = std::countr_zero(rest);
        const TVLFieldInfo& f = VLFields[static_cast<std::size_t>(i)];
        SetField(i, Trim(record.substr(static_cast<std::size_t>(f.Start - 1), static_cast<std::size_t>(f.Len))), ascii);
    }
}

void TVLDatensatz::ParseCsv(std::string_view line, TVLFieldMask fields) {
    Clear();
    fields |= kVLAlwaysRead;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // Room for the 56 fields only: a line with more separators is rejected without reading on.
    std::array<std::string_view, kVLFieldCount> values;
    // Keeps only bits below kVLFieldCount, so every wanted field has a slot in values.
    const TVLFieldMask wanted = fields & (VLFieldBit(kVLFieldCount) - 1);
    const auto keep =
        static_cast<std::size_t>(std::bit_width(wanted));  // the fields after the last wanted one are only counted
    // The split must report exactly kVLFieldCount fields; keep is the bit width of the mask, so a
    // highest wanted bit at index 9 gives 10 and only the first ten values are stored.
    if (SplitQuotedFields(line, kVLCsvSeparator, '"', values, keep) != values.size()) RaiseUnknownFormat();
    const bool ascii = fields == kVLAllFields && IsAscii(line);  // ASCII is UTF-8 already
    for (TVLFieldMask rest = wanted; rest != 0; rest &= rest - 1) {
        const int i = std::countr_zero(rest);
        const std::string_view field = values[static_cast<std::size_t>(i)];
        // Each value is expected inside one pair of quotes: the first and last characters are
        // dropped without checking them, a field shorter than two characters becomes empty, and a
        // field of four quotes becomes empty as well.
        std::string_view value = field.size() >= 2 ? field.substr(1, field.size() - 2) : std::string_view();
        if (value == "\"\"") value = {};
        SetField(i, value, ascii);
    }
}

void TVLDatensatz::ParseXml(std::string_view text, TVLFieldMask fields) {
    Clear();
    fields |= kVLAlwaysRead;
    // Nearly every record has the plain shape that needs no XML parser.
    thread_local std::vector<TVLXmlChild> children;
    std::size_t count = 0;
    if (ScanSimpleXmlRecord(text, children, count)) {
        std::array<bool, kVLFieldCount> seen{};
        int expected = 0;
        for (std::size_t c = 0; c < count; ++c) {
            const int index = FieldIndexOfKey(children[c].Name, expected);
            // After an unknown name index is -1, so the next search starts again at field 0.
            expected = index + 1;
            // seen is set before the mask is tested, so a later duplicate of an unwanted field is
            // skipped as well.
            if (index < 0 || seen[static_cast<std::size_t>(index)]) continue;  // first match counts
            seen[static_cast<std::size_t>(index)] = true;
            if (fields & VLFieldBit(index)) SetField(index, Trim(TrimmedElementText(children[c].Text)), true);
        }
        return;
    }
    thread_local std::string converted;
    // Only reached when the plain scan declines the text; the bytes are converted into a
    // per-thread buffer before the wrapper goes around them.
    AssignCodePage(converted, text);
    std::string document;
    document.reserve(kXmlRecordHead.size() + converted.size() + kXmlRecordTail.size());
    document.append(kXmlRecordHead).append(converted).append(kXmlRecordTail);
    // One tree per thread, reused: its parser is reset instead of built anew for every record.
    thread_local TXMLDocument xml;
    xml.LoadFromText(document);
    // Any other shape, such as no record element or two of them, returns without an error and
    // leaves the record cleared.
    if (xml.Children.Count() != 1) return;
    const TXMLElementList& topLevel = xml.Children.Items(0)->Children;
    if (topLevel.Count() != 1) return;
    const TXMLElement& record = *topLevel.Items(0);
    std::array<bool, kVLFieldCount> seen{};
    int expected = 0;
    for (int c = 0; c < record.Children.Count(); ++c) {
        const TXMLElement& child = *record.Children.Items(c);
        const int index = FieldIndexOfKey(child.ElementName, expected);
        expected = index + 1;
        if (index < 0 || seen[static_cast<std::size_t>(index)]) continue;  // first match counts
        seen[static_cast<std::size_t>(index)] = true;
        // The text is UTF-8 after the conversion above, so it is stored unchanged.
        if (fields & VLFieldBit(index)) SetField(index, Trim(child.Text), true);
    }
}

}  // namespace vk
