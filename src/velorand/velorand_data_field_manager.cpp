/*
 * Turns a fixed catalogue of Velorand record items into data field definitions, values and
 * descriptions. Initialize stores the owner and, when the owner implements IVelorandFieldSource, a
 * source pointer; it then registers the groups, every catalogue row and a filler field.
 * GetFieldValue finds the row by item number. It either runs the row's reader on the source's
 * current record or computes the value itself for the running number, the source file name and the
 * franking date. Initialize must run before GetFieldValue, because only Initialize sets source_;
 * GetDefaultFields and GetFieldDescription read the same catalogue.
 */
#include "velorand/velorand_data_field_manager.h"

#include <array>
#include <charconv>
#include <iterator>
#include <string>

#include "fields/field_option_editors.h"
#include "velorand/vl_datensatz.h"

namespace vk {

namespace {

// Writes the value into the caller's string, whose buffer is reused from record to record.
using ValueReader = void (*)(const TVLDatensatz&, std::string& value);

// Items whose value needs more than the record.
enum : std::int32_t { kItemFrkDat = 108, kItemQuelle = 158, kItemLfdNr = 159 };

// One catalogue row: item number, field name, caption, group, data type, size and decimals (all
// passed unchanged to RegisterField), a value reader and the description text. A nullptr reader is
// allowed only for an item that GetFieldValue handles before it calls entry->value; items 108, 158
// and 159 are the three such rows.
struct CatalogueEntry {
    std::int32_t item;
    const char* name;
    const char* caption;
    std::int32_t group;
    std::uint8_t type;
    std::int32_t size;
    std::int32_t decimals;
    ValueReader value;  // nullptr: computed by the manager
    const char* description;
};

// The decimal digits of `number` (as std::to_string writes them) without a new string.
void AssignNumber(std::string& value, std::int32_t number) {
    // Twelve bytes hold the longest int32, "-2147483648" (11 characters), so to_chars cannot run
    // out of room here. For example, 42 gives "42", and assign copies just the written range
    // without allocating a temporary string.
    char digits[12];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    value.assign(digits, result.ptr);
}

// Both macros build captureless lambdas, which convert to the ValueReader function pointer; r
// names the record parameter inside expr. VK_INT formats a number, so rows such as ProdID (106)
// and SdgNr (115) are typed dtAlphanumeric yet are filled with decimal digits.
#define VK_TEXT(expr) [](const TVLDatensatz& r, std::string& value) { value = expr; }
#define VK_INT(expr) [](const TVLDatensatz& r, std::string& value) { AssignNumber(value, expr); }

// The catalogue in the order of Defs.
const std::array<CatalogueEntry, 66> kCatalogue = {{
    {158, "Quelle", "Dateiname", vgAllgemein, dtAlphanumeric, 100, -1, nullptr,
     "Enthält den Dateinamen der von der Tarvenia gelieferten Adressdatei."},
    {159, "LfdNr", "Lfd. Nr.", vgAllgemein, dtInteger, 0, 0, nullptr,
     "Enthält eine über alle Datensätze fortlaufende Nummer."},
    {101, "UebgID", "Übergabe-ID", vgKopfdaten, dtAlphanumeric, 20, -1, VK_TEXT(r.Header.UebgID),
     "Enthält die Datensatz-Referenz (Übergabe-ID). Dabei handelt es sich um eine eindeutige, "
     "fortlaufend hochgezählte Nummer (je Datei)."},
    {102, "Fehlercodes", "Fehlercodes", vgKopfdaten, dtAlphanumeric, 20, -1, VK_TEXT(r.Header.Fehlercodes),
     "Enthält die Fehlernummern getrennt durch Komma gemäß Tabelle Fehlercodes. Es können ggf. "
     "mehrere Fehlercodes pro Datensatz vorkommen."},
    {302, "FehlercodeTxt", "Fehlercode (Text)", vgKopfdaten, dtAlphanumeric, 50, -1,
     VK_TEXT(r.Header.GetFehlercodeText()),
     "Enthält bei einem Fehler den Fehler als Klartext, bei mehreren Fehlern im Datensatz wird "
     "ein entsprechender Hinweis ausgegeben."},
    {103, "VelRndID", "Velorand-ID", vgDatamatrixcode, dtInteger, 0, 0, VK_INT(r.Matrixcode.VelRndID),
     "Enthält die numerisch eindeutige Velorand-ID."},
    {104, "ProdVar", "Produktvariante", vgDatamatrixcode, dtInteger, 0, 0, VK_INT(r.Matrixcode.ProdVar),
     "Enthält die Nummer der Velorand-Produktvariante."},
    {304, "ProdVarTxt", "Produktvariante (Text)", vgDatamatrixcode, dtAlphanumeric, 50, 0,
     VK_TEXT(r.Matrixcode.GetProdVarText()), "Enthält die Velorand-Produktvariante als Klartext."},
    {105, "VersProd", "Versionsnummer PPL", vgDatamatrixcode, dtInteger, 0, 0, VK_INT(r.Matrixcode.VersProd),
     "Enthält die Versionsnummer der Produkt- und Preisliste."},
    {106, "ProdID", "Produktschlüssel", vgDatamatrixcode, dtAlphanumeric, 5, 0, VK_INT(r.Matrixcode.ProdID),
     "Enthält den Produktschlüssel der Tarvenia."},
    {107, "FrkArt", "Kennziffer Frankierart", vgDatamatrixcode, dtInteger, 0, 0, VK_INT(r.Matrixcode.FrkArt),
     "Enthält die Kennziffer der Frankierart."},
    {307, "FrkArtTxt", "Frankierart (Text)", vgDatamatrixcode, dtAlphanumeric, 50, 0,
     VK_TEXT(r.Matrixcode.GetFrkArtText()), "Enthält die Frankierart als Klartext."},
    {108, "FrkDat", "Frankierdatum aus Matrixcode", vgDatamatrixcode, dtDate, 0, -1, nullptr,
     "Enthält das Frankierdatum aus dem Matrixcode."},
    {109, "EinlAbrNr", "Abrechnung (DV)", vgDatamatrixcode, dtAlphanumeric, 5, -1, VK_TEXT(r.Matrixcode.EinlAbrNr),
     "Enthält die Nummer der zugehörigen Abrechnung bei DV-Freimachung."},
    {110, "SerienNr", "Seriennummer", vgDatamatrixcode, dtAlphanumeric, 10, -1, VK_TEXT(r.Matrixcode.SerienNr),
     "Enthält die Seriennummer der Frankiereinrichtung (z.B.: 3D04000005)."},
    {111, "AuftrNr", "Auftragsnummer", vgDatamatrixcode, dtAlphanumeric, 14, -1, VK_TEXT(r.Matrixcode.AuftrNr),
     "Enthält die Auftragsnummer (z.B.: 56789432101274)."},
    {112, "ZKZ", "Zeitungskennziffer", vgDatamatrixcode, dtAlphanumeric, 6, -1, VK_TEXT(r.Matrixcode.ZKZ),
     "Enthält bei Pressesendungen die Zeitungskennziffer (ZKZ)."},
    {113, "HeftNr", "Heft-Nr.", vgDatamatrixcode, dtAlphanumeric, 5, -1, VK_TEXT(r.Matrixcode.HeftNr),
     "Enthält bei Pressesendungen die Heft-Nummer."},
    {114, "AboNr", "Abonnement-Nr.", vgDatamatrixcode, dtAlphanumeric, 24, -1, VK_TEXT(r.Matrixcode.AboNr),
     "Enthält bei Pressesendungen die Abonnement-Nummer."},
    {115, "SdgNr", "Sendungsnr.", vgDatamatrixcode, dtAlphanumeric, 8, -1, VK_INT(r.Matrixcode.SdgNr),
     "Enthält die Sendungsnummer."},
    {116, "Teiln", "Teilname", vgDatamatrixcode, dtAlphanumeric, 3, -1, VK_TEXT(r.Matrixcode.Teiln),
     "Enthält die Teilname an DV-Freimachung aus dem Matrixcode."},
    {117, "KdInfoDMC", "Info DMC", vgDatamatrixcode, dtAlphanumeric, 50, -1, VK_TEXT(r.Matrixcode.KdInfoDMC),
     "Enthält kundenindividuelle Informationen aus dem Matrixcode (empfohlen wird die "
     "Kundennummer des Empfängerkunden)."},
    {118, "SdgS", "Sendungsschicksal", vgAdressmerkmal, dtInteger, 0, 0, VK_INT(r.Schicksaal.SdgS),
     "Enthält die Nummer des Sendungsschicksals."},
    {318, "SdgSTxt", "Sendungsschicksal (Text)", vgAdressmerkmal, dtAlphanumeric, 50, 0,
     VK_TEXT(r.Schicksaal.GetSdgSText()), "Enthält das Sendungsschicksal als Klartext."},
    {119, "AdrMerk", "Adressmerkmal", vgAdressmerkmal, dtInteger, 0, 0, VK_INT(r.Schicksaal.AdrMerk),
     "Enthält die Nummer des Adressmerkmals."},
    {319, "AdrMerkTxt", "Adressmerkmal (Text)", vgAdressmerkmal, dtAlphanumeric, 50, 0,
     VK_TEXT(r.Schicksaal.GetAdrMerkText()), "Enthält das Adressmerkmal als Klartext."},
    {120, "AbrProdNrAdress", "Nummer des Abrechnungsproduktes der Adressinformation", vgAbrechnung, dtAlphanumeric, 9,
     -1, VK_TEXT(r.Abrechnung.AbrProdNrAdress), "Enthält die Nummer des Abrechnungsproduktes der Adressinformation."},
    {320, "AbrProdNrAdressTxt", "Abrechnungsprodukt der Adressinformation", vgAbrechnung, dtAlphanumeric, 50, -1,
     VK_TEXT(r.Abrechnung.GetAbrProdAdressText()),
     "Enthält das Abrechnungsprodukt der Adressinformation als Klartext."},
    {121, "AbrProdRetoure", "Nummer des Abrechnungsproduktes der Retoure", vgAbrechnung, dtAlphanumeric, 9, -1,
     VK_TEXT(r.Abrechnung.AbrProdRetoure), "Enthält die Nummer des Abrechnungsproduktes der Retoure."},
    {321, "AbrProdRetoureTxt", "Abrechnungsproduktes der Retoure", vgAbrechnung, dtAlphanumeric, 50, -1,
     VK_TEXT(r.Abrechnung.GetAbrProdRetoureText()), "Enthält das Abrechnungsprodukt der Retoure als Klartext."},
    {122, "AbrKontrakt", "Abrechnungsnummer Velorand", vgAbrechnung, dtAlphanumeric, 14, -1,
     VK_TEXT(r.Abrechnung.AbrKontrakt),
     "Enthält die Abrechnungsnummer, unter der das Velorand-Produkt abgerechnet wurde."},
    {123, "Kd_Na1", "Vorname", vgOriginalanschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.Original.Na1),
     "Enthält den Vornamen oder die erste Zeile des Firmennamens auf der Originalsendung."},
    {124, "Kd_Na2", "Nachname", vgOriginalanschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.Original.Na2),
     "Enthält den Nachnamen oder die zweite Zeile des Firmennamens auf der Originalsendung."},
    {125, "Kd_Na3", "Adresszusatz 1", vgOriginalanschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.Original.Na3),
     "Enthält den Adresszusatz oder die dritte Zeile des Firmennamens auf der Originalsendung."},
    {126, "Kd_Na4", "Adresszusatz 2", vgOriginalanschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.Original.Na4),
     "Enthält einen weiteren Adresszusatz oder die vierte Zeile des Firmennamens auf der "
     "Originalsendung."},
    {127, "Kd_Str", "Straße", vgOriginalanschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.Original.Str),
     "Enthält die Straße aus der Anschrift der Originalsendung."},
    {128, "Kd_HNr", "Hausnummer", vgOriginalanschrift, dtAlphanumeric, 20, -1, VK_TEXT(r.Original.HNr),
     "Enthält die Hausnummer aus der Anschrift der Originalsendung."},
    {129, "Kd_PLZ", "PLZ", vgOriginalanschrift, dtAlphanumeric, 5, -1, VK_TEXT(r.Original.PLZ),
     "Enthält die PLZ aus der Anschrift der Originalsendung."},
    {130, "Kd_Ort", "Ort", vgOriginalanschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.Original.Ort),
     "Enthält den Ort aus der Anschrift der Originalsendung."},
    {131, "Kd_Postf", "Postfach", vgOriginalanschrift, dtAlphanumeric, 12, -1, VK_TEXT(r.Original.Postf),
     "Enthält das Postfach aus der Anschrift der Originalsendung."},
    {132, "Kd_Info", "Kundeninfo", vgOriginalanschrift, dtAlphanumeric, 35, -1, VK_TEXT(r.Original.Info),
     "Enthält kundenindividuelle Informationen aus dem Anschriftenbereich von "
     "Markolit-Sendungen. (Häufig die Kundennummer des Empfängerkunden)"},
    {133, "E_Na1", "Vorname", vgErgebnis, dtAlphanumeric, 50, -1, VK_TEXT(r.Ergebnis.Na1),
     "Enthält den Vornamen oder die erste Zeile des Firmennamens des Ergebnisdatensatzes."},
    {134, "E_Na2", "Nachname", vgErgebnis, dtAlphanumeric, 50, -1, VK_TEXT(r.Ergebnis.Na2),
     "Enthält den Nachnamen oder die zweite Zeile des Firmennamens des Ergebnisdatensatzes."},
    {135, "E_Na3", "Namenszusatz 1", vgErgebnis, dtAlphanumeric, 50, -1, VK_TEXT(r.Ergebnis.Na3),
     "Enthält den Adresszusatz oder die dritte Zeile des Firmennamens des Ergebnisdatensatzes."},
    {136, "E_Na4", "Namenszusatz 2", vgErgebnis, dtAlphanumeric, 50, -1, VK_TEXT(r.Ergebnis.Na4),
     "Enthält einen weiteren Adresszusatz oder die vierte Zeile des Firmennamens des "
     "Ergebnisdatensatzes."},
    {137, "E_Str", "Straße", vgErgebnis, dtAlphanumeric, 50, -1, VK_TEXT(r.Ergebnis.Str),
     "Enthält die Straße des Ergebnisdatensatzes."},
    {138, "E_HNr", "Hausnummer", vgErgebnis, dtAlphanumeric, 20, -1, VK_TEXT(r.Ergebnis.HNr),
     "Enthält die Hausnummer des Ergebnisdatensatzes."},
    {139, "E_PLZ", "PLZ", vgErgebnis, dtAlphanumeric, 5, -1, VK_TEXT(r.Ergebnis.PLZ),
     "Enthält die PLZ des Ergebnisdatensatzes."},
    {140, "E_Ort", "Ort", vgErgebnis, dtAlphanumeric, 50, -1, VK_TEXT(r.Ergebnis.Ort),
     "Enthält den Ort des Ergebnisdatensatzes."},
    {141, "E_Postf", "Postfach", vgErgebnis, dtAlphanumeric, 12, -1, VK_TEXT(r.Ergebnis.Postf),
     "Enthält das Postfach des Ergebnisdatensatzes."},
    {142, "NSA_Na1", "Vorname", vgNeueAnschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.NeueAnschrift.Na1),
     "Enthält den Vornamen oder die erste Zeile des Firmennamens der neuen Anschrift."},
    {143, "NSA_Na2", "Nachname", vgNeueAnschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.NeueAnschrift.Na2),
     "Enthält den Nachnamen oder die zweite Zeile des Firmennamens der neuen Anschrift."},
    {144, "NSA_Na3", "Namenszusatz 1", vgNeueAnschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.NeueAnschrift.Na3),
     "Enthält den Adresszusatz oder die dritte Zeile des Firmennamens der neuen Anschrift."},
    {145, "NSA_Na4", "Namenszusatz 2", vgNeueAnschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.NeueAnschrift.Na4),
     "Enthält einen weiteren Adresszusatz oder die vierte Zeile des Firmennamens der neuen "
     "Anschrift."},
    {146, "NSA_Str", "Straße", vgNeueAnschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.NeueAnschrift.Str),
     "Enthält die Straße der neuen Anschrift."},
    {147, "NSA_HNr", "Hausnummer", vgNeueAnschrift, dtAlphanumeric, 20, -1, VK_TEXT(r.NeueAnschrift.HNr),
     "Enthält die Hausnummer der neuen Anschrift."},
    {148, "NSA_PLZ", "PLZ", vgNeueAnschrift, dtAlphanumeric, 12, -1, VK_TEXT(r.NeueAnschrift.PLZ),
     "Enthält die PLZ der neuen Anschrift."},
    {149, "NSA_Ort", "Ort", vgNeueAnschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.NeueAnschrift.Ort),
     "Enthält den Ort der neuen Anschrift."},
    {150, "NSA_Land", "Land", vgNeueAnschrift, dtAlphanumeric, 50, -1, VK_TEXT(r.NeueAnschrift.Land),
     "Enthält das Land der neuen Anschrift."},
    {151, "NSA_Postf", "Postfach", vgNeueAnschrift, dtAlphanumeric, 12, -1, VK_TEXT(r.NeueAnschrift.Postf),
     "Enthält das Postfach der neuen Anschrift."},
    {152, "NSA_PLZPostf", "PLZ (Postfach)", vgNeueAnschrift, dtAlphanumeric, 12, -1, VK_TEXT(r.NeueAnschrift.PLZPostf),
     "Enthält die PLZ zum Postfach der neuen Anschrift."},
    {153, "NSA_OrtPostf", "Ort (Postfach)", vgNeueAnschrift, dtAlphanumeric, 50, -1,
     VK_TEXT(r.NeueAnschrift.OrtPostfach), "Enthält den Ort zum Postfach der neuen Anschrift."},
    {154, "NSA_LandPostf", "Land (Postfach)", vgNeueAnschrift, dtAlphanumeric, 50, -1,
     VK_TEXT(r.NeueAnschrift.LandPostfach), "Enthält das Land zum Postfach der neuen Anschrift."},
    {155, "KdInfoDMC_Dezimal", "Kundeninfo Dezimal", vgErweitert, dtAlphanumeric, 19, -1,
     VK_TEXT(r.Erweiterungen.KdInfoDMC_Dezimal),
     "Enthält kundenindividuelle Informationen aus dem Matrixcode in dezimaler Darstellung."},
    {156, "KdInfoDMC_Ascii", "Kundeninfo ASCII", vgErweitert, dtAlphanumeric, 25, -1,
     VK_TEXT(r.Erweiterungen.KdInfoDMC_Ascii),
     "Enthält kundenindividuelle Informationen aus dem Matrixcode als ASCII."},
    {157, "Reserve", "Reserve", vgErweitert, dtAlphanumeric, 100, -1, VK_TEXT(r.Erweiterungen.Reserve),
     "Reserve. (Dieses Feld ist für spätere Ergänzungen reserviert und derzeit ohne Inhalt.)"},
}};

