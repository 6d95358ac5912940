/*
 * Checks how code values are turned into their German display texts: header error codes, numeric
 * codes on the matrix-code and fate records, and billing product numbers. Each test is
 * table-driven: one record object is reused, each case sets one member, calls the matching getter
 * and compares the result. The case input is streamed into the message, so a failure names the
 * code. In every table an unknown code gives "<unbekannt>" and an empty input gives an empty text.
 */
#include <gtest/gtest.h>

#include "velorand/vl_datensatz.h"

namespace vk {
namespace {

// Fehlercodes is a comma-separated list of codes. One known code gives its full text, while two or
// three codes give only a count such as "<2 Fehler>". Quotes around a single item are dropped, as
// "\"21\",\"34\"" and "\"71\"" show. Each item must match a table entry exactly, so "021" with a
// leading zero is unknown.
TEST(VLCodeTables, Fehlercodes) {
    // codes is the raw value stored in the member; text is the exact expected getter result.
    struct Case {
        const char* codes;
        const char* text;
    } cases[] = {
        {"21", "Velorand-ID nicht definiert; Sendung wurde Velorand-ID 1 (Default-ID) zugeordnet"},
        {"34", "Feldanzahl nicht ausreichend (z.B. mehrere Personen im Anschriftenfeld der Sendung)"},
        {"70", "Prüfziffer der individuellen Informationen bei Markolit-Sendungen falsch"},
        {"71", "Individuelle Informationen bei Markolit-Sendungen nicht vollständig lesbar"},
        {"21,34", "<2 Fehler>"},
        {"34,70,71", "<3 Fehler>"},
        {"\"21,34\"", "<unbekannt>"},  // a quoted comma does not separate
        {"\"21\",\"34\"", "<2 Fehler>"},
        {"\"71\"", "Individuelle Informationen bei Markolit-Sendungen nicht vollständig lesbar"},
        {"99", "<unbekannt>"},
        {"021", "<unbekannt>"},
        {"", ""},
    };
    // The header is reused for every case, so the getter must derive its text only from the
    // current Fehlercodes value and keep nothing from earlier calls.
    TVLHeader h;
    for (const auto& c : cases) {
        h.Fehlercodes = c.codes;
        EXPECT_EQ(h.GetFehlercodeText(), c.text) << c.codes;
    }
}

// Four integer codes that live on two different record types share one table: each case says which
// member to write, which code to write and which getter to call.
TEST(VLCodeTables, NumericCodes) {
    TVLMatrixcode m;
    TVLSchicksaal s;
    struct Case {
        // The pointer goes into m or s, so the loop writes straight into the objects the getter
        // later reads.
        int32_t* member;
        int code;
        // A plain function pointer: the captureless lambdas below convert to it, which lets one
        // array hold getters of both record types.
        std::string (*text)(const TVLMatrixcode&, const TVLSchicksaal&);
        const char* expected;
    };
    // Each adapter takes both objects and ignores the one it does not need, so all four getters
    // share one signature.
    auto frkArt = [](const TVLMatrixcode& m, const TVLSchicksaal&) { return m.GetFrkArtText(); };
    auto prodVar = [](const TVLMatrixcode& m, const TVLSchicksaal&) { return m.GetProdVarText(); };
    auto adrMerk = [](const TVLMatrixcode&, const TVLSchicksaal& s) { return s.GetAdrMerkText(); };
    auto sdgS = [](const TVLMatrixcode&, const TVLSchicksaal& s) { return s.GetSdgSText(); };
    // The tables are sparse. FrkArt knows only 8, 9, 18, 19 and 25, so 0 is unknown. ProdVar knows
    // 1 to 7, so 8, just past the end, is unknown. AdrMerk and SdgS follow the same pattern with 5
    // and 50.
    const Case cases[] = {
        {&m.FrkArt, 8, frkArt, "Massbrief Version 1"},
        {&m.FrkArt, 9, frkArt, "Zeitbrief Randbeschriftung 52 x 52 Module Version 1"},
        {&m.FrkArt, 18, frkArt, "DV-Freimachung Version 1.3"},
        {&m.FrkArt, 19, frkArt, "Markolit Version 2"},
        {&m.FrkArt, 25, frkArt, "Zeitbrief Etikett Version 1"},
        {&m.FrkArt, 0, frkArt, "<unbekannt>"},
        {&m.ProdVar, 1, prodVar, "Velorand Basis"},
        {&m.ProdVar, 2, prodVar, "Velorand Plus"},
        {&m.ProdVar, 3, prodVar, "Velorand Fokus"},
        {&m.ProdVar, 4, prodVar, "Velorand Retoure"},
        {&m.ProdVar, 5, prodVar, "Velorand Report"},
        {&m.ProdVar, 6, prodVar, "Velorand Hybrid"},
        {&m.ProdVar, 7, prodVar, "Velorand Retoure Extra"},
        {&m.ProdVar, 8, prodVar, "<unbekannt>"},
        {&s.AdrMerk, 10, adrMerk, "Empfänger/Firma unter der angegebenen Anschrift nicht zu ermitteln"},
        {&s.AdrMerk, 11, adrMerk, "Annahme verweigert"},
        {&s.AdrMerk, 12, adrMerk, "Empfänger soll verstorben sein"},
        {&s.AdrMerk, 13, adrMerk, "Nicht abgeholt"},
        {&s.AdrMerk, 14, adrMerk,
         "Empfänger/Firma unter der angegebenen Anschrift nicht zu ermitteln; qualifiziert durch Datenbank"},
        {&s.AdrMerk, 18, adrMerk, "Sonstige Unzustellbarkeit"},
        {&s.AdrMerk, 19, adrMerk, "Sendung wurde erfolgreich zugestellt. Rückgabe über Briefkasten."},
        {&s.AdrMerk, 20, adrMerk, "Empfänger verzogen"},
        {&s.AdrMerk, 21, adrMerk,
         "Empfänger verzogen; Einwilligung zur Weitergabe der neuen Anschrift liegt nicht vor"},
        {&s.AdrMerk, 22, adrMerk,
         "Empfänger verzogen; Einwilligung zur Weitergabe der neuen Anschrift liegt nicht vor, doppelt widersprochen"},
        {&s.AdrMerk, 25, adrMerk, "Empfänger verzogen; neue Anschrift nicht bestellt"},
        {&s.AdrMerk, 30, adrMerk, "Mängel im Namen (Namensfehler, -änderung)"},
        {&s.AdrMerk, 31, adrMerk, "Mängel in Adresse (PLZ, Ort, Straße, Hausnummer, Postfach)"},
        {&s.AdrMerk, 5, adrMerk, "<unbekannt>"},
        {&s.SdgS, 10, sdgS, "Sendung wird vernichtet"},
        {&s.SdgS, 20, sdgS, "Sendung wird nachgesendet"},
        {&s.SdgS, 30, sdgS, "Sendung wird zugestellt"},
        {&s.SdgS, 40, sdgS, "Sendung wird zurückgesendet"},
        {&s.SdgS, 50, sdgS, "<unbekannt>"},
    };
    // Members set by earlier cases keep their values; that does not matter, because each getter
    // reads only its own member.
    for (const auto& c : cases) {
        *c.member = c.code;
        EXPECT_EQ(c.text(m, s), c.expected) << c.code;
    }
}

// The same number is written to both product fields, because the two tables overlap without being
// equal. 1625 is known only as an address product, and 1707 only as a return product.
TEST(VLCodeTables, BillingProducts) {
    struct Case {
        const char* number;
        const char* adress;
        const char* retoure;
    } cases[] = {
        {"1411", "Rücksendung von Massbrief", "Rücksendung von Massbrief"},
        {"1412", "Unzustellbarkeitsinformation", "Unzustellbarkeitsinformation"},
        {"1413", "Anschriftenkorrektur", "Anschriftenkorrektur"},
        {"1414", "Unzustellbarkeitsinformation qualifiziert", "Unzustellbarkeitsinformation qualifiziert"},
        {"1415", "Verstorbeneninformation", "Verstorbeneninformation"},
        {"1416", "Umzugsadresse bzw. -information", "Umzugsadresse bzw. -information"},
        {"1417", "Einrichtung und Betrieb FTP-Zugang", "Einrichtung und Betrieb FTP-Zugang"},
        {"1591", "Unzustellbarkeitsinformation (Entgeltfrei)", "Unzustellbarkeitsinformation (Entgeltfrei)"},
        {"1592", "Verstorbeneninformation (Entgeltfrei)", "Verstorbeneninformation (Entgeltfrei)"},
        {"1593", "Anschriftenkorrektur (Entgeltfrei)", "Anschriftenkorrektur (Entgeltfrei)"},
        {"1625", "Presse-Pauschalpreis", "<unbekannt>"},
        {"1707", "<unbekannt>", "Rücksendung von Brief (Entgeltfrei)"},
        {"1411 ", "<unbekannt>", "<unbekannt>"},
        {"9999", "<unbekannt>", "<unbekannt>"},
        {"", "", ""},
    };
    // One billing record is reused. "1411 " with a trailing blank is unknown in both tables, which
    // shows that the lookup compares the text as it stands and does not trim it.
    TVLAbrechnung a;
    for (const auto& c : cases) {
        a.AbrProdNrAdress = c.number;
        a.AbrProdRetoure = c.number;
        EXPECT_EQ(a.GetAbrProdAdressText(), c.adress) << c.number;
        EXPECT_EQ(a.GetAbrProdRetoureText(), c.retoure) << c.number;
    }
}

}  // namespace
}  // namespace vk
