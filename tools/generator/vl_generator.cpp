/*
 * Builds synthetic delivery records whose values all come from a splitmix64 stream seeded by the
 * generator seed, the file number and the record number, so any record can be rebuilt on its own.
 * MakeRecord fills the fields through Put, which cuts each value to its column width in
 * characters. The Format functions turn one record into fixed-width, delimited or XML text in the
 * delivery encodings. WriteDeliveryFile writes the header, then builds and formats records one by
 * one, then writes the footer. The record number also steers which codes appear and which records
 * are sparse or full-width.
 */
#include "generator/vl_generator.h"

#include <cstdio>
#include <vector>

#include "common/codepage.h"
#include "common/utf8.h"

namespace vk::gen {
namespace {

// splitmix64: small, fast and the same on every platform and compiler.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        // Adds the fixed increment to the state, then two xor-shift-multiply rounds scramble the
        // copy that is returned.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Range(int low, int high) {  // inclusive
        // The span high - low + 1 must be positive; for example Range(2019, 2026) takes Next() % 8
        // and adds 2019.
        return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
    }
    // Chance(25) is true for 25 of the 100 equally drawn values 1..100.
    bool Chance(int percent) { return Range(1, 100) <= percent; }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) {
        // Each call consumes one Next(), as Range does, so the order of calls in MakeRecord fixes
        // every later value of a record.
        return items[Next() % N];
    }
    std::string Digits(int count) {
        std::string s;
        // Each digit takes its own draw, so Digits(5) advances the stream five times.
        for (int i = 0; i < count; ++i) s.push_back(static_cast<char>('0' + Range(0, 9)));
        return s;
    }

private:
    uint64_t state_;
};

using Names = std::array<std::string_view, 12>;

constexpr Names kFirstNames = {"Jürgen", "Käthe",      "Björn", "Günther", "Jörg", "Sören",
                               "Anna",   "Hans-Peter", "Özlem", "Maria",   "Uwe",  "Ülkü"};
constexpr Names kSurnames = {"Müller",  "Schäfer", "Weiß",     "Groß", "Köhler", "Bäcker",
                             "Schmidt", "Öztürk",  "Hoffmann", "Dürr", "Meier",  "Fuß"};
constexpr Names kCompanies = {"Müller & Söhne GmbH", "Bäckerei Groß KG", "Öko-Hof Weiß",     "Schäfer <Logistik> AG",
                              "Dürr's Büro",         "Maier & Co.",      "Süßwaren Köhler",  "Straßenbau Fuß",
                              "Œuvre Édition",       "Tarvenia Service", "Grün & Blau e.V.", "Möbel-Börse"};
constexpr Names kStreets = {"Hauptstraße", "Königsallee",  "Am Mühlbach",   "Gärtnerweg",
                            "Schloßplatz", "Lindenstraße", "Über der Höhe", "Brückenstraße",
                            "Bahnhofstr.", "Rosenhügel",   "Fürstenwall",   "Zum Ölberg"};
constexpr Names kTowns = {"München", "Köln",     "Düsseldorf",  "Nürnberg",  "Lübeck", "Görlitz",
                          "Berlin",  "Würzburg", "Saarbrücken", "Osnabrück", "Fürth",  "Jülich"};
constexpr std::array<std::string_view, 4> kCountries = {"Deutschland", "Österreich", "Schweiz", "Dänemark"};

// Every code of the service, plus codes it does not know (to exercise "<unbekannt>").
constexpr std::array<std::string_view, 8> kFehlercodes = {"", "21", "34", "70", "71", "21,34", "99", "34,70,71"};
constexpr std::array<std::string_view, 8> kProdVar = {"1", "2", "3", "4", "5", "6", "7", "9"};
constexpr std::array<std::string_view, 6> kFrkArt = {"8", "9", "18", "19", "25", "7"};
constexpr std::array<std::string_view, 5> kSdgS = {"10", "20", "30", "40", ""};
constexpr std::array<std::string_view, 15> kAdrMerk = {"10", "11", "12", "13", "14", "18", "19", "20",
                                                       "21", "22", "25", "30", "31", "5",  "99"};
