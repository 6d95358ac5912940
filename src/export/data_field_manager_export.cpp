/*
 * Runs one export from start to finish. Export checks the destination folder, stages the output
 * files and shows any error. WriteAll creates the filter for the chosen format, gives it one
 * column per field definition and drives it. WriteRecords feeds each record of the data manager to
 * the filter. The description text is then written, and the user may be offered the finished files
 * to open. While the filter writes, its callbacks reach HandleFieldError and HandleFieldTooLong.
 * These share CurrentRecordID, Fields and the two "ignore all" flags with the run, so the
 * questions name the current record and column.
 */
#include "export/data_field_manager_export.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/error_texts.h"
#include "common/format.h"
#include "common/message_box.h"
#include "common/regional.h"
#include "common/settings.h"
#include "common/shell.h"
#include "common/version_info.h"
#include "export/export_column_size.h"
#include "export/export_filter.h"
#include "export/export_formats.h"

namespace vk {

namespace fs = std::filesystem;
using namespace export_run_texts;

namespace {

// The error type for this file's own failures; the catch blocks in Export turn it into the export
// message.
VK_DECLARE_ERROR(EExportRunError, Exception);

constexpr const char* kProgramFile = "/proc/self/exe";
// OfferToOpen asks nothing at all when more files than this were written.
constexpr std::size_t kMaxFilesToOffer = 5;
// The separator line of the description text, under the title and under the column heading.
const std::string kRule(79, '-');

// The general export message. An error's text is a box text already (a bar in a file name it
// names is marked as one), so it goes into the message as it is.
void ShowExportError(const std::exception& error) {
    ShowMessageBox(Format(kExportError, UserErrorText(error)), DialogType::Error);
}

// Also true for an empty string, because find_first_not_of then returns npos; "" and "   " both
// mean no description file.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Creates the destination's folder chain; false when it is missing and cannot be made.
bool EnsureFolder(const std::string& destination) {
    // A bare file name has an empty parent path, so there is nothing to create.
    const fs::path folder = fs::path(destination).parent_path();
    if (folder.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    // True only if creation reported no error and the folder now exists.
    return !ec && fs::is_directory(folder, ec);
}

// `path` is where the bytes go, `target` the file the user knows.
void WriteTextFile(const std::string& path, const std::string& target, const std::string& utf8) {
    // The text is built as UTF-8 and written in Windows-1252, whatever character set the export
    // itself used.
    const std::string bytes = ToCodePage(utf8, CodePage::Windows1252);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Each step is skipped once the stream has failed, so a failed open, write or close all end in
    // the one error below, which names `target` and not the staging path.
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) throw EExportRunError(Format(kDescriptionWriteFailed, target));
}

std::string ColumnLine(bool variableWidth, const std::string& number, const std::string& name, const std::string& width,
                       const std::string& type, const std::string& content) {
    // Variable-width formats leave out the width column. The heading row and the data rows share
    // this layout, so their columns line up.
    if (variableWidth) return Format("%-3s %-50s %-16s %-20s", number, name, type, content);
    return Format("%-3s %-50s %-6s %-16s %-20s", number, name, width, type, content);
}

}  // namespace

std::string DescriptionProductName() {
    std::error_code ec;
    // On Linux this symlink names the running program. If reading it fails, `ec` is set and the
    // empty path gives an empty name.
    const std::string programName = fs::read_symlink(kProgramFile, ec).filename().string();
    std::string name = programName;
    std::string version;
    if (TCustomSettings* settings = Settings()) {
        name = settings->ReadString("System", "ProductName", programName);
        version = settings->ReadString("System", "ProductVersion", std::string());
    }
    // A version from the settings store wins; only an empty one falls back to the program file's
    // version text.
    if (version.empty()) version = ProgramVersionText(kProgramFile);
    return name + " " + version;
}

std::string DescriptionText(const TExportDescription& description, const TDataFieldDefs& fields) {
    std::vector<std::string> lines;
    lines.push_back(Format(kDescriptionTitle, description.ProductName));
    lines.push_back(kRule);
    lines.emplace_back();
    // One "Dateiname:" line per written file, with the label padded to 15 characters.
    for (const std::string& file : description.Files) lines.push_back(Format("%-15s %s", kDescriptionFileName, file));
    lines.push_back(Format("%-15s %s", kDescriptionFormat, description.FormatDescription));
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back(Format("%-35s %s", kDescriptionCount, FormatNumber(description.RecordCount)));
    lines.emplace_back();
    lines.emplace_back();
    lines.push_back(kDescriptionLayout);
    lines.emplace_back();
    lines.push_back(ColumnLine(description.VariableWidth, "Nr.", "Bezeichner", "Breite", "Typ", "Inhalt"));
    lines.push_back(kRule);
    for (int i = 0; i < fields.Count(); ++i) {
        const TDataFieldDef& def = *fields.Items(i);
        // Column numbers count from 1: field index 0 is listed as "1".
        lines.push_back(ColumnLine(description.VariableWidth, std::to_string(i + 1), def.DisplayName(),
                                   std::to_string(def.Size), def.TypeName(), def.Name));
    }
    std::string text;
    // Every line ends in CR LF, the last one included.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

bool TDataFieldManagerExport::Export(const std::string& destination, const std::string& descriptionFile,
                                     bool offerToOpen, const std::string& formatOptions, const TDataFieldDefs& fields,
                                     std::int32_t exportFormat) {
    // Kept after the call; WriteRecords and FieldCaption read the fields through this pointer.
    Fields = &fields;
    // Cleared first so that Cancelled reports only on this run.
    cancelled_ = false;
    if (!EnsureFolder(destination)) {
        ShowMessageBoxFmt(kFolderNotCreated, {fs::path(destination).parent_path().string()}, DialogType::Error);
        return false;
    }
    // Every file of the export is written beside its target and replaces it only when the whole
    // export succeeded; failed or cancelled, the previous files stay as they were.
    TOutputFileSet outputs;
    std::vector<std::string> writtenFiles;
    bool completed = false;
    try {
        const ScopedOutputFiles staging(outputs);
        const TExportFormat* format = FindExportFormat(exportFormat);
        if (!format) throw EExportRunError(kUnknownFormat);
        // "Yes to all" answers from an earlier run do not carry over.
        IgnoreAllFieldErrors = false;
        IgnoreAllTruncations = false;
        // Without a data manager the progress total is 0, and WriteRecords writes no record.
        const int total = DataFields ? DataFields->RecordCount() : 0;
        TProgressInfo progress(std::string(), std::string(), total, kProgressTitle, ProgressClock);
        progress.SetConfirmCancel(true);
        try {
            cancelled_ = !WriteAll(destination, descriptionFile, formatOptions, *format, progress, writtenFiles);
            // Committed only after WriteAll finished uncancelled. The callback lets pending UI
            // messages be processed during the commit.
            if (!cancelled_) outputs.CommitAll([] { UserInteraction().ProcessMessages(); });
            // Stays false when the commit throws, so a failed commit shows its error and returns
            // false.
            completed = !cancelled_;
        } catch (const EAbort&) {
            // The user declined a value question: stop without a message.
            cancelled_ = true;
        } catch (const std::exception& e) {
            ShowExportError(e);
        }
    } catch (const std::exception& e) {
        // Errors raised before the record loop's try block, such as an unknown format, are shown
        // here.
        ShowExportError(e);
    }
    // writtenFiles is filled by WriteAll only when it was not cancelled.
    if (completed && offerToOpen) OfferToOpen(destination, writtenFiles);
    return completed;
}

bool TDataFieldManagerExport::WriteAll(const std::string& destination, const std::string& descriptionFile,
                                       const std::string& formatOptions, const TExportFormat& format,
                                       TProgressInfo& progress, std::vector<std::string>& writtenFiles) {
    bool cancelled = false;
    {
        // The filter lives only in this block, so it is destroyed before the written files are
        // listed and the description is written.
        std::unique_ptr<TExportFilter> filter = format.Create(destination);
        filter->SetOptions(formatOptions);
        filter->OnFieldError = [this](int fieldIndex, const std::string& message) {
            return HandleFieldError(fieldIndex, message);
        };
        filter->OnFieldTooLong = [this](const std::string& value, int fieldIndex, int maxLength, int actualLength) {
            return HandleFieldTooLong(value, fieldIndex, maxLength, actualLength);
        };
        // The column list is rebuilt from the field definitions on each run.
        filter->FieldDefs().Clear();
        for (int i = 0; i < Fields->Count(); ++i) {
            TDataFieldDef& def = *Fields->Items(i);
            std::int32_t size = 0;
            std::int32_t decimals = 0;
            FitExportColumn(*filter, def, size, decimals);  // the widths the settings dialog shows
            filter->FieldDefs().AddField(def.DisplayName(), def.DataType, size, decimals);
            // Column i carries its TDataFieldDef in the order of Fields, so a filter column index
            // is also the index FieldCaption looks up.
            filter->SetFieldObject(i, &def);
        }
        progress.SetText(Format(kProgressText, filter->FileName()));
        filter->Open();
        // A cancel still reaches Close before WriteAll returns false.
        cancelled = !WriteRecords(*filter, progress);
        filter->Close();
    }
    if (cancelled) return false;
    // The export's files: the destination and what its writer added (the ".INF" file).
    writtenFiles = StagedTargets();
    if (!IsBlank(descriptionFile)) {
        TExportDescription description;
        description.ProductName = DescriptionProductName();
        description.Files = writtenFiles;
        description.FormatDescription = format.Description;
        description.VariableWidth = format.VariableWidth;
        description.RecordCount = DataFields ? DataFields->RecordCount() : 0;
        // The bytes go to the staging path for the description file; a failure message names the
        // description file itself.
        WriteTextFile(OutputPathFor(descriptionFile), descriptionFile, DescriptionText(description, *Fields));
    }
    return true;
}

// The record loop; false when the user cancelled.
bool TDataFieldManagerExport::WriteRecords(TExportFilter& filter, TProgressInfo& progress) {
    // Without a data manager there is nothing to write, which counts as finished.
    if (!DataFields) return true;
    TDataFieldManager& data = *DataFields;
    // The column definitions are looked up once, not per record.
    std::vector<TDataFieldDef*> columns(static_cast<std::size_t>(Fields->Count()));
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = Fields->Items(static_cast<int>(i));
    data.First();
    while (!data.IsEOF()) {
        filter.Append();
        std::exception_ptr valueError;
        try {
            // Set before the values are read, so a field question names this record.
            CurrentRecordID = data.GetRecordIndex();
            for (std::size_t i = 0; i < columns.size(); ++i) {
                // The value is written straight into the filter's record buffer: no copy, no
                // new string per value.
                const TDataFieldDef& def = *columns[i];
                filter.FillFieldValue(static_cast<int>(i), columns[i],
                                      [&](std::string& text) { data.GetValue(def, text); });
            }
        } catch (...) {
            valueError = std::current_exception();
        }
        // The row is written also after a failed value; the error ends the export afterwards.
        filter.Post();
        if (valueError) std::rethrow_exception(valueError);
        data.Next();
        // Step returns false when the user confirms a cancel; the record just posted stays
        // written.
        if (!progress.Step(1)) return false;
    }
    return true;
}

void TDataFieldManagerExport::OfferToOpen(const std::string& destination, const std::vector<std::string>& files) {
    if (files.size() > kMaxFilesToOffer) return;
    // A remembered No (the programs' start sets it) asks nothing: the desktop is not even asked
    // for the file type's application, which costs a process.
    if (RememberedAnswer(DialogNumber) == mrNo) return;
    // A file type without an application is never offered (and needs no question).
    if (!IsRegisteredFileType(fs::path(destination).extension().string())) return;
    for (const std::string& file : files) {
        // Each file is asked about separately under DialogNumber; any answer other than Yes skips
        // it.
        if (AskRememberedFmt(DialogNumber, kOpenQuestion, {file}, DialogType::Confirmation, mbYes | mbNo) != mrYes)
            continue;
        try {
            // A file that cannot be opened shows its error, and the next file is still offered.
            OpenDocument(file);
        } catch (const std::exception& e) {
            ShowMessageBox(UserErrorText(e), DialogType::Error);
        }
    }
}

std::string TDataFieldManagerExport::FieldCaption(int fieldIndex) const {
    // Without fields or with an index out of range, the caption is empty.
    if (!Fields || fieldIndex < 0 || fieldIndex >= Fields->Count()) return {};
    return Fields->Items(fieldIndex)->DisplayName();
}

bool TDataFieldManagerExport::HandleFieldError(int fieldIndex, const std::string& message) {
    // After "Yes to all", no more questions come in this run; Export resets the flag.
    if (IgnoreAllFieldErrors) return true;
    const int answer = ShowMessageBoxFmt(kFieldError, {CurrentRecordID, FieldCaption(fieldIndex), message},
                                         DialogType::Warning, mbYes | mbNo | mbYesToAll);
    if (answer == mrYesToAll) IgnoreAllFieldErrors = true;
    // Yes and Yes to all both go on; any other answer returns false.
    return answer == mrYes || answer == mrYesToAll;
}

bool TDataFieldManagerExport::HandleFieldTooLong(const std::string& value, int fieldIndex, int maximumLength,
                                                 int actualLength) {
    if (IgnoreAllTruncations) return true;
    const int answer = ShowMessageBoxFmt(
        kFieldTooLong, {value, FieldCaption(fieldIndex), CurrentRecordID, actualLength, maximumLength},
        DialogType::Warning, mbYes | mbNo | mbYesToAll);
    if (answer == mrYesToAll) IgnoreAllTruncations = true;
    return answer == mrYes || answer == mrYesToAll;
}

}  // namespace vk
