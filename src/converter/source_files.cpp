/*
 * Manages the source files a conversion reads: plain files, and the files unpacked from ZIP
 * archives into extraction folders that the list creates and removes. TfcReadStream gives
 * positional reads over a read-only descriptor. TfcSourceFile pairs a name with a lazily opened
 * stream and its record positions. TfcSourceFiles owns the entries, limits how many stay open
 * through OpenForReading, and saves or loads the names as nested pool blocks. Extraction folders
 * are kept in TempDirs until removed, and the destructor deletes any still listed there.
 */
#include "converter/source_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/file_utils.h"
#include "common/format.h"
#include "common/text_utils.h"
#include "converter/converter_texts.h"
#include "converter/extract_folders.h"
#include "converter/zip_extract.h"
#include "storage/var_pool.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kListBlockVersion = 1;
constexpr std::int32_t kFileBlockVersion = 2;

// Only the extension decides; the file's content is not checked.
bool IsZip(const std::string& path) { return SameText(fs::path(path).extension().string(), ".zip"); }

// Every file below the folder, depth first, in name order (folders are no sources).
std::vector<std::string> ListExtractedFiles(const std::string& folder) {
    std::vector<std::string> listed;
    ListFiles(folder, listed, false);
    std::vector<std::string> files;
    for (std::string& path : listed) {
        std::error_code ec;
        // symlink_status does not follow links, so an extracted link is never taken as a source;
        // on an error the status is not a regular file and the entry is skipped.
        if (fs::is_regular_file(fs::symlink_status(path, ec))) files.push_back(std::move(path));
    }
    return files;
}

}  // namespace

// ---- TfcRecPositionen

void TfcRecPositionen::Clear() {
    // A fresh vector replaces the shared one instead of emptying it, so other holders of the old
    // vector keep their positions.
    items_ = std::make_shared<std::vector<TfcRecPos>>();
    Invalid = true;
}

void TfcRecPositionen::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    std::vector<TfcRecPos>& items = Own();
    items.erase(items.begin() + index);
}

std::vector<TfcRecPos>& TfcRecPositionen::Own() {
    // Copy on write: copies share one vector, so a change first takes a private copy while another
    // holder exists.
    if (items_.use_count() > 1) items_ = std::make_shared<std::vector<TfcRecPos>>(*items_);
    return *items_;
}

// ---- TfcReadStream

std::unique_ptr<TfcReadStream> TfcReadStream::Open(const std::string& path) {
    // Only regular files are accepted, so a folder or device name gives nullptr just like a
    // missing file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TfcReadStream>(new TfcReadStream(fd));
}

TfcReadStream::TfcReadStream(int fd) : fd_(fd) {
    // Each stream gets the next number of a process-wide atomic counter, the first being 1.
    static std::atomic<std::uint64_t> opened{0};
    serial_ = ++opened;
}

TfcReadStream::~TfcReadStream() { ::close(fd_); }

std::int64_t TfcReadStream::Size() const {
    struct stat st;
    return ::fstat(fd_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

std::size_t TfcReadStream::ReadAt(std::int64_t offset, char* buffer, std::size_t count) const {
    if (offset < 0) return 0;
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        // pread repeats until count bytes have arrived; an interrupted call is retried, while end
        // of file or another error stops early and the bytes read so far are returned.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::string TfcReadStream::ReadAt(std::int64_t offset, std::size_t count) const {
    if (offset < 0) return {};
    // Never allocate more than the file can hold: positions may come from damaged files.
    // Small reads (every record) skip the size query.
    constexpr std::size_t kSmallRead = 1 << 16;
    if (count > kSmallRead) {
        const std::int64_t size = Size();
        // E.g. a count of 1 MiB at offset 100 in a 300-byte file is cut to 200 bytes; an offset at
        // or past the end gives an empty string.
        if (size <= offset) return {};
        count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), size - offset));
    }
    std::string data(count, '\0');
    // The string shrinks to what was actually read.
    data.resize(ReadAt(offset, data.data(), count));
    return data;
}

// ---- TfcSourceFile

TfcSourceFile::TfcSourceFile(std::string fileName, bool valid, std::string archiveName)
    : FileName(std::move(fileName)), Valid(valid), ArchiveName(std::move(archiveName)) {}

void TfcSourceFile::Reset() {
    // Returns the entry to its empty state: stream closed, no archive or extraction folder, record
    // range -1 to -1.
    Close();
    FileName.clear();
    Valid = false;
    ArchiveName.clear();
    ExtractFolder.clear();
    FirstRecord = -1;
    LastRecord = -1;
    Positions.Clear();
}

bool TfcSourceFile::Open() {
    // Repeated calls reuse the open stream; false when the name cannot be opened as a regular
    // file.
    if (!IsOpen()) Stream = TfcReadStream::Open(FileName);
    return IsOpen();
}

