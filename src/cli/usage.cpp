#include "cli/commands.h"

namespace vk::cli {

std::string UsageText() {
    return "Aufruf:\n"
           "  velorand-cli --stat QUELLE...\n"
           "  velorand-cli --news [--redirect=ADRESSE]\n"
           "  velorand-cli --updates [--redirect=ADRESSE]\n"
           "  velorand-cli /CFG=DATEI /EXECUTE [--filter] [--save-cfg=DATEI]\n"
           "  velorand-cli --format=ID [--options=TEXT] [--description] [--no-overwrite]\n"
           "               --out=ZIEL [--save-cfg=DATEI] QUELLE...\n"
           "\n"
           "  --stat               Statistik und Filterwerte der Quelldateien ausgeben\n"
           "  --news               News des Herstellers abrufen und ausgeben\n"
           "  --updates            nötige Programm-Updates ermitteln und ausgeben\n"
           "  --redirect=ADRESSE   Adresse der Weiterleitungstabelle (http://, https:// oder file://)\n"
           "                       statt der Einstellung \"RedirectXML\"\n"
           "  /CFG=DATEI /EXECUTE  Konfigurationsdatei unbeaufsichtigt ausführen (auch --cfg=, --execute)\n"
           "  --filter             vorher die Statistik berechnen: Filter und Sortierung der Datei wirken\n"
           "  --format=ID          Exportformat: 1 Text (Trennzeichen), 2 Text (feste Breite), 3 CSV,\n"
           "                       4 dBase, 5 Excel 5.0, 6 Excel 97, 9 XML\n"
           "  --options=TEXT       Optionstext des Exportformats\n"
           "  --description        zusätzlich die Beschreibungsdatei \"...-descr.txt\" schreiben\n"
           "  --no-overwrite       eine vorhandene Zieldatei nicht ersetzen\n"
           "  --out=ZIEL           Zieldatei\n"
           "  --save-cfg=DATEI     die Einstellungen als Konfigurationsdatei speichern\n"
           "\n"
           "QUELLE: Velorand-Datei (.txt, .csv, .xml) oder ZIP-Archiv. Ohne Argumente wird die\n"
           "Programmversion ausgegeben.\n";
}

}  // namespace vk::cli
