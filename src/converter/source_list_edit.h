#pragma once
// The source list editor's rules without its window: the converter's list is edited in place,
// and "Abbrechen" brings back exactly the list of the opening (the same entries, validity,
// numbering and extracted files), never a list rebuilt from names.
//
// While the editor is open the opening entries are kept aside untouched; the live list holds
// copies of them that share their extracted files. Removing such a copy deletes nothing; new
// archives are extracted into folders of their own. "OK" deletes what is no longer listed;
// cancelling deletes what was added and puts the kept entries back.
#include <functional>
#include <string>
#include <vector>

#include "converter/source_files.h"

namespace vk {

namespace source_list_texts {
inline constexpr const char* kAlreadyInList = "Die Datei \"%s\" ist bereits in der Liste enthalten.";
inline constexpr const char* kRemoveArchive =
    "Möchten Sie das Archiv \"%s\" mit allen Dateien aus der Liste entfernen?";
inline constexpr const char* kRemoveFile = "Möchten Sie die Datei \"%s\" wirklich aus der Liste entfernen?";
// The key "-" asks this first (the wording is the program's own).
inline constexpr const char* kRemoveByKey = "Möchten Sie die Datei \"%s\" wirklichen aus der Liste entfernen?";
inline constexpr const char* kRemoveAll = "Möchten Sie wirklich alle Dateien aus der Liste entfernen ?";
}  // namespace source_list_texts

// One row of the editor's tree.
struct TSourceListRow {
    enum Kind { File, Archive, ArchiveFile };
    Kind RowKind = File;
    std::string Name;  // column "Dateiname"
    std::string Folder;  // column "Pfad": folder with trailing "/", empty for a file of an archive
    std::string Path;  // full path of the file or archive
    int Index = -1;  // list index of the entry; for an archive its first entry
    bool Red = false;  // failed the check and has no child rows
    std::vector<TSourceListRow> Children;
};

class TfcSourceListEdit {
public:
    // Checks a file: false with an optional message when it is not usable.
    using CheckEvent = std::function<bool(const std::string& path, std::string& message)>;

    // Starts editing `list` (which must outlive the editor). `check` may be empty.
    TfcSourceListEdit(TfcSourceFiles& list, CheckEvent check, bool allowDuplicates = false);
    // Cancels unless Commit was called.
    ~TfcSourceListEdit();
    TfcSourceListEdit(const TfcSourceListEdit&) = delete;
    TfcSourceListEdit& operator=(const TfcSourceListEdit&) = delete;

    // The tree: archives as one row with their files as children, in list order.
    std::vector<TSourceListRow> Rows() const;
    // Checks every entry again (its Valid becomes the result); an invalid entry's message is shown.
    void Recheck();
    // The chosen files of the open dialog: each checked (message shown), a file already in the
    // list refused with a notice, the others added. Returns the index of the last entry (-1: none).
    int AddFiles(const std::vector<std::string>& paths);
    // Asks and removes the row (an archive with all its files). True when removed.
    bool RemoveRow(const TSourceListRow& row);
    // The key "-": asks with the full path first, then as RemoveRow.
    bool RemoveRowByKey(const TSourceListRow& row);
    // Asks and empties the list.
    bool RemoveAll();

    bool Changed() const { return changed_; }
    bool Finished() const { return finished_; }
    // "OK": the edited list stays; files and folders no longer listed are deleted.
    void Commit();
    // Any other close: the opening list comes back exactly; what was added is deleted.
    void Cancel();

private:
    bool IsKept(const std::string& folder) const;
    void ForgetKeptFolders(TfcSourceFiles& files) const;

    TfcSourceFiles& list_;
    CheckEvent check_;
    bool allowDuplicates_;
    TfcSourceFiles kept_;  // the opening entries, untouched
    std::vector<std::string> keptFolders_;  // their extraction folders
    bool changed_ = false;
    bool finished_ = false;
};

}  // namespace vk