#undef VK_TEXT
#undef VK_INT

// Group id and caption; Initialize adds the groups in the order of kGroups.
struct GroupEntry {
    std::int32_t id;
    const char* caption;
};
// Nine groups, one for each vg constant used by the catalogue rows.
constexpr std::array<GroupEntry, 9> kGroups = {{
    {vgAllgemein, "Allgemein"},
    {vgKopfdaten, "Kopfdaten"},
    {vgDatamatrixcode, "Datamatrixcode"},
    {vgAdressmerkmal, "Adressmerkmal"},
    {vgAbrechnung, "Abrechnung"},
    {vgOriginalanschrift, "Originalanschrift"},
    {vgErgebnis, "Ergebnis"},
    {vgNeueAnschrift, "Neue Anschrift"},
    {vgErweitert, "Erweitert"},
}};

// Looked up once per value of every exported record: a table by item number, not a search.
constexpr std::int32_t kItemLimit = 512;

// Returns the catalogue row for an item number, or nullptr when there is none. The lookup table is
// built on the first call; as a function-local static it is initialised exactly once, even when
// called from several threads.
const CatalogueEntry* FindEntry(std::int32_t item) {
    static const auto byItem = [] {
        // Value-initialisation sets every slot to nullptr, so an item number without a row maps to
        // nullptr.
        std::array<const CatalogueEntry*, kItemLimit> table{};
        // With a duplicate item number, the !table check keeps the first row in catalogue order.
        for (const CatalogueEntry& entry : kCatalogue)
            if (entry.item >= 0 && entry.item < kItemLimit && !table[static_cast<std::size_t>(entry.item)])
                table[static_cast<std::size_t>(entry.item)] = &entry;
        return table;
    }();
    // Example: item 304 maps to the ProdVarTxt row, while item 200 has no row and yields nullptr.
    if (item >= 0 && item < kItemLimit) return byItem[static_cast<std::size_t>(item)];
    // Reached only for numbers outside 0..511. Every catalogue item lies between 101 and 321, so
    // this search currently ends at nullptr.
    for (const CatalogueEntry& entry : kCatalogue)
        if (entry.item == item) return &entry;
    return nullptr;
}

