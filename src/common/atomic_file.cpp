/*
 * Writes each output file to a freshly created, uniquely named file beside its target, flushes it
 * with fsync and renames it over the target. TOutputFileSet keeps several such files in staging
 * order and commits them together. A thread-local pointer, set by ScopedOutputFiles, lets
 * OutputPathFor send writers to the staged paths. The calls must come in this order: Stage, write
 * to TempName, then CommitAll, which syncs, removes the old targets after the first and renames
 * each file. Any failure discards the files not yet committed.
 */
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

#include "common/error_texts.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

// The file a save replaces: a symbolic link is followed, so the link stays a link.
std::string ReplacedFile(const std::string& path) {
    // Errors are ignored here; in that case the path is used exactly as given.
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

// Produces eight characters, each a random byte modulo 36 looked up in kDigits; byte 40 gives 40 %
// 36 = 4, which is 'e'. If getrandom does not fill all eight bytes, the pid XORed with a stack
// address is used instead.
std::string RandomSuffix() {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[8] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const auto seed = static_cast<unsigned long long>(::getpid()) ^ reinterpret_cast<std::uintptr_t>(bytes);
        std::memcpy(bytes, &seed, sizeof bytes);
    }
    std::string suffix;
    for (unsigned char b : bytes) suffix += kDigits[b % (sizeof kDigits - 1)];
    return suffix;
}

}  // namespace

TAtomicFile::TAtomicFile(const std::string& target) : name_(target), target_(ReplacedFile(target)) {
    // The name starts with the target's, so a stray file left by a crash is easy to place.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName_ = target_ + ".tmp" + RandomSuffix();
        // O_EXCL makes an existing name fail with EEXIST, and only that error leads to a new
        // suffix. Any other error ends the loop at once, and its errno is the one reported.
        fd_ = ::open(tempName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    // Cleared so that Discard does not unlink a file this object never created.
    tempName_.clear();
    Fail(error_texts::kCreateFailed, error);
}

TAtomicFile::~TAtomicFile() { Discard(); }

void TAtomicFile::Fail(const char* format, int error) const {
    throw EAtomicFileError(FileErrorText(format, name_, error), error);
}

void TAtomicFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        // write may accept only part of the buffer, or be interrupted; the loop retries until
        // every byte is written.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(error_texts::kWriteFailed, errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void TAtomicFile::Sync() {
    // Once synced, further calls cost nothing, so the repeated Sync calls in CommitAll do a single
    // fsync per file.
    if (synced_ || committed_) return;
    if (fd_ < 0) Fail(error_texts::kWriteFailed, EBADF);
    if (::fsync(fd_) != 0) Fail(error_texts::kWriteFailed, errno);
    synced_ = true;
}

void TAtomicFile::Commit() {
    if (committed_) return;
    Sync();
    const int fd = fd_;
    // fd_ is reset before close so that Discard never closes the descriptor a second time. The new
    // file keeps its name, and Discard removes it if the rename fails.
    fd_ = -1;
    if (::close(fd) != 0) Fail(error_texts::kWriteFailed, errno);
    if (::rename(tempName_.c_str(), target_.c_str()) != 0) Fail(error_texts::kReplaceFailed, errno);
    committed_ = true;
}

void TAtomicFile::DropReplacedCache() const {
    // target_ is already resolved, so O_NOFOLLOW only affects a link created meanwhile. Every
    // failure is silently ignored.
    const int fd = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void TAtomicFile::RemoveTarget() const {
    if (::unlink(target_.c_str()) != 0 && errno != ENOENT) Fail(error_texts::kReplaceFailed, errno);
}

void TAtomicFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!committed_ && !tempName_.empty()) {
        ::unlink(tempName_.c_str());
        tempName_.clear();
    }
}

const std::string& TOutputFileSet::Stage(const std::string& target) {
    // Files are matched by resolved target, so a link and the file it points to share one staged
    // file.
    if (const TAtomicFile* file = Find(target)) return file->TempName();
    files_.push_back(std::make_unique<TAtomicFile>(target));
    return files_.back()->TempName();
}

const TAtomicFile* TOutputFileSet::Find(const std::string& target) const {
    const std::string replaced = ReplacedFile(target);
    for (const auto& file : files_)
        if (file->Target() == replaced) return file.get();
    return nullptr;
}

void TOutputFileSet::CommitAll(const std::function<void()>& whileSyncing) {
    const auto step = [this] {
        if (BeforeEachStep) BeforeEachStep();
    };
    try {
        // Everything on disk first: the time without a description is then only that of the
        // renames.
        if (whileSyncing) SyncAll(whileSyncing);
        for (auto& file : files_) file->Sync();
        // Starts at 1: the data file's old target is replaced by the rename and is never absent.
        for (std::size_t i = 1; i < files_.size(); ++i) {
            step();
            files_[i]->RemoveTarget();
        }
        for (auto& file : files_) {
            step();
            file->Commit();
        }
    } catch (...) {
        // Files already committed keep their new content; only uncommitted files are removed.
        DiscardAll();
        throw;
    }
}

void TOutputFileSet::SyncAll(const std::function<void()>& whileSyncing) {
    std::exception_ptr error;
    std::atomic<bool> done = false;
    std::thread syncer;
    try {
        syncer = std::thread([&] {
            try {
                for (auto& file : files_) file->Sync();
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        });
    } catch (const std::system_error&) {
        // If no thread can be created, nothing has synced yet; the Sync loop in CommitAll then
        // flushes the files on this thread.
        return;  // no thread to be had: Commit syncs on this one
    }
    // While the disk works, this thread has time for what the renames would do afterwards.
    for (const auto& file : files_) file->DropReplacedCache();
    while (!done) {
        whileSyncing();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    syncer.join();
    // A failure on the syncer thread is raised here, after the join, on the calling thread.
    if (error) std::rethrow_exception(error);
}

void TOutputFileSet::DiscardAll() {
    for (auto& file : files_) file->Discard();
}

std::vector<std::string> TOutputFileSet::Targets() const {
    std::vector<std::string> targets;
    for (const auto& file : files_) targets.push_back(file->Name());
    return targets;
}

namespace {
// Each thread has its own installed set; nested installs are restored through previous_.
thread_local TOutputFileSet* installedOutputs = nullptr;
}

ScopedOutputFiles::ScopedOutputFiles(TOutputFileSet& set) : previous_(installedOutputs) { installedOutputs = &set; }

ScopedOutputFiles::~ScopedOutputFiles() { installedOutputs = previous_; }

std::string OutputPathFor(const std::string& target) {
    return installedOutputs ? installedOutputs->Stage(target) : target;
}

std::vector<std::string> StagedTargets() {
    return installedOutputs ? installedOutputs->Targets() : std::vector<std::string>();
}

void WriteFileAtomically(const std::string& target, std::string_view bytes) {
    TAtomicFile file(target);
    file.Write(bytes);
    file.Commit();
}

}  // namespace vk
