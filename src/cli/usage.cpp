// The texts of --help, --version and --list-formats and the usage of a call without arguments.
#include <cstdio>
#include <string>

#include "cli/arguments.h"
#include "cli/cli_app.h"
#include "cli/commands.h"
#include "common/format.h"
#include "common/text_utils.h"
#include "common/version_info.h"
#include "export/export_filter.h"
#include "export/export_formats.h"
#include "velorand/vl_product.h"

namespace vk::cli {

namespace {

// The parts of a format's option text, in order (formats without options have none).
struct TOptionParts {
    // The ID is compared with each export format's FormatID in FormatsHelp. Parts is already
    // indented by six spaces and ends in a newline, so it is appended to the help as it stands.
    int FormatID;
    const char* Parts;
};

// The delimited and CSV formats both point to this text, so their option parts are described
// identically.
constexpr const char* kDelimitedParts =
    "      1 Version: 0\n"
    "      2 Feldnamen in der ersten Zeile: 1 ja, 0 nein\n"
    "      3 Feldtrenner (höchstens 2 Zeichen)\n"
    "      4 Einschlusszeichen (höchstens 2 Zeichen; leer: keine)\n"
    "      5 nur Textfelder einschließen: 1 ja, 0 nein\n"
    "      6 Satztrenner (höchstens 2 Zeichen)\n"
    "      7 Zeichensatz: 0 Windows, 1 DOS, 2 UTF-8\n";

// FormatsHelp searches this table once for each format. A format without an entry is listed as
// "keine Optionen" and gets no default line.
constexpr TOptionParts kOptionParts[] = {
    {kDelimitedFormatID, kDelimitedParts},
    {kFixedWidthFormatID,
     "      1 Version: 0\n"
     "      2 Satztrenner (höchstens 2 Zeichen; leer: keiner)\n"
     "      3 Zeichensatz: 0 Windows, 1 DOS, 2 UTF-8\n"
     "      4 Flattersatz (letztes Feld nicht aufgefüllt): 1 ja, 0 nein\n"
     "      5 Beschreibungsdatei (*.INF) schreiben: 1 ja, 0 nein\n"},
    {kCsvFormatID, kDelimitedParts},
    {kXmlFormatID,
     "      1 Version: 1\n"
     "      2 Name des Wurzelelements\n"
     "      3 Name des Datensatzelements\n"
     "      4 XML-Deklaration schreiben: 1 ja, 0 nein\n"
     "      5 Element mit Wert in einer Zeile: 1 ja, 0 in drei Zeilen\n"
     "      6 Einrückung in Leerzeichen\n"
     "      7 leere Felder weglassen: 1 ja, 0 nein\n"},
};

// Control characters as a shell's $'...' writes them, so that a default can be typed back.
std::string Visible(const std::string& text) {
    // Only CR, LF and tab are rewritten; every other byte, including a backslash, is copied
    // unchanged. For example, "0|1|;|\"|0|\r\n|2" becomes "0|1|;|\"|0|\\r\\n|2", which the shell
    // hint in HelpText shows inside $'...'.
    std::string shown;
    for (char c : text) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else
            shown += c;
    }
    return shown;
}

// Builds one block per format, in the order ExportFormats gives them. Each block is a header with
// the right-aligned ID, the description and the extension, then the format's option parts and its
// default options text.
std::string FormatsHelp() {
    std::string text =
        "Exportformate (--format=ID) und ihre Optionstexte (--options=TEXT, Teile durch \"|\" getrennt):\n";
    for (const TExportFormat& format : ExportFormats()) {
        text += Format("  %2d  %s (*.%s)\n", format.FormatID, format.Description, format.Extension);
        const TOptionParts* parts = nullptr;
        // There is no break, so if two entries share an ID the later one wins.
        for (const TOptionParts& p : kOptionParts)
            if (p.FormatID == format.FormatID) parts = &p;
        if (!parts) {
            text += "      keine Optionen\n";
            continue;
        }
        text += parts->Parts;
        // The default comes from a filter that the format creates with the argument "vorgabe". Its
        // GetOptions text is passed through Visible so that the control characters can be typed
        // back.
        text += "      Vorgabe: " + Visible(format.Create("vorgabe")->GetOptions()) + "\n";
    }
    return text;
}

}  // namespace

