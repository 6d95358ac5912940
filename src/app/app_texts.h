/*
 * Holds the German texts of the windows as inline constexpr pointers to string literals, grouped
 * by the window that shows them. As inline variables, each constant has one definition shared by
 * every file that includes the header. Actions come as a caption followed, where one exists, by a
 * constant of the same name ending in Hint. A few integer constants sit among the texts.
 */
#pragma once
// The German texts of the windows, in one place.
namespace vk::app_texts {

// Main window: row captions
inline constexpr const char* kRowSource = "Quelle:";
// Each row caption ends in a colon.
inline constexpr const char* kRowStatistics = "Statistik:";
inline constexpr const char* kRowFormat = "Format:";
inline constexpr const char* kRowDestination = "Ziel:";
inline constexpr const char* kRowFilter = "Filter:";

// Main window: actions (caption, hint)
inline constexpr const char* kQuit = "Beenden";
// Captions and hints pair by name, such as kSingle with kSingleHint; kQuit, kBatch, kExport and
// kExportButton have no hint here.
inline constexpr const char* kSingle = "Einzeldatei";
inline constexpr const char* kSingleHint = "Kalmeno-Quelldatei auswählen";
inline constexpr const char* kBatch = "Batch";
inline constexpr const char* kSelectDestination = "Ziel auswählen";
inline constexpr const char* kSelectDestinationHint = "Zieldatei festlegen";
inline constexpr const char* kExport = "Export starten";
// Holds a shorter text than kExport.
inline constexpr const char* kExportButton = "Export";
inline constexpr const char* kConfig = "Einstellungen";
inline constexpr const char* kConfigHint = "Export-Format einstellen";
inline constexpr const char* kInfo = "Info";
inline constexpr const char* kInfoHint = "Programminformationen anzeigen";
// Same caption as kConfig; only the two hints tell the actions apart.
inline constexpr const char* kSetFilter = "Einstellungen";
inline constexpr const char* kSetFilterHint = "Filter einstellen";
inline constexpr const char* kLoadCfg = "Laden";
inline constexpr const char* kLoadCfgHint = "Einstellungen laden";
inline constexpr const char* kSaveCfg = "Speichern";
inline constexpr const char* kSaveCfgHint = "Einstellungen speichern";
inline constexpr const char* kSetOptions = "Optionen";
inline constexpr const char* kSetOptionsHint = "Optionen einstellen";
inline constexpr const char* kStatistik = "Aktualisieren";
inline constexpr const char* kStatistikHint = "Statistik aktualisieren";
inline constexpr const char* kHelp = "Hilfe";
inline constexpr const char* kHelpHint = "Hilfe anzeigen";
// A caption and a wildcard pattern, joined by a vertical bar.
inline constexpr const char* kAllFiles = "Alle Dateien (*.*)|*.*";
inline constexpr const char* kCompanyHint = "Internetseite des Velorand-Dienstes öffnen";
// The same address as kInfoUrlService, kept as a separate constant.
inline constexpr const char* kServiceUrl = "https://www.tarvenia.example/velorand";

// Source list editor
inline constexpr const char* kEditorAdd = "Hinzufügen";
inline constexpr const char* kEditorAddHint = "Datei zur Liste hinzufügen";
inline constexpr const char* kEditorRemove = "Entfernen";
inline constexpr const char* kEditorRemoveHint = "Entfernt die ausgewählte Datei aus der Liste";
inline constexpr const char* kEditorRemoveAll = "Alle entfernen";
inline constexpr const char* kEditorRemoveAllHint = "Entfernt alle Dateien aus der Liste";
inline constexpr const char* kEditorColumnName = "Dateiname";
inline constexpr const char* kEditorColumnPath = "Pfad";
inline constexpr const char* kEditorDefaultCaption = "Dateien auswählen";

// Dialog buttons
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "Abbrechen";

// Options dialog
inline constexpr const char* kOptionsCaption = "Optionen";
inline constexpr const char* kOptionsGeneral = "Allgemein";
inline constexpr const char* kOptionsInternet = "Internet";
inline constexpr const char* kOptionsExportBox = "Export-Datei";
inline constexpr const char* kOptionsOpenFile = "Exportdatei nach dem Erzeugen öffnen";
inline constexpr const char* kOptionsOverride = "Exportdatei ohne Nachfrage überschreiben";
inline constexpr const char* kOptionsDialogsBox = "Dialoge";
// The escaped quotes put literal double quotes around the quoted word in the text.
inline constexpr const char* kOptionsResetDialogs = "\"Nichtanzeigen\" von Meldungen aufheben";
// Integer constants, not texts; the four values are distinct.
inline constexpr int kHelpOptionsGeneral = 300000;
inline constexpr int kHelpOptionsInternet = 300010;
inline constexpr int kHelpSourceEditor = 100011;
inline constexpr int kHelpNews = 300020;

// Info dialog
inline constexpr const char* kInfoCaption = "Info";
// Both prefixes end in a colon and a space, so a name can be appended directly.
inline constexpr const char* kPublisher = "Herausgeber: ";
inline constexpr const char* kProducer = "Hersteller: ";
inline constexpr const char* kProducerName = "Velorand-Konverter-Projekt";
// The compiler joins adjacent literals into one string; the space ending each piece keeps words
// apart at the joins.
inline constexpr const char* kLiability =
    "Die Angaben in den exportierten Dateien werden ohne Gewähr aus den Lieferdateien übernommen. "
    "Für Schäden, die aus der Nutzung des Programms entstehen, wird im Rahmen der gesetzlichen "
    "Bestimmungen gehaftet.";
// Six numbered sections. Each heading ends in one line break and each section in two, so headings
// stand on their own lines with a blank line between sections.
inline constexpr const char* kTermsOfUse =
    "1 Geltungsbereich\n"
    "Diese Bedingungen gelten für die Nutzung des Velorand-Konverters zur Umwandlung der "
    "Lieferdateien des Velorand-Dienstes der Tarvenia AG.\n\n"
    "2 Gegenstand der Nutzung\n"
    "Das Programm liest Velorand-Lieferdateien, berechnet ihre Statistik und exportiert die "
    "ausgewählten Datensätze in die angebotenen Dateiformate. Die Lieferdateien selbst werden "
    "nicht verändert.\n\n"
    "3 Nutzungsbedingungen\n"
    "Das Programm darf von Kunden des Velorand-Dienstes für die Verarbeitung ihrer eigenen "
    "Lieferdateien genutzt werden. Die exportierten Daten unterliegen den Bestimmungen des "
    "Datenschutzes; für ihren sicheren Umgang ist der Nutzer verantwortlich.\n\n"
    "4 Vergütung\n"
    "Die Nutzung des Programms ist für Kunden des Velorand-Dienstes unentgeltlich. Die Vergütung "
    "des Dienstes selbst richtet sich nach den jeweils gültigen Preisen der Tarvenia AG.\n\n"
    "5 Haftung\n"
    "Für die Richtigkeit der gelieferten Daten und für Schäden aus der Nutzung des Programms wird "
    "nur im Rahmen der gesetzlichen Bestimmungen gehaftet.\n\n"
    "6 Sonstige Regelungen\n"
    "Allein verbindlich sind die Allgemeinen Geschäftsbedingungen der Tarvenia AG in der jeweils "
    "aktuellen Fassung. Sollte eine Bestimmung unwirksam sein, bleiben die übrigen wirksam.";
// Same text as kServiceUrl; kInfoUrlProducer extends it by one path segment.
inline constexpr const char* kInfoUrlService = "https://www.tarvenia.example/velorand";
inline constexpr const char* kInfoUrlProducer = "https://www.tarvenia.example/velorand/konverter";

// Progress and wait windows
inline constexpr const char* kProgressCaption = "Titel";
inline constexpr const char* kWaitCaption = "Bitte warten";

// Help window
inline constexpr const char* kHelpWindowCaption = "Velorand-Konverter – Hilfe";
// The printf-style %s takes the page name, so formatting needs exactly one string argument.
inline constexpr const char* kHelpMissing = "Die Hilfeseite \"%s\" ist nicht vorhanden.";
inline constexpr const char* kHelpBack = "Zurück";
// The key combinations appear only in the hint text; nothing in this header binds them.
inline constexpr const char* kHelpBackHint = "Zur vorher angezeigten Seite (Alt+Links)";
inline constexpr const char* kHelpForward = "Vorwärts";
inline constexpr const char* kHelpForwardHint = "Zur nächsten Seite (Alt+Rechts)";
inline constexpr const char* kHelpContents = "Inhalt";
inline constexpr const char* kHelpContentsHint = "Inhaltsverzeichnis der Hilfe";
inline constexpr const char* kHelpIndexTab = "Index";
// In Qt label and button texts, an ampersand marks the next letter as its Alt shortcut, here S, A,
// b and u.
inline constexpr const char* kHelpIndexLabel = "&Stichwort:";
inline constexpr const char* kHelpShow = "&Anzeigen";
inline constexpr const char* kHelpSearchTab = "Suchen";
inline constexpr const char* kHelpSearchLabel = "Such&begriff:";
inline constexpr const char* kHelpSearchButton = "S&uchen";
// Singular and plural, joined by a vertical bar.
inline constexpr const char* kHelpFoundPages = "Seite gefunden|Seiten gefunden";
// Shown when no page contains every search term.
inline constexpr const char* kHelpNothingFound = "Keine Seite enthält alle Suchbegriffe.";

}  // namespace vk::app_texts