constexpr std::array<std::string_view, 13> kAbrProdAdress = {"1411", "1412", "1413", "1414", "1415", "1416", "1417",
                                                             "1591", "1592", "1593", "1625", "1707", ""};
constexpr std::array<std::string_view, 13> kAbrProdRetoure = {"1411", "1412", "1413", "1414", "1415", "1416", "1417",
                                                              "1591", "1592", "1593", "1707", "1625", ""};

template <std::size_t N>
std::string Cycle(const std::array<std::string_view, N>& codes, int64_t index) {
    // The index is expected to be non-negative; consecutive indexes walk the codes in array order
    // and wrap after N.
    return std::string(codes[static_cast<std::size_t>(index % static_cast<int64_t>(N))]);
}

std::string Number(int value) { return std::to_string(value); }

std::string ZeroPadded(int64_t value, int width) {
    std::string s = std::to_string(value);
    // Values already at or beyond the width stay unchanged; ZeroPadded(5, 4) gives "0005".
    return s.size() < static_cast<std::size_t>(width) ? std::string(static_cast<std::size_t>(width) - s.size(), '0') + s
                                                      : s;
}

std::string Date(Random& r) {
    // Days stop at 28, so every month yields a valid date without checking month lengths.
    const int year = r.Range(2019, 2026), month = r.Range(1, 12), day = r.Range(1, 28);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

// A full-width value from umlauts and letters, so that widths are checked in characters.
std::string FullWidth(int width, int shift) {
    static constexpr std::array<std::string_view, 8> kPieces = {"Ä", "ö", "ü", "ß", "e", "Ü", "a", "É"};
    std::string s;
    // Each piece is one character, so the result has width characters but more bytes; shift
    // rotates the start, e.g. shift 1 begins with "ö".
    for (int i = 0; i < width; ++i) s += kPieces[static_cast<std::size_t>((i + shift) % 8)];
    return s;
}

struct Address {
    std::string na1, na2, na3, na4, str, hnr, plz, ort, postf;
};

// About a quarter of addresses are companies with an optional attention line and the rest are
// persons; about one in ten gets a post box instead of a street and house number.
Address MakeAddress(Random& r) {
    Address a;
    if (r.Chance(25)) {
        a.na1 = std::string(r.Pick(kCompanies));
        a.na2 = r.Chance(50) ? "z. Hd. " + std::string(r.Pick(kSurnames)) : "";
    } else {
        a.na1 = std::string(r.Pick(kFirstNames));
        a.na2 = std::string(r.Pick(kSurnames));
        a.na3 = r.Chance(20) ? "c/o " + std::string(r.Pick(kSurnames)) : "";
        a.na4 = r.Chance(5) ? "Hinterhaus" : "";
    }
    if (r.Chance(10)) {
        a.postf = r.Digits(r.Range(4, 8));
    } else {
        a.str = std::string(r.Pick(kStreets));
        a.hnr = Number(r.Range(1, 250)) + (r.Chance(15) ? "a" : "");
    }
    a.plz = r.Digits(5);
    a.ort = std::string(r.Pick(kTowns));
    return a;
}

// Values are cut to the column width in characters, then trailing bytes at or below space are
// stripped, e.g. "Am Mühlbach" at width 3 becomes "Am". UTF-8 lead and continuation bytes are all
// above 0x7F as unsigned, so they are kept.
void Put(VLRecordValues& rec, int field, const std::string& value) {
    // Fit the fixed-width column, counted in characters, and never end in a blank.
    std::string v = Utf8Left(value, static_cast<std::size_t>(VLFields[static_cast<std::size_t>(field)].Len));
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ') v.pop_back();
    rec.Values[static_cast<std::size_t>(field)] = std::move(v);
}

void PutAddress(VLRecordValues& rec, int first, const Address& a) {
    // The eight parts go to eight consecutive field ids starting at first, so the field enum must
    // keep the name, street, house number, postcode and town fields in this order; the post box
    // gets its own Put at each call site.
    const std::string* parts[] = {&a.na1, &a.na2, &a.na3, &a.na4, &a.str, &a.hnr, &a.plz, &a.ort};
    for (int i = 0; i < 8; ++i) Put(rec, first + i, *parts[i]);
}

// XML text: markup characters escaped, ISO-8859-1 bytes, everything beyond as a reference.
std::string XmlText(std::string_view utf8) {
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp;
        // Decode returns the number of bytes it consumed, so the loop steps one character at a
        // time.
        pos += utf8::Decode(utf8, pos, cp);
        if (cp == '&')
            out += "&amp;";
        else if (cp == '<')
            out += "&lt;";
        else if (cp == '>')
            out += "&gt;";
        else if (cp == utf8::kInvalid)
            out += '?';
        else if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
            out.push_back(static_cast<char>(cp));
        else
            out += "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";";
    }
    return out;
}

}  // namespace