// Shown on its own for a call without arguments, and as the first part of HelpText.
std::string UsageText() {
    return "Aufruf:\n"
           "  velorand-cli --stat [--json] QUELLE...\n"
           "  velorand-cli --news [--redirect=ADRESSE]\n"
           "  velorand-cli --updates [--redirect=ADRESSE]\n"
           "  velorand-cli /CFG=DATEI /EXECUTE [--filter] [--out=ZIEL] [--save-cfg[=DATEI]] [QUELLE...]\n"
           "  velorand-cli --format=ID [--options=TEXT] [--description] [--no-overwrite]\n"
           "               --out=ZIEL [--save-cfg=DATEI] QUELLE...\n"
           "  velorand-cli --list-formats | --help | --version\n"
           "\n"
           "  --stat               Statistik und Filterwerte der Quelldateien ausgeben\n"
           "  --json               die Statistik als ein JSON-Objekt ausgeben\n"
           "  --news               News des Herstellers abrufen und ausgeben\n"
           "  --updates            nötige Programm-Updates ermitteln und ausgeben\n"
           "  --redirect=ADRESSE   Adresse der Weiterleitungstabelle (http://, https:// oder file://)\n"
           "                       statt der Einstellung \"RedirectXML\"\n"
           "  /CFG=DATEI /EXECUTE  Konfigurationsdatei unbeaufsichtigt ausführen (auch --cfg=, --execute);\n"
           "                       genannte Quellen und --out= gelten statt der Quellen und des Ziels der\n"
           "                       Datei, nur für diesen Lauf (die Datei bleibt unverändert)\n"
           "  --filter             vorher die Statistik berechnen: Filter und Sortierung der Datei wirken\n"
           "  --format=ID          Exportformat (siehe --help oder --list-formats)\n"
           "  --options=TEXT       Optionstext des Exportformats\n"
           "  --description        zusätzlich die Beschreibungsdatei \"...-descr.txt\" schreiben\n"
           "  --no-overwrite       eine vorhandene Zieldatei nicht ersetzen\n"
           "  --out=ZIEL           Zieldatei; \"-\" schreibt Text-, CSV- und XML-Exporte auf die\n"
           "                       Standardausgabe (ohne .INF- und Beschreibungsdatei)\n"
           "  --save-cfg=DATEI     die Einstellungen des Laufs als Konfigurationsdatei speichern; mit\n"
           "                       /EXECUTE ohne \"=DATEI\" in die ausgeführte Konfigurationsdatei\n"
           "  --list-formats       die Exportformate: ID, Name, Endung, höchste Satzzahl (TAB-getrennt)\n"
           "  --help, --version    diese Hilfe, die Programmversion\n"
           "\n"
           "Optionen mit Wert auch als \"--out ZIEL\"; \"--\" beendet die Optionen.\n"
           "QUELLE: Velorand-Datei (.txt, .csv, .xml) oder ZIP-Archiv.\n";
}

// The shell hint is appended directly after the last format's default line.
std::string HelpText() {
    return UsageText() + "\n" + FormatsHelp() +
           "      Steuerzeichen in der Shell als $'...' schreiben, z. B. --options=$'0|1|;|\"|0|\\r\\n|2'\n"
           "\n"
           "Exit-Status: 0 Erfolg, 1 Fehler beim Lauf (Meldung auf der Standardfehlerausgabe),\n"
           "             2 falscher Aufruf.\n";
}

// The version starts as the product's version. It is replaced by major.minor.release when a
// version record can be read from the running executable.
std::string VersionText() {
    std::string version = VelorandProduct().ProductVersion;
    if (const auto record = ReadVersionRecord("/proc/self/exe"))
        version = Format("%d.%d.%d", record->major, record->minor, record->release);
    return "velorand-cli " + version + "\n";
}

// Any argument other than --list-formats is rejected through UsageError. Otherwise one
// TAB-separated line per format goes to standard output.
int RunListFormats(const std::vector<TArgument>& arguments) {
    std::string error;
    if (!OnlyOptions(arguments, {kListFormatsOption}, error)) return UsageError(error);
    std::string text;
    for (const TExportFormat& format : ExportFormats()) {
        // A negative MaxRecords means no limit, so -1 prints "unbegrenzt" and 1000 prints "1000".
        const std::string limit = format.MaxRecords < 0 ? "unbegrenzt" : std::to_string(format.MaxRecords);
        // Several extensions joined by "|" are printed comma-separated, so "txt|csv" appears as
        // "txt,csv".
        text += Format("%d\t%s\t%s\t%s\n", format.FormatID, format.Description, FastReplace(format.Extension, "|", ","),
                       limit);
    }
    std::fputs(text.c_str(), stdout);
    // A failed write to standard output shows up at the flush and yields kExitFailed.
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace vk::cli
