/*
 * Implements the base loader's frame over Files. Each pass over the files opens one source at a
 * time and closes it again, and failures are reported through the operation result instead of
 * raised wherever they can be caught. CountRecords gives each file its range of global numbers,
 * and SelectRecord maps a global number back to a file and a local index for ReadRecord.
 */
#include "converter/source_loader.h"

#include <filesystem>
#include <system_error>

#include "common/error_texts.h"
#include "common/format.h"
#include "common/message_box.h"
#include "converter/converter_texts.h"

namespace vk {

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload: a path that cannot be inspected counts as missing instead of
    // raising.
    return std::filesystem::exists(path, ec);
}

}  // namespace

TfcSourceLoader::TfcSourceLoader() = default;

bool TfcSourceLoader::CheckFile(TfcSourceFile& file, std::string& message) {
    if (FileExists(file.FileName)) return true;
    message = Format(fc_texts::kFileMissing, KeepBars(file.FileName));
    return false;
}

int TfcSourceLoader::GetRecordCount(TfcSourceFile&) { return 0; }

void TfcSourceLoader::ReadRecord(TfcSourceFile&, int) {}

int TfcSourceLoader::CountRecords() {
    OpenFiles();
    if (!Succeeded()) return 0;
    int total = 0;
    try {
        // One file open at a time, however many sources there are.
        for (int i = 0; i < Files.Count() && Succeeded(); ++i) {
            TfcSourceFile& file = Files[i];
            // Example: files of 3, 0 and 2 records get 0..2, 3..2 and 3..4, total 5; an empty file
            // ends one below its start.
            file.FirstRecord = total;
            if (OpenOne(file)) total += GetRecordCount(file);
            file.LastRecord = total - 1;
            file.Close();
        }
    } catch (...) {
        Files.CloseAll();
        throw;
    }
    Files.CloseAll();
    return Succeeded() ? total : 0;
}

bool TfcSourceLoader::OpenOne(TfcSourceFile& file) {
    if (file.Open()) return true;
    SetFailed(Format(fc_texts::kOpenFailed, KeepBars(file.FileName)));
    return false;
}

void TfcSourceLoader::OpenFiles() {
    SetSucceeded();
    if (Files.Count() == 0) {
        SetFailed(fc_texts::kNoSource);
        return;
    }
    try {
        // Each file is tried and closed again: the files are read one after the other, and
        // thousands of sources must not hold thousands of handles.
        for (int i = 0; i < Files.Count() && OpenOne(Files[i]); ++i) Files[i].Close();
    } catch (const std::exception& e) {
        SetFailed(e);
    }
}

void TfcSourceLoader::CloseFiles() {
    try {
        Files.CloseAll();
    } catch (const std::exception& e) {
        SetFailed(e);
    }
}

void TfcSourceLoader::SelectRecord(int n) {
    CurrentFile = Files.IndexOfRecord(n);
    if (CurrentFile < 0) {
        SetFailed(Format(fc_texts::kIndexOutOfRange, n));
        return;
    }
    TfcSourceFile& file = Files[CurrentFile];
    // The file stays open among the list's recently read files instead of being closed after the
    // read.
    if (!Files.OpenForReading(CurrentFile)) {
        SetFailed(Format(fc_texts::kOpenFailed, KeepBars(file.FileName)));
        return;
    }
    // Local index: with FirstRecord 3, global record 4 is record 1 of the file.
    ReadRecord(file, n - file.FirstRecord);
    if (!ErrorText.empty()) SetFailed(Format(fc_texts::kReadFailed, KeepBars(file.FileName), ErrorText));
}

void TfcSourceLoader::CheckFiles() {
    OpenFiles();
    if (!Succeeded()) return;
    try {
        for (int i = 0; i < Files.Count() && OpenOne(Files[i]); ++i) {
            std::string message;
            const bool ok = CheckFile(Files[i], message);
            Files[i].Close();
            if (!ok) {
                SetFailed(message);
                break;
            }
        }
    } catch (const std::exception& e) {
        SetFailed(e);
    }
    CloseFiles();
}

bool TfcSourceLoader::CheckFileName(const std::string& path, std::string& message) {
    message.clear();
    if (path.empty()) {
        message = fc_texts::kNoFile;
        return false;
    }
    if (!FileExists(path)) {
        message = Format(fc_texts::kFileMissing, KeepBars(path));
        return false;
    }
    TfcSourceFile file(path);
    // A file that does not open returns false with an empty message; its stream closes when `file`
    // goes out of scope.
    if (!file.Open()) return false;
    return CheckFile(file, message);
}

}  // namespace vk