VLRecordValues TVLGenerator::MakeRecord(int file, int64_t index) const {
    // The two odd multipliers spread file and index over all 64 bits before they are xored into
    // the seed, so neighbouring records start from far-apart states.
    Random r(seed_ ^ (static_cast<uint64_t>(file) * 0xD1B54A32D192ED03ull) ^
             (static_cast<uint64_t>(index) * 0x8CB92BA72F3D8DD7ull));
    // The first output is discarded; every value below comes from the following outputs in call
    // order.
    r.Next();
    VLRecordValues rec;
    const int64_t kind = index % 10;  // 3: sparse record, 7: full-width record

    // File 0 and index 4 give "0001" + "0000000000000005", so ids ascend within a file and differ
    // between files through the prefix.
    Put(rec, vfUebgID, ZeroPadded(file + 1, 4) + ZeroPadded(index + 1, 16));
    // A step of 3, which is coprime to 8, visits all eight codes in any eight consecutive records:
    // index 1 takes 3 % 8 = 3, which is "70".
    Put(rec, vfFehlercodes, Cycle(kFehlercodes, index * 3));
    Put(rec, vfVelRndID, Number(r.Chance(10) ? 1 : r.Range(2, 99999)));
    Put(rec, vfProdVar, Cycle(kProdVar, index));
    Put(rec, vfVersProd, Number(r.Range(1, 999)));
    Put(rec, vfProdID, Number(r.Range(1, 99999)));
    Put(rec, vfFrkArt, Cycle(kFrkArt, index));
    // Records with index % 11 == 5 have no date and those with index % 11 == 9 get the leap day;
    // the rest draw a random date.
    Put(rec, vfFrkDat, index % 11 == 5 ? "" : index % 11 == 9 ? "2024-02-29" : Date(r));
    Put(rec, vfEinlAbrNr, r.Chance(50) ? r.Digits(5) : "");
    Put(rec, vfSerienNr, "4D" + r.Digits(8));
    Put(rec, vfAuftrNr, r.Digits(14));
    // One draw decides all three press fields, so they are filled or empty together.
    const bool press = r.Chance(20);
    Put(rec, vfZKZ, press ? "K" + r.Digits(5) : "");
    Put(rec, vfHeftNr, press ? r.Digits(r.Range(1, 5)) : "");
    Put(rec, vfAboNr, press ? "ABO-" + r.Digits(r.Range(6, 20)) : "");
    Put(rec, vfSdgNr, Number(r.Range(1, 99999999)));
    Put(rec, vfTeiln, std::string(r.Pick(std::array<std::string_view, 4>{"", "1", "J", "N"})));
    Put(rec, vfKdInfoDMC, "KD" + r.Digits(r.Range(8, 48)));
    Put(rec, vfSdgS, Cycle(kSdgS, index));
    // Kept as a local because the branches below use it to decide which address blocks are filled.
    const std::string adrMerk = Cycle(kAdrMerk, index);
    Put(rec, vfAdrMerk, adrMerk);
    Put(rec, vfAbrProdNrAdress, Cycle(kAbrProdAdress, index));
    // An offset of 5 makes the two product numbers of one record usually differ.
    Put(rec, vfAbrProdRetoure, Cycle(kAbrProdRetoure, index + 5));
    Put(rec, vfAbrKontrakt, r.Chance(80) ? r.Digits(14) : "");

    const Address original = MakeAddress(r);
    PutAddress(rec, vfKd_Na1, original);
    Put(rec, vfKd_Postf, original.postf);
    Put(rec, vfKd_Info, r.Chance(30) ? "Kd-Nr. " + r.Digits(6) + ";Ref " + r.Digits(3) : "");

    Address found = original;
    // For codes 30 and 31, the found address gets a newly picked second name line.
    if (adrMerk == "30" || adrMerk == "31") found.na2 = std::string(r.Pick(kSurnames));
    // Codes 13 and 11 leave the found-address block empty.
    if (adrMerk != "13" && adrMerk != "11") {
        PutAddress(rec, vfE_Na1, found);
        Put(rec, vfE_Postf, found.postf);
    }
    if (adrMerk == "20" || adrMerk == "21" || adrMerk == "22" || adrMerk == "25") {
        const Address moved = MakeAddress(r);
        PutAddress(rec, vfNSA_Na1, moved);
        // About 15% get a postcode with an "A-" prefix instead of the moved address's own
        // postcode.
        Put(rec, vfNSA_PLZ, r.Chance(15) ? "A-" + r.Digits(4) : moved.plz);
        Put(rec, vfNSA_Land, r.Chance(70) ? "" : std::string(r.Pick(kCountries)));
        if (r.Chance(20)) {
            Put(rec, vfNSA_Postf, r.Digits(6));
            Put(rec, vfNSA_PLZPostf, r.Digits(5));
            Put(rec, vfNSA_OrtPostfach, std::string(r.Pick(kTowns)));
            Put(rec, vfNSA_LandPostfach, std::string(r.Pick(kCountries)));
        }
    }
    Put(rec, vfKdInfoDMC_Dezimal, r.Digits(19));
    // € and ‰ lie outside ISO-8859-1, so the XML form writes them as references, while
    // Windows-1252 files hold them as single bytes.
    Put(rec, vfKdInfoDMC_Ascii, "Info " + r.Digits(4) + " €" + (r.Chance(50) ? " ‰" : ""));

    if (kind == 3) {  // sparse: everything but the transfer id empty
        // Clears every field from vfFehlercodes through vfReserve, leaving only vfUebgID set.
        for (int f = vfFehlercodes; f <= vfReserve; ++f) rec.Values[static_cast<std::size_t>(f)].clear();
    } else if (kind == 7) {  // full width: every text column filled to its last character
        // Using the field number as the shift makes adjacent columns start at different pieces;
        // the Puts after this loop refill a few more fields to their full width.
        for (int f = vfKd_Na1; f <= vfNSA_LandPostfach; ++f)
            Put(rec, f, FullWidth(VLFields[static_cast<std::size_t>(f)].Len, f));
        Put(rec, vfKdInfoDMC, FullWidth(50, 1));
        Put(rec, vfAuftrNr, r.Digits(14));
        Put(rec, vfVelRndID, "99999");
        Put(rec, vfSdgNr, "99999999");
        // Put cuts "Reserve " plus 92 characters down to the reserve column's width if that width
        // is smaller.
        Put(rec, vfReserve, "Reserve " + FullWidth(92, 0));
    }
    return rec;
}