void TfcSourceFile::SetFileName(const std::string& fileName) {
    // The stream and record positions of the old file no longer apply to the new name.
    Close();
    FileName = fileName;
    Positions.Clear();
}

std::string TfcSourceFile::Name() const { return fs::path(FileName).filename().string(); }

std::string TfcSourceFile::Folder() const { return fs::path(FileName).parent_path().string(); }

std::string TfcSourceFile::Extension() const { return fs::path(FileName).extension().string(); }

// ---- TfcSourceFiles

TfcSourceFiles::~TfcSourceFiles() {
    // ClearAll removes the folders of listed entries; this loop also deletes folders still in
    // TempDirs, such as those whose earlier removal failed.
    ClearAll();
    for (const std::string& folder : TempDirs) {
        DeleteFolder(folder, false);
        ReleaseExtractFolder(folder);
    }
}

int TfcSourceFiles::Add(const std::string& path, bool valid) {
    if (!IsZip(path)) {
        // Plain files are appended even when already listed; the result is the new entry's index.
        items_.push_back(std::make_unique<TfcSourceFile>(path, valid));
        return Count() - 1;
    }
    // Without OnGetArchiveMasks an archive cannot be added (-1); an archive already listed returns
    // the index of its first entry and is not extracted again.
    if (!OnGetArchiveMasks) return -1;
    const int existing = IndexOfArchive(path);
    if (existing >= 0) return existing;
    return AddArchive(path);
}

int TfcSourceFiles::AddArchive(const std::string& path) {
    std::vector<std::string> masks;
    OnGetArchiveMasks(path, masks);
    const std::string folder = MakeExtractFolder();
    std::vector<std::string> files;
    // Nothing extracted, or only folders and links, raises kArchiveEmpty; on that or any
    // extraction error the new folder is deleted and released before rethrowing, so the list stays
    // unchanged.
    try {
        if (ExtractArchive(path, folder, masks) == 0) throw ESourceFileError(fc_texts::kArchiveEmpty);
        files = ListExtractedFiles(folder);
        if (files.empty()) throw ESourceFileError(fc_texts::kArchiveEmpty);
    } catch (...) {
        DeleteFolder(folder, false);
        ReleaseExtractFolder(folder);
        throw;
    }
    for (const std::string& file : files) {
        // Extracted entries are invalid until checked and remember their archive and folder; the
        // result is the index of the last one added.
        auto entry = std::make_unique<TfcSourceFile>(file, false, path);
        entry->ExtractFolder = folder;
        items_.push_back(std::move(entry));
    }
    TempDirs.push_back(folder);
    return Count() - 1;
}

int TfcSourceFiles::IndexOf(const std::string& path) const {
    for (int i = 0; i < Count(); ++i) {
        if (SameText(items_[i]->FileName, path)) return i;
    }
    return -1;
}

int TfcSourceFiles::IndexOfArchive(const std::string& path) const {
    for (int i = 0; i < Count(); ++i) {
        if (SameText(items_[i]->ArchiveName, path)) return i;
    }
    return -1;
}

int TfcSourceFiles::IndexOfRecord(int n) const {
    for (int i = 0; i < Count(); ++i) {
        // The first entry whose inclusive range holds n wins: with entries 0..9 and 10..19, n = 15
        // gives index 1.
        if (items_[i]->FirstRecord <= n && n <= items_[i]->LastRecord) return i;
    }
    return -1;
}

bool TfcSourceFiles::OpenForReading(int index) {
    TfcSourceFile& file = Items(index);
    // The list runs oldest first: a file opened again moves to the end.
    const auto known = std::find(openForReading_.begin(), openForReading_.end(), &file);
    if (known != openForReading_.end()) openForReading_.erase(known);
    if (!file.Open()) return false;
    // With kMostOpenForReading files already listed, the oldest is closed and dropped, so the list
    // never grows past that limit.
    if (openForReading_.size() >= kMostOpenForReading) {
        openForReading_.front()->Close();
        openForReading_.erase(openForReading_.begin());
    }
    openForReading_.push_back(&file);
    return true;
}

void TfcSourceFiles::DeleteFile(int index) {
    if (index < 0 || index >= Count()) return;
    TfcSourceFile& file = *items_[index];
    file.Close();
    // The entry leaves the open list before it is destroyed, so no pointer to it remains.
    openForReading_.erase(std::remove(openForReading_.begin(), openForReading_.end(), &file), openForReading_.end());
    // Only files we extracted ourselves are deleted; a user's own file never is.
    if (!file.ExtractFolder.empty()) {
        std::error_code ec;
        fs::remove(file.FileName, ec);
    }
    items_.erase(items_.begin() + index);
}

