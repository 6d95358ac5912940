// Display texts of the service's numeric codes.
#include <array>
#include <string_view>

#include "common/format.h"
#include "velorand/vl_datensatz.h"
#include "velorand/vl_texts.h"

namespace vk {
namespace {

// One entry of a numeric code table; CodeLookup scans the table in order and returns the first
// text whose code matches.
struct CodeText {
    int code;
    std::string_view text;
};

// Product numbers stay text and are compared by SameTextAscii; the two flags decide which of the
// two product lookups sees the entry.
struct ProductText {
    std::string_view number;
    std::string_view text;
    bool address;  // valid as billing product of the address information
    bool retoure;  // valid as billing product of the return
};

constexpr std::array<CodeText, 4> kFehlercodes = {{
    {21, "Velorand-ID nicht definiert; Sendung wurde Velorand-ID 1 (Default-ID) zugeordnet"},
    {34, "Feldanzahl nicht ausreichend (z.B. mehrere Personen im Anschriftenfeld der Sendung)"},
    {70, "Prüfziffer der individuellen Informationen bei Markolit-Sendungen falsch"},
    {71, "Individuelle Informationen bei Markolit-Sendungen nicht vollständig lesbar"},
}};

constexpr std::array<CodeText, 5> kFrkArt = {{
    {8, "Massbrief Version 1"},
    {9, "Zeitbrief Randbeschriftung 52 x 52 Module Version 1"},
    {18, "DV-Freimachung Version 1.3"},
    {19, "Markolit Version 2"},
    {25, "Zeitbrief Etikett Version 1"},
}};

constexpr std::array<CodeText, 7> kProdVar = {{
    {1, "Velorand Basis"},
    {2, "Velorand Plus"},
    {3, "Velorand Fokus"},
    {4, "Velorand Retoure"},
    {5, "Velorand Report"},
    {6, "Velorand Hybrid"},
    {7, "Velorand Retoure Extra"},
}};

constexpr std::array<CodeText, 13> kAdrMerk = {{
    {10, "Empfänger/Firma unter der angegebenen Anschrift nicht zu ermitteln"},
    {11, "Annahme verweigert"},
    {12, "Empfänger soll verstorben sein"},
    {13, "Nicht abgeholt"},
    {14, "Empfänger/Firma unter der angegebenen Anschrift nicht zu ermitteln; qualifiziert durch Datenbank"},
    {18, "Sonstige Unzustellbarkeit"},
    {19, "Sendung wurde erfolgreich zugestellt. Rückgabe über Briefkasten."},
    {20, "Empfänger verzogen"},
    {21, "Empfänger verzogen; Einwilligung zur Weitergabe der neuen Anschrift liegt nicht vor"},
    {22, "Empfänger verzogen; Einwilligung zur Weitergabe der neuen Anschrift liegt nicht vor, doppelt widersprochen"},
    {25, "Empfänger verzogen; neue Anschrift nicht bestellt"},
    {30, "Mängel im Namen (Namensfehler, -änderung)"},
    {31, "Mängel in Adresse (PLZ, Ort, Straße, Hausnummer, Postfach)"},
}};

constexpr std::array<CodeText, 4> kSdgS = {{
    {10, "Sendung wird vernichtet"},
    {20, "Sendung wird nachgesendet"},
    {30, "Sendung wird zugestellt"},
    {40, "Sendung wird zurückgesendet"},
}};

// Every entry is visible to both lookups except 1625, shown only as an address product, and 1707,
// shown only as a return product.
constexpr std::array<ProductText, 12> kProducts = {{
    {"1411", "Rücksendung von Massbrief", true, true},
    {"1412", "Unzustellbarkeitsinformation", true, true},
    {"1413", "Anschriftenkorrektur", true, true},
    {"1414", "Unzustellbarkeitsinformation qualifiziert", true, true},
    {"1415", "Verstorbeneninformation", true, true},
    {"1416", "Umzugsadresse bzw. -information", true, true},
    {"1417", "Einrichtung und Betrieb FTP-Zugang", true, true},
    {"1591", "Unzustellbarkeitsinformation (Entgeltfrei)", true, true},
    {"1592", "Verstorbeneninformation (Entgeltfrei)", true, true},
    {"1593", "Anschriftenkorrektur (Entgeltfrei)", true, true},
    {"1625", "Presse-Pauschalpreis", true, false},
    {"1707", "Rücksendung von Brief (Entgeltfrei)", false, true},
}};

// Linear search; a code missing from the table, such as 0 in kFrkArt, yields vltext::kUnbekannt
// rather than an empty string.
template <std::size_t N>
std::string CodeLookup(const std::array<CodeText, N>& table, int code) {
    for (const auto& entry : table) {
        if (entry.code == code) return std::string(entry.text);
    }
    return std::string(vltext::kUnbekannt);
}

// Case folding covers A to Z only; other bytes, including non-ASCII ones, must match exactly, and
// different lengths fail at once.
bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Drops every byte up to and including the space, so tabs, CR and LF go too; the unsigned cast
// keeps bytes from 0x80 up.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

std::string ProductLookup(std::string_view number, bool retoure) {
    // An empty product number gives an empty text, not the unknown text; the number is not
    // trimmed, so a padded number falls through to the unknown text.
    if (number.empty()) return {};
    for (const auto& entry : kProducts) {
        if ((retoure ? entry.retoure : entry.address) && SameTextAscii(entry.number, number)) {
            return std::string(entry.text);
        }
    }
    return std::string(vltext::kUnbekannt);
}

// Number of comma-separated codes; commas inside double quotes do not count when the text
// begins with a quote (the service quotes lists that way).
int CountCodes(std::string_view codes) {
    // Quotes only toggle the inside state when the text starts with one; otherwise every comma
    // counts, so 21,34 counts 2 while the same list wrapped in quotes counts 1.
    const bool quoted = !codes.empty() && codes.front() == '"';
    bool inside = false;
    // Counting starts at 1, so a text without separators counts as one code.
    int count = 1;
    for (char c : codes) {
        if (quoted && c == '"')
            inside = !inside;
        else if (c == ',' && !inside)
            ++count;
    }
    return count;
}

}  // namespace

std::string TVLHeader::GetFehlercodeText() const {
    std::string_view codes = TrimBlanks(Fehlercodes);
    if (codes.empty()) return {};
    const int count = CountCodes(codes);
    // Two or more codes show only their count: 21,34 gives the count text formatted with 2.
    if (count >= 2) return Format(vltext::kFehlerAnzahl, count);
    // A single quoted code loses its quotes and the blanks inside them, so "70" becomes 70.
    if (codes.size() >= 2 && codes.front() == '"' && codes.back() == '"') {
        codes = TrimBlanks(codes.substr(1, codes.size() - 2));
    }
    for (const auto& entry : kFehlercodes) {
        // Codes are compared as decimal text without leading zeros, so 021 matches no entry and
        // gives the unknown text.
        if (SameTextAscii(std::to_string(entry.code), codes)) return std::string(entry.text);
    }
    return std::string(vltext::kUnbekannt);
}

std::string TVLMatrixcode::GetFrkArtText() const { return CodeLookup(kFrkArt, FrkArt); }
std::string TVLMatrixcode::GetProdVarText() const { return CodeLookup(kProdVar, ProdVar); }
std::string TVLSchicksaal::GetAdrMerkText() const { return CodeLookup(kAdrMerk, AdrMerk); }
std::string TVLSchicksaal::GetSdgSText() const { return CodeLookup(kSdgS, SdgS); }

std::string TVLAbrechnung::GetAbrProdAdressText() const { return ProductLookup(AbrProdNrAdress, false); }

// Passing true restricts the search to entries flagged as return products.
std::string TVLAbrechnung::GetAbrProdRetoureText() const { return ProductLookup(AbrProdRetoure, true); }

}  // namespace vk