// The delivered fields are the items 101..156.
bool IsDeliveredField(std::int32_t item) { return item >= 101 && item <= 156; }

// Splits on '/' only: "in/a.txt" gives "a.txt", and a path without a slash is returned whole.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A definition of the catalogue entry; the franking date gets the date options editor.
std::unique_ptr<TDataFieldDef> Register(TfcCustomDataFieldManager& manager, const CatalogueEntry& entry) {
    // A default-constructed editor for every row except the franking date (108), which gets the
    // date options editor.
    TEditOptionsEvent editor;
    if (entry.item == kItemFrkDat) editor = EditDateOptions;
    // Returns a freshly registered definition each call, so Initialize and GetDefaultFields each
    // get their own objects for the same row.
    return manager.RegisterField(entry.group, entry.item, entry.name, entry.caption, entry.type, entry.size,
                                 entry.decimals, std::move(editor));
}

}  // namespace

// Keeps the owner and checks whether it can also supply records and source files.
void TVelorandDataFieldManager::Initialize(IDataFieldOwner* owner) {
    owner_ = owner;
    // dynamic_cast yields nullptr when the owner (or a null owner) does not implement
    // IVelorandFieldSource. GetFieldValue then leaves every value empty except the running number.
    source_ = dynamic_cast<IVelorandFieldSource*>(owner);
    // Groups are added first, then the 66 catalogue rows in catalogue order, so Defs keeps the
    // order of kCatalogue.
    for (const GroupEntry& group : kGroups) Defs->AddGroup(std::make_unique<TDataGroup>(group.id, group.caption));
    for (const CatalogueEntry& entry : kCatalogue) Defs->Add(Register(*this, entry));
    // Adds the filler field, edited with the constant options editor.
    RegisterFillerField(EditConstantOptions);
}

