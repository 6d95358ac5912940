/*
 * German messages, captions and file filters of the conversion framework, as constants. Patterns
 * with %s or %d are filled by Format. Where a file name fills a %s, the converter first passes it
 * through KeepBars.
 */
#pragma once
// The conversion framework's own texts, in one place.
#include "common/work_feedback.h"

namespace vk::fc_texts {

// Source files and archives
inline constexpr const char* kNoSource = "Bitte geben Sie zunächst eine Quelldatei an.";
// %s is the file name.
inline constexpr const char* kOpenFailed = "Fehler beim Öffnen der Datei \"%s\".";
inline constexpr const char* kIndexOutOfRange = "Index (%d) außerhalb des zulässigen Bereichs.";
// The first %s is the file and the second, in parentheses on a new line, the reason.
inline constexpr const char* kReadFailed = "Fehler beim Lesen der Datei \"%s\".\n(%s)";
inline constexpr const char* kFileMissing = "Die Datei \"%s\" existiert nicht.";
// Shown instead of a file name when there is none.
inline constexpr const char* kNoFile = "(keine Datei)";
// Only entries at the archive's first level count as sources.
inline constexpr const char* kArchiveEmpty = "Das Archiv enthält in der ersten Ebene keine gültigen Quelldateien.";
inline constexpr const char* kArchiveOpenFailed = "Das Archiv \"%s\" konnte nicht geöffnet werden.";
// The entry name comes first, then the archive name.
inline constexpr const char* kArchiveEntryFailed = "Die Datei \"%s\" im Archiv \"%s\" konnte nicht entpackt werden.";
// %d is the size multiple; the limit needs both conditions, the multiple and 1 GB.
inline constexpr const char* kArchiveTooLarge =
    "Das Archiv \"%s\" ist zu groß zum Entpacken.|Es würde mehr als das %d-fache seiner eigenen "
    "Größe und mehr als 1 GB belegen.";
inline constexpr const char* kExtractTitle = "Archiv entpacken";
inline constexpr const char* kExtractText = "Dateien werden entpackt...";
inline constexpr const char* kTempFolderFailed =
    "Im temporären Verzeichnis \"%s\" konnte kein Ordner zum Entpacken angelegt werden.";

// Filters and sort order
inline constexpr const char* kFilterSummaryActive = "%s (%s von %s ausgewählt)";
inline constexpr const char* kFilterSummaryInactive = "%s (ungefiltert)";
// The pattern for a filter that is ticked while none of its values is chosen.
inline constexpr const char* kFilterNothingSelected =
    "Der Filter \"%s\" ist aktiv, es wurde aber kein Wert ausgewählt.";

// Run
inline constexpr const char* kUserAbort = kUserCancelText;  // every cancel ends with this text
inline constexpr const char* kRunTitle = "Exportieren";
inline constexpr const char* kRunFiltering = "Filter anwenden...";
inline constexpr const char* kRunSorting = "Ergebnis sortieren...";
inline constexpr const char* kStatisticsTitle = "Statistik berechnen";
inline constexpr const char* kStatisticsChecking = "Dateien prüfen...";
inline constexpr const char* kStatisticsCounting = "Datensätze zählen...";
inline constexpr const char* kStatisticsCollecting = "Werte sammeln...";
// Shown in place of statistics that were not computed.
inline constexpr const char* kStatisticsMissing = "<Statistik nicht berechnet>";
inline constexpr const char* kOverwriteFiles = "Dateien überschreiben";
inline constexpr const char* kRecordSingular = "Datensatz";
inline constexpr const char* kRecordPlural = "Datensätze";

// Converter
inline constexpr const char* kConfigMissing = "Die Konfigurationsdatei \"%s\" existiert nicht.";
// The text before the bar is the description, the pattern after it the files it matches;
// GetSourceFilter returns it.
inline constexpr const char* kAllFilesFilter = "Alle Dateien (*.*)|*.*";
// Angle brackets mark a placeholder where the destination name would stand.
inline constexpr const char* kNoDestinationChosen = "<kein Ziel ausgewählt>";
// Used when the destination exists, overwriting is off and no confirmation handler is set.
inline constexpr const char* kDestinationExists = "Die Datei \"%s\" existiert bereits.";
inline constexpr const char* kNoDestination = "Es ist keine Zieldatei angegeben.";
// Used when CheckFileName rejects the destination.
inline constexpr const char* kDestinationInvalid = "Das Ziel \"%s\" ist ungültig.";
// Used when the write probe of the destination fails.
inline constexpr const char* kDestinationNotCreated = "Die Zieldatei \"%s\" konnte nicht angelegt werden.";
inline constexpr const char* kDescriptionNotCreated = "Die Beschreibungsdatei \"%s\"|konnte nicht angelegt werden.";
// The content ProbeFile writes, followed by a line break, into its probe file.
inline constexpr const char* kAccessProbe = "access file.";
inline constexpr const char* kDestinationIsSource =
    "Die Zieldatei \"%s\" ist eine der Quelldateien.|Bitte wählen Sie eine andere Zieldatei.";
inline constexpr const char* kDestinationIsConfig =
    "Die Zieldatei \"%s\" ist die Konfigurationsdatei.|Bitte wählen Sie eine andere Zieldatei.";
// %d is the format's MaxRecords, not the number of results.
inline constexpr const char* kRecordLimit =
    "Mit diesem Export-Filter können lediglich Dateien bis %d Datensätze exportiert werden.|"
    "Bitte verwenden Sie einen anderen Filter.";
// Used when the export returns false or throws, but not when it was cancelled.
inline constexpr const char* kExportFailed = "Beim Exportieren der Daten ist ein Fehler aufgetreten.";
// Used for zero results while some filter is active.
inline constexpr const char* kNoDataFiltered = "Aufgrund der Filtereinstellungen enthält das Ergebnis keine Daten.";
// Used for zero results with no filter active.
inline constexpr const char* kNoData = "Es stehen keine Daten zum Export zur Verfügung.";

}  // namespace vk::fc_texts
