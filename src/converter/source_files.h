#pragma once
// The list of source files of a conversion: single files and the files of ZIP archives, which
// are extracted into folders of our own. Records are never held in memory; every file keeps
// the byte positions of its records and is re-read whenever a record is needed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/exception.h"

namespace vk {

class TVarPool;

VK_DECLARE_ERROR(ESourceFileError, Exception);

// The place of one record in its file.
struct TfcRecPos {
    std::int64_t Offset = 0;  // bytes from the start of the file (64 bits: files above 2 GB stay exact)
    std::int32_t Length = 0;  // byte count
};

// The positions of all records of one file, in file order. A derived loader rebuilds them when
// it finds them `Invalid` and then clears the flag. Copies share the list until one of them
// changes it, so that a second reader of the same files costs no copy of its positions.
class TfcRecPositionen {
public:
    // Copies only: a moved-from list would have no list at all.
    TfcRecPositionen() = default;
    TfcRecPositionen(const TfcRecPositionen&) = default;
    TfcRecPositionen& operator=(const TfcRecPositionen&) = default;

    void Clear();  // empties the list and sets Invalid
    void Add(std::int64_t offset, std::int32_t length) { Own().push_back({offset, length}); }
    void Reserve(std::size_t count) { Own().reserve(count); }  // room for `count` positions
    void Delete(int index);  // out-of-range indexes do nothing
    int Count() const { return static_cast<int>(items_->size()); }
    const TfcRecPos& operator[](int index) const { return items_->at(static_cast<std::size_t>(index)); }

    bool Invalid = true;

private:
    std::vector<TfcRecPos>& Own();  // the list, copied first when shared

    std::shared_ptr<std::vector<TfcRecPos>> items_ = std::make_shared<std::vector<TfcRecPos>>();
};

// A regular file opened for reading (no other writer is expected while it is open).
class TfcReadStream {
public:
    // nullptr when the path cannot be opened or is no regular file.
    static std::unique_ptr<TfcReadStream> Open(const std::string& path);
    ~TfcReadStream();
    TfcReadStream(const TfcReadStream&) = delete;
    TfcReadStream& operator=(const TfcReadStream&) = delete;

    std::int64_t Size() const;  // current size, -1 on failure
    // Reads up to `count` bytes at `offset`; returns the number that arrived (fewer at the end).
    std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t count) const;
    std::string ReadAt(std::int64_t offset, std::size_t count) const;
    // The open descriptor, for readers that batch their reads; it stays owned by the stream.
    int Descriptor() const { return fd_; }
    // Tells this stream from every other one opened by the process, also from a later stream that
    // happens to reuse its memory or its descriptor.
    std::uint64_t Serial() const { return serial_; }

private:
    explicit TfcReadStream(int fd);
    int fd_;
    std::uint64_t serial_;
};

class TfcSourceFile {
public:
    explicit TfcSourceFile(std::string fileName = {}, bool valid = false, std::string archiveName = {});

    // All fields back to their initial values (stream closed, positions cleared).
    void Reset();
    bool IsOpen() const { return Stream != nullptr; }
    // Opens the file when closed; false when it cannot be opened.
    bool Open();
    void Close() { Stream.reset(); }
    // Closes an open stream first; the positions of the old file no longer apply.
    void SetFileName(const std::string& fileName);

    std::string Name() const;  // file name without folder
    std::string Folder() const;  // folder without trailing separator
    std::string Extension() const;  // with the dot (".txt"), empty without one

    std::string FileName;
    bool Valid = false;
    std::string ArchiveName;  // archive the file was extracted from; empty for single files
    std::string ExtractFolder;  // the extraction folder of that archive; empty for single files
    int FirstRecord = -1;
    int LastRecord = -1;  // FirstRecord - 1 for a file without records
    std::unique_ptr<TfcReadStream> Stream;
    TfcRecPositionen Positions;
};

class TfcSourceFiles {
public:
    // Fills `masks` with the file masks to extract from the archive. Without it archives are refused.
    using ArchiveMasksEvent = std::function<void(const std::string& archive, std::vector<std::string>& masks)>;

    TfcSourceFiles() = default;
    ~TfcSourceFiles();  // deletes every folder in TempDirs
    TfcSourceFiles(const TfcSourceFiles&) = delete;
    TfcSourceFiles& operator=(const TfcSourceFiles&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TfcSourceFile& Items(int index) { return *items_.at(static_cast<std::size_t>(index)); }
    const TfcSourceFile& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    TfcSourceFile& operator[](int index) { return Items(index); }

    // Appends a file, or the files of a ".zip" archive (extracted into a new folder below the
    // private temporary folder; an archive already in the list is not extracted again and the
    // index of its first entry is returned). Returns the index of the last entry added, -1 for an
    // archive without OnGetArchiveMasks. Raises ESourceFileError/EArchiveError when extraction fails;
    // the extraction folder is removed then.
    int Add(const std::string& path, bool valid);
    int IndexOf(const std::string& path) const;  // ignoring letter case
    int IndexOfArchive(const std::string& path) const;  // ignoring letter case
    int IndexOfRecord(int n) const;
    // Opens entry `index` for reading (false when it does not open). Entries opened this way stay
    // open for the next reads, at most kMostOpenForReading of them: the one read longest ago is
    // closed first, so that thousands of sources never hold thousands of handles.
    bool OpenForReading(int index);
    static constexpr std::size_t kMostOpenForReading = 32;
    // Removes entry i; an extracted file is closed and deleted.
    void DeleteFile(int index);
    // Removes every entry extracted together with entry i and deletes their extraction folder.
    void DeleteArchive(int index);
    // Closes every file, deletes the extraction folders, empties the list. Never raises.
    void ClearAll();
    void CloseAll();
    // Makes this list a reading twin of `other`: the same files, numbering and positions, but no
    // archives or folders of its own, so that clearing or destroying it never deletes a file.
    void CopyForReading(const TfcSourceFiles& other);
    // Exchanges entries and extraction folders with `other` (the archive masks stay).
    void Swap(TfcSourceFiles& other) noexcept;
    // Appends a copy of `file` (name, validity, archive, extraction folder, numbering and
    // positions) without extracting anything and without taking over its folder: the copy's
    // folder stays the business of the list that holds the original.
    int AddCopy(const TfcSourceFile& file);

    // Source list block of the configuration file.
    void SaveToPool(TVarPool& pool) const;
    void LoadFromPool(TVarPool& pool);

    std::vector<std::string> TempDirs;
    ArchiveMasksEvent OnGetArchiveMasks;

private:
    int AddArchive(const std::string& path);
    void RemoveFolder(const std::string& folder);

    std::vector<std::unique_ptr<TfcSourceFile>> items_;
    std::vector<TfcSourceFile*> openForReading_;  // read longest ago first
};

}  // namespace vk