std::string_view FileExtension(VLOutputFormat format) {
    switch (format) {
    case VLOutputFormat::Txt:
        return ".txt";
    case VLOutputFormat::Csv:
        return ".csv";
    case VLOutputFormat::Xml:
        return ".xml";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// Names are case-sensitive; when the name is not recognised, format is left unchanged.
bool ParseOutputFormat(std::string_view name, VLOutputFormat& format) {
    if (name == "txt")
        format = VLOutputFormat::Txt;
    else if (name == "csv")
        format = VLOutputFormat::Csv;
    else if (name == "xml")
        format = VLOutputFormat::Xml;
    else
        return false;
    return true;
}

std::string FormatTxtRecord(const VLRecordValues& record) {
    std::string out;
    out.reserve(kVLTxtRecordSize);
    // Runs through kVLFieldCount inclusive, so the reserve column is written too, unlike in the
    // delimited and XML forms.
    for (int f = 0; f <= kVLFieldCount; ++f) {
        const std::string bytes = ToCodePage(record[f], CodePage::Windows1252);
        const auto width = static_cast<std::size_t>(VLFields[static_cast<std::size_t>(f)].Len);
        // Each value is cut or space-padded to its width in bytes after conversion; std::min keeps
        // the padding count from wrapping when the bytes already exceed the width.
        out += bytes.substr(0, width);
        out.append(width - std::min(width, bytes.size()), ' ');
    }
    out += "\r\n";
    return out;
}

std::string FormatCsvLine(const VLRecordValues& record) {
    std::string out;
    for (int f = 0; f < kVLFieldCount; ++f) {
        // There is no separator before the first value and no line end after the last one; the
        // caller adds CR LF.
        if (f > 0) out += kVLCsvSeparator;
        out += '"';
        out += ToCodePage(record[f], CodePage::Windows1252);
        out += '"';
    }
    return out;
}

std::string FormatXmlRecord(const VLRecordValues& record, bool omitEmpty) {
    std::string out = "<pos>\r\n";
    for (int f = 0; f < kVLFieldCount; ++f) {
        const std::string_view key = VLFields[static_cast<std::size_t>(f)].Key;
        // An empty value becomes <Key/> when omitEmpty is false and is dropped otherwise; tag
        // names are taken from VLFields without escaping.
        if (record[f].empty()) {
            if (!omitEmpty) out.append("<").append(key).append("/>\r\n");
            continue;
        }
        out.append("<").append(key).append(">").append(XmlText(record[f]));
        out.append("</").append(key).append(">\r\n");
    }
    out += "</pos>\r\n";
    return out;
}

void WriteDeliveryFile(std::ostream& out, VLOutputFormat format, const TVLGenerator& generator, int file,
                       int64_t records) {
    if (format == VLOutputFormat::Csv) out << kVLCsvHeader << "\r\n";
    if (format == VLOutputFormat::Xml) {
        // The header declares ISO-8859-1 to match what XmlText emits, and it opens the envelope
        // that is closed after the last record.
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<VelRnd-Kunde>\r\n"
               "<Envelope Version=\"1.0\">\r\n";
    }
    for (int64_t i = 0; i < records; ++i) {
        // Records are built one at a time from their index, so memory use does not grow with the
        // record count.
        const VLRecordValues rec = generator.MakeRecord(file, i);
        switch (format) {
        case VLOutputFormat::Txt:
            out << FormatTxtRecord(rec);
            break;
        case VLOutputFormat::Csv:
            out << FormatCsvLine(rec) << "\r\n";
            break;
        case VLOutputFormat::Xml:
            // Odd records omit empty elements and even ones keep them, so both forms appear in
            // every file.
            out << FormatXmlRecord(rec, i % 2 == 1);
            break;
        }
    }
    if (format == VLOutputFormat::Xml) out << "</Envelope>\r\n</VelRnd-Kunde>\r\n";
}

}  // namespace vk::gen
