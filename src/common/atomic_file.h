#pragma once
// The one way every output file is written: a new file beside the target, filled, flushed to
// disk and renamed over the target only when everything succeeded. Until then the previous
// target stays as it was; a failure or an object destroyed without Commit removes the new file.
//
// The new file is created with mode 0666 less the process's umask, as any new file gets it (no
// umask juggling: other threads may create files meanwhile). A target that is a symbolic link
// stays a link: the file it points to is replaced.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/exception.h"

namespace vk {

// A failure of the file system: a German sentence naming the file; `SystemError` is the errno
// value behind it.
class EAtomicFileError : public Exception {
public:
    EAtomicFileError(const std::string& message, int systemError) : Exception(message), SystemError(systemError) {}
    int SystemError;
};

class TAtomicFile {
public:
    // Creates the new, empty file beside `target`; raises EAtomicFileError with the system's
    // reason when the folder does not allow it.
    explicit TAtomicFile(const std::string& target);
    ~TAtomicFile();  // removes the new file unless committed
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    const std::string& Target() const { return target_; }  // a link's file, not the link
    const std::string& Name() const { return name_; }  // the target as it was given
    // The path to write to until Commit.
    const std::string& TempName() const { return tempName_; }
    // The open descriptor of the new file (-1 after Commit); writers may also reopen TempName.
    int Handle() const { return fd_; }

    void Write(std::string_view bytes);
    // Flushes the new file to disk (Commit does it when nobody did before).
    void Sync();
    // Flushes the new file to disk, closes it and renames it over the target.
    void Commit();
    // Drops the cached pages of the file the commit will replace: a large cached file costs the
    // rename tens of milliseconds to let go of otherwise. Only a hint; the file stays as it is.
    void DropReplacedCache() const;
    // Removes the file Commit will replace, when there is one.
    void RemoveTarget() const;
    // Removes the new file now (also done by the destructor).
    void Discard();
    bool Committed() const { return committed_; }

private:
    // Raises the error_texts `format` for the target as it was given.
    [[noreturn]] void Fail(const char* format, int error) const;

    std::string name_;
    std::string target_;
    std::string tempName_;
    int fd_ = -1;
    bool synced_ = false;
    bool committed_ = false;
};

// Several files that succeed or fail together (an export with its ".INF" and description file):
// each is staged beside its target, and CommitAll replaces the targets only when all were
// written. Destroyed without CommitAll, it removes every staged file and touches no target.
//
// The first file staged is the data; the others describe it. CommitAll removes the old
// descriptions before the new data takes its place and renames the new ones last, so that a
// process killed at any moment leaves no description beside data it does not describe.
class TOutputFileSet {
public:
    // The path to write `target` to (staged once; asking again gives the same path).
    const std::string& Stage(const std::string& target);
    // Stage, for a file that may already have been staged: nullptr when it was not.
    const TAtomicFile* Find(const std::string& target) const;
    // Replaces every target; the first failure raises, later files are removed. Flushing a large
    // export to disk takes a while: it runs on another thread, and `whileSyncing` (when given) is
    // called about every 20 ms meanwhile on this one, so a window can stay responsive.
    void CommitAll(const std::function<void()>& whileSyncing = {});
    void DiscardAll();
    // The targets as they were given, in staging order.
    std::vector<std::string> Targets() const;
    bool Empty() const { return files_.empty(); }

    // Called before every removal and rename of CommitAll (tests look at the folder there).
    std::function<void()> BeforeEachStep;

private:
    void SyncAll(const std::function<void()>& whileSyncing);

    std::vector<std::unique_ptr<TAtomicFile>> files_;
};

// Installs `set` on this thread for the lifetime of the object: writers that open an output file
// through OutputPathFor then write to its staged file instead of the target.
class ScopedOutputFiles {
public:
    explicit ScopedOutputFiles(TOutputFileSet& set);
    ~ScopedOutputFiles();
    ScopedOutputFiles(const ScopedOutputFiles&) = delete;
    ScopedOutputFiles& operator=(const ScopedOutputFiles&) = delete;

private:
    TOutputFileSet* previous_;
};

// The path a writer opens for `target`: its staged file while a ScopedOutputFiles is installed on
// this thread, else the target itself.
std::string OutputPathFor(const std::string& target);
// The targets staged so far on this thread's installed set (none without one).
std::vector<std::string> StagedTargets();

// Writes `bytes` as the whole new content of `target` through a TAtomicFile.
void WriteFileAtomically(const std::string& target, std::string_view bytes);

}  // namespace vk