// Replaces the list's contents with the delivered items 101..156. That leaves out Quelle (158),
// LfdNr (159), Reserve (157) and the text rows 302..321.
void TVelorandDataFieldManager::GetDefaultFields(TDataFieldDefs& list) {
    list.Clear();
    for (const CatalogueEntry& entry : kCatalogue)
        if (IsDeliveredField(entry.item)) list.Add(Register(*this, entry));
    // Captions become the raw field names, e.g. item 101 shows "UebgID" instead of "Übergabe-ID".
    for (int i = 0; i < list.Count(); ++i) list.Items(i)->Caption = list.Items(i)->Name;
}

// Convenience form returning a new string; the reference overload lets an exporter reuse one
// buffer across records.
std::string TVelorandDataFieldManager::GetFieldValue(const TDataFieldDef& definition) {
    std::string value;
    GetFieldValue(definition, value);
    return value;
}

// Order matters. Items without a catalogue row go to the base manager first. The running number
// needs no source. Every later branch starts from a cleared value, so a missing source, a failed
// file query or an absent date leaves the value empty and not stale.
void TVelorandDataFieldManager::GetFieldValue(const TDataFieldDef& definition, std::string& value) {
    const CatalogueEntry* entry = FindEntry(definition.ItemID);
    if (!entry) {
        value = TfcCustomDataFieldManager::GetFieldValue(definition);
        return;
    }
    // Running number counted from one: record index 0 gives "1".
    if (entry->item == kItemLfdNr) return AssignNumber(value, GetRecordIndex() + 1);
    value.clear();
    if (!source_) return;
    // Source name. When an archive name is present, fileName is cut to its base name. Example:
    // archive "x.zip" with fileName "in/a.txt" gives "a.txt"; with no archive, the whole path
    // "in/a.txt" is kept.
    if (entry->item == kItemQuelle) {
        std::string fileName, archiveName;
        if (!source_->CurrentSourceFile(fileName, archiveName)) return;
        value = archiveName.empty() ? fileName : BaseName(fileName);
        return;
    }
    // Every remaining row reads from the source's current record, so the source decides which
    // record is being exported.
    const TVLDatensatz& record = source_->CurrentDatensatz();
    if (entry->item == kItemFrkDat) {
        // A franking date of zero or below counts as absent and gives an empty value.
        if (record.Matrixcode.FrkDat <= 0) return;
        // Options are set on each call because definitions of the same item can carry different
        // date options, and DateFormatter is shared by all of them.
        DateFormatter.SetOptions(definition.Options);
        value = DateFormatter.FormatDate(record.Matrixcode.FrkDat);
        return;
    }
    // Each catalogue row without a nullptr reader reaches this call. The reader overwrites value
    // with the text or the decimal digits of its record member.
    entry->value(record, value);
}

// Returns the catalogue's description text; items without a row get the base manager's
// description.
std::string TVelorandDataFieldManager::GetFieldDescription(std::int32_t groupID, std::int32_t itemID) const {
    if (const CatalogueEntry* entry = FindEntry(itemID)) return entry->description;
    return TfcCustomDataFieldManager::GetFieldDescription(groupID, itemID);
}

}  // namespace vk
