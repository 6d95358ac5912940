#pragma once
// The export run: walks the records a data field manager presents, asks it for the text of every
// export column and feeds the rows to the export filter of the chosen format; then writes the
// optional description file ("...-descr.txt") and offers to open the created file.
//
// Export never lets an error escape: errors are shown through the message boxes (the user's
// "No" in one of the two value questions stops silently) and turn into the result false.
#include <cstdint>
#include <string>
#include <vector>

#include "common/progress_info.h"
#include "export/export_run.h"
#include "fields/data_field_defs.h"
#include "fields/data_field_manager.h"

namespace vk {

struct TExportFormat;

class TExportFilter;

namespace export_run_texts {
inline constexpr const char* kFolderNotCreated = "Das Verzeichnis \"%s\" kann nicht angelegt werden.";
inline constexpr const char* kUnknownFormat =
    "Das Export-Dateiformat kann nicht bestimmt werden. Stellen Sie sicher, das der Dateiname eine "
    "gültige Endung besitzt.";
inline constexpr const char* kProgressTitle = "Exportieren...";
inline constexpr const char* kProgressText = "nach Datei \"%s\"";
inline constexpr const char* kExportError = "Beim Exportieren der Daten ist folgender Fehler aufgetreten:|\"%s\".";
inline constexpr const char* kOpenQuestion = "Möchten Sie die erzeugte Datei \"%s\" jetzt öffnen?";
inline constexpr const char* kFieldError =
    "Beim Exportieren des Datensatzes mit der ID %d ist beim Feld \"%s\" folgender Fehler aufgetreten:|"
    "\"%s\"|Möchten Sie den Fehler ignorieren und fortfahren?";
inline constexpr const char* kFieldTooLong =
    "Der Inhalt \"%s\" des Feldes \"%s\" vom Datensatz mit der ID %d ist mit %d Zeichen zu groß - erlaubt "
    "sind maximal %d Zeichen.|Möchten Sie das Feld entsprechend kürzen und fortfahren?";
inline constexpr const char* kDescriptionTitle = "Beschreibung der %s Export-Definition";
inline constexpr const char* kDescriptionFileName = "Dateiname:";
inline constexpr const char* kDescriptionFormat = "Dateiformat:";
inline constexpr const char* kDescriptionCount = "Anzahl exportierter Adressen:";
inline constexpr const char* kDescriptionLayout = "Feldaufbau:";
inline constexpr const char* kDescriptionWriteFailed = "Die Beschreibungsdatei \"%s\" konnte nicht geschrieben werden.";
}  // namespace export_run_texts

// What the description file tells about one export.
struct TExportDescription {
    std::string ProductName;  // with the version: "Velorand-Konverter 1.1.0"
    std::vector<std::string> Files;
    std::string FormatDescription;
    bool VariableWidth = false;
    std::int64_t RecordCount = 0;
};

// The description file's text (UTF-8, CR LF line ends) for the export columns `fields`.
std::string DescriptionText(const TExportDescription& description, const TDataFieldDefs& fields);
// Product name and version for the description: "System"/"ProductName" and "ProductVersion" of
// the settings store; without them the program file's name and its version text.
std::string DescriptionProductName();

class TDataFieldManagerExport : public IExportRun {
public:
    // `owner`: the window that owns the progress window; none in the converter.
    explicit TDataFieldManagerExport(TWindowRef owner = {}) : Owner(owner) {}

    void SetDataFields(TDataFieldManager* manager) { DataFields = manager; }
    void SetExportFields(TDataFieldManager* manager) { ExportFields = manager; }
    void SetDialogNumber(int number) { DialogNumber = number; }

    bool Export(const std::string& destination, const std::string& descriptionFile, bool offerToOpen,
                const std::string& formatOptions, const TDataFieldDefs& fields, std::int32_t exportFormat) override;
    bool Cancelled() const override { return cancelled_; }

    // The receivers of the filter's OnFieldError and OnFieldTooLong: true = go on.
    bool HandleFieldError(int fieldIndex, const std::string& message);
    bool HandleFieldTooLong(const std::string& value, int fieldIndex, int maximumLength, int actualLength);

    TWindowRef Owner;
    TDataFieldManager* DataFields = nullptr;
    const TDataFieldDefs* Fields = nullptr;  // during and after Export: its field list
    int DialogNumber = -1;
    TDataFieldManager* ExportFields = nullptr;
    int CurrentRecordID = -1;
    bool IgnoreAllFieldErrors = false;
    bool IgnoreAllTruncations = false;
    // The clock of the progress object (tests replace it).
    TickSource ProgressClock;

private:
    bool cancelled_ = false;
    // Steps 2 to 11 of the run; true when not cancelled.
    bool WriteAll(const std::string& destination, const std::string& descriptionFile, const std::string& formatOptions,
                  const TExportFormat& format, TProgressInfo& progress, std::vector<std::string>& writtenFiles);
    bool WriteRecords(TExportFilter& filter, TProgressInfo& progress);
    void OfferToOpen(const std::string& destination, const std::vector<std::string>& files);
    std::string FieldCaption(int fieldIndex) const;
};

}  // namespace vk