void TfcSourceFiles::DeleteArchive(int index) {
    if (index < 0 || index >= Count()) return;
    // The extraction folder, not the file's own folder: entries of one archive may lie in
    // sub-folders, and all of them came from the one extraction.
    const std::string folder = items_[index]->ExtractFolder;
    if (folder.empty()) return;
    // Backwards, because DeleteFile shifts the later entries down.
    for (int i = Count() - 1; i >= 0; --i) {
        if (items_[i]->ExtractFolder == folder) DeleteFile(i);
    }
    RemoveFolder(folder);
}

void TfcSourceFiles::ClearAll() {
    CloseAll();
    std::vector<std::string> folders;
    // Each folder is collected once before the entries go, since RemoveFolder deletes a whole
    // folder.
    for (const auto& file : items_) {
        if (!file->ExtractFolder.empty() &&
            std::find(folders.begin(), folders.end(), file->ExtractFolder) == folders.end()) {
            folders.push_back(file->ExtractFolder);
        }
    }
    items_.clear();
    for (const std::string& folder : folders) RemoveFolder(folder);
}

void TfcSourceFiles::CloseAll() {
    for (const auto& file : items_) file->Close();
    openForReading_.clear();
}

void TfcSourceFiles::CopyForReading(const TfcSourceFiles& other) {
    ClearAll();
    for (const auto& file : other.items_) {
        // The copy gets no archive or extraction folder, so clearing or destroying it never
        // deletes the other list's extracted files; its streams open separately.
        auto copy = std::make_unique<TfcSourceFile>(file->FileName, file->Valid);
        copy->FirstRecord = file->FirstRecord;
        copy->LastRecord = file->LastRecord;
        copy->Positions = file->Positions;
        items_.push_back(std::move(copy));
    }
}

void TfcSourceFiles::Swap(TfcSourceFiles& other) noexcept {
    // TempDirs moves along with the items, so each folder stays with the list whose entries lie in
    // it.
    items_.swap(other.items_);
    openForReading_.swap(other.openForReading_);
    TempDirs.swap(other.TempDirs);
}

int TfcSourceFiles::AddCopy(const TfcSourceFile& file) {
    auto copy = std::make_unique<TfcSourceFile>(file.FileName, file.Valid, file.ArchiveName);
    // Unlike CopyForReading, the copy keeps its archive and extraction folder, so DeleteArchive
    // and ClearAll treat it as part of that extraction.
    copy->ExtractFolder = file.ExtractFolder;
    copy->FirstRecord = file.FirstRecord;
    copy->LastRecord = file.LastRecord;
    copy->Positions = file.Positions;
    items_.push_back(std::move(copy));
    return Count() - 1;
}

void TfcSourceFiles::RemoveFolder(const std::string& folder) {
    try {
        // Only a successful deletion drops the folder from TempDirs and releases it; otherwise it
        // stays listed for the destructor.
        if (DeleteFolder(folder, false)) {
            TempDirs.erase(std::remove(TempDirs.begin(), TempDirs.end(), folder), TempDirs.end());
            ReleaseExtractFolder(folder);
        }
    } catch (...) {
        // Removing our temporary folders is best effort; the destructor tries again.
    }
}

void TfcSourceFiles::SaveToPool(TVarPool& pool) const {
    pool.BeginBlock(kListBlockVersion);
    pool.WriteInteger(Count());
    for (const auto& file : items_) {
        // Each entry is its own versioned block of file name and archive name, so name-only
        // version-1 entries can still be read.
        pool.BeginBlock(kFileBlockVersion);
        pool.WriteString(file->FileName);
        pool.WriteString(file->ArchiveName);
        pool.EndBlock();
    }
    pool.EndBlock();
}

void TfcSourceFiles::LoadFromPool(TVarPool& pool) {
    pool.BeginBlock(1, INT32_MAX);
    ClearAll();
    const std::int32_t count = pool.ReadInteger();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t version = pool.BeginBlock(1, INT32_MAX);
        const std::string fileName = pool.ReadString();
        const std::string archiveName = version > 1 ? pool.ReadString() : std::string();
        pool.EndBlock();
        // A lost archive may still have left its extracted file behind; that file is listed.
        try {
            std::error_code ec;
            // An archive that still exists is extracted again, and later entries of the same
            // archive find it through Add's IndexOfArchive; otherwise the stored file name is
            // added. Every loaded entry starts invalid.
            if (!archiveName.empty() && fs::is_regular_file(archiveName, ec)) {
                Add(archiveName, false);
            } else {
                Add(fileName, false);
            }
        } catch (const EUserCancel&) {
            throw;  // the user stopped the load
        } catch (const std::exception&) {
            // An entry that cannot be added is skipped; the rest of the list still loads.
        }
    }
    pool.EndBlock();
}

}  // namespace vk
