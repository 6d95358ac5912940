/*
 * Implements the editor over the live list. The constructor moves the opening entries into kept_
 * and refills the live list with copies that share their extraction folders, which are gathered in
 * keptFolders_. Each removal first clears a kept folder from the entries it removes, so the live
 * list only ever deletes folders of archives added while editing. Commit or Cancel ends the
 * session once, and the destructor cancels a session still open.
 */
#include "converter/source_list_edit.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "common/error_texts.h"
#include "common/file_utils.h"
#include "common/message_box.h"
#include "common/text_utils.h"

namespace vk {

namespace fs = std::filesystem;
using namespace source_list_texts;

namespace {

// Empty stays empty, so a file without a folder gets no lone "/"; "/data" becomes "/data/".
std::string WithSlash(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

bool AskYesNo(const char* format, const std::string& argument) {
    return ShowMessageBoxFmt(format, {argument}, DialogType::Confirmation, mbYes | mbNo) == mrYes;
}

}  // namespace

TfcSourceListEdit::TfcSourceListEdit(TfcSourceFiles& list, CheckEvent check, bool allowDuplicates)
    : list_(list), check_(std::move(check)), allowDuplicates_(allowDuplicates) {
    // Afterwards kept_ owns the opening entries and folders, and the live list is empty with no
    // folders but keeps its archive masks.
    list_.Swap(kept_);
    keptFolders_ = kept_.TempDirs;
    for (int i = 0; i < kept_.Count(); ++i) {
        const TfcSourceFile& file = kept_.Items(i);
        list_.AddCopy(file);
        // Entry folders are gathered as well as TempDirs, each once; an empty folder marks a
        // single file and is skipped.
        if (!file.ExtractFolder.empty() && !IsKept(file.ExtractFolder)) keptFolders_.push_back(file.ExtractFolder);
    }
}

TfcSourceListEdit::~TfcSourceListEdit() {
    try {
        if (!finished_) Cancel();
    } catch (...) {
        // Restoring is best effort while unwinding.
    }
}

bool TfcSourceListEdit::IsKept(const std::string& folder) const {
    // An empty folder never counts, so single files never share anything with the kept entries.
    return !folder.empty() && std::find(keptFolders_.begin(), keptFolders_.end(), folder) != keptFolders_.end();
}

// Entries that share the kept files give up their folder, so that removing them deletes nothing.
void TfcSourceListEdit::ForgetKeptFolders(TfcSourceFiles& files) const {
    for (int i = 0; i < files.Count(); ++i) {
        if (IsKept(files.Items(i).ExtractFolder)) files.Items(i).ExtractFolder.clear();
    }
    std::erase_if(files.TempDirs, [this](const std::string& folder) { return IsKept(folder); });
}

std::vector<TSourceListRow> TfcSourceListEdit::Rows() const {
    std::vector<TSourceListRow> rows;
    for (int i = 0; i < list_.Count(); ++i) {
        const TfcSourceFile& file = list_.Items(i);
        TSourceListRow row;
        row.Name = file.Name();
        row.Path = file.FileName;
        row.Index = i;
        row.Red = !file.Valid;
        if (file.ArchiveName.empty()) {
            row.Folder = WithSlash(file.Folder());
            rows.push_back(std::move(row));
            continue;
        }
        row.RowKind = TSourceListRow::ArchiveFile;
        // Archive heads are matched by path ignoring case, so one archive gets one head even when
        // other files lie between its entries: [a.txt, z.zip:x, b.txt, z.zip:y] gives a.txt, z.zip
        // (x, y), b.txt.
        auto archive = std::find_if(rows.begin(), rows.end(), [&](const TSourceListRow& r) {
            return r.RowKind == TSourceListRow::Archive && SameText(r.Path, file.ArchiveName);
        });
        if (archive == rows.end()) {
            TSourceListRow head;
            head.RowKind = TSourceListRow::Archive;
            const fs::path archivePath(file.ArchiveName);
            head.Name = archivePath.filename().string();
            head.Folder = WithSlash(archivePath.parent_path().string());
            head.Path = file.ArchiveName;
            // The archive's first entry, whose ExtractFolder RemoveRow reads to decide what it may
            // delete.
            head.Index = i;
            rows.push_back(std::move(head));
            archive = rows.end() - 1;
        }
        archive->Children.push_back(std::move(row));
    }
    return rows;
}

void TfcSourceListEdit::Recheck() {
    if (!check_) return;
    for (int i = 0; i < list_.Count(); ++i) {
        TfcSourceFile& file = list_.Items(i);
        std::string message;
        file.Valid = check_(file.FileName, message);
        if (!file.Valid && !message.empty()) ShowMessageBox(message, DialogType::Error);
    }
}

int TfcSourceListEdit::AddFiles(const std::vector<std::string>& paths) {
    for (const std::string& chosen : paths) {
        const std::string path = AbsolutePath(chosen);
        bool valid = true;
        if (check_) {
            std::string message;
            valid = check_(path, message);
            if (!valid && !message.empty()) ShowMessageBox(message, DialogType::Error);
        }
        if (valid && !allowDuplicates_ && list_.IndexOf(path) >= 0) {
            ShowMessageBoxFmt(kAlreadyInList, {path}, DialogType::Information);
            valid = false;
        }
        if (!valid) continue;
        // Set before Add, so a failed extraction still counts as a change.
        changed_ = true;
        try {
            list_.Add(path, true);
        } catch (const std::exception& e) {
            ShowMessageBox(UserErrorText(e), DialogType::Error);
        }
    }
    // The last entry of the whole list, which may be older than this call when nothing was added;
    // -1 only for an empty list.
    return list_.Count() - 1;
}

bool TfcSourceListEdit::RemoveRow(const TSourceListRow& row) {
    if (row.Index < 0 || row.Index >= list_.Count()) return false;
    TfcSourceFile& file = list_.Items(row.Index);
    if (row.RowKind == TSourceListRow::Archive) {
        if (!AskYesNo(kRemoveArchive, row.Name)) return false;
        // Copied, because the deletions below remove the entry `file` refers to.
        const std::string folder = file.ExtractFolder;
        if (IsKept(folder)) {
            // Backwards, so each deletion shifts only entries already visited; the folder is
            // cleared first so DeleteFile leaves the shared files for Cancel.
            for (int i = list_.Count() - 1; i >= 0; --i) {
                if (list_.Items(i).ExtractFolder != folder) continue;
                list_.Items(i).ExtractFolder.clear();
                list_.DeleteFile(i);
            }
        } else {
            list_.DeleteArchive(row.Index);
        }
    } else {
        if (!AskYesNo(kRemoveFile, row.Name)) return false;
        if (IsKept(file.ExtractFolder)) file.ExtractFolder.clear();
        list_.DeleteFile(row.Index);
    }
    changed_ = true;
    return true;
}

bool TfcSourceListEdit::RemoveRowByKey(const TSourceListRow& row) {
    // The key asks twice: here with the full path, then in RemoveRow with the name.
    if (!AskYesNo(kRemoveByKey, row.Path)) return false;
    return RemoveRow(row);
}

bool TfcSourceListEdit::RemoveAll() {
    if (ShowMessageBox(kRemoveAll, DialogType::Confirmation, mbYes | mbNo) != mrYes) return false;
    changed_ = true;
    // Before ClearAll, so it deletes only folders of archives added while editing.
    ForgetKeptFolders(list_);
    list_.ClearAll();
    return true;
}

void TfcSourceListEdit::Commit() {
    if (finished_) return;
    // Set first, so a raise below never lets the destructor cancel a half-done commit.
    finished_ = true;
    kept_.CloseAll();
    std::error_code ec;
    for (int i = 0; i < kept_.Count(); ++i) {
        const TfcSourceFile& file = kept_.Items(i);
        // An extracted kept file whose path is no longer listed (ignoring case) is deleted; single
        // files never are, and a failed removal is ignored through `ec`.
        if (!file.ExtractFolder.empty() && list_.IndexOf(file.FileName) < 0) fs::remove(file.FileName, ec);
    }
    for (const std::string& folder : keptFolders_) {
        bool used = false;
        for (int i = 0; i < list_.Count() && !used; ++i) used = list_.Items(i).ExtractFolder == folder;
        if (used) {
            // A folder still used by a listed entry passes to the live list, which deletes it when
            // it is cleared or destroyed.
            list_.TempDirs.push_back(folder);
        } else {
            try {
                DeleteFolder(folder, false);
            } catch (...) {
                // A folder that cannot be removed now is left; nothing refers to it any more.
            }
        }
    }
    // Everything kept now belongs to the edited list.
    for (int i = 0; i < kept_.Count(); ++i) kept_.Items(i).ExtractFolder.clear();
    kept_.TempDirs.clear();
    kept_.ClearAll();
}

void TfcSourceListEdit::Cancel() {
    if (finished_) return;
    finished_ = true;
    // The live copies give up the kept folders first, so clearing the edited entries below cannot
    // delete an opening file.
    ForgetKeptFolders(list_);
    list_.Swap(kept_);
    kept_.ClearAll();  // what was added, with its extraction folders
}

}  // namespace vk
