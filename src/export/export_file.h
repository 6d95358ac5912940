#pragma once
// The destination file of the text and dBase writers: created or emptied when opened, then
// written through one large buffer, so that an export of hundreds of megabytes takes a few
// hundred system calls instead of one per 4 KB page. Failures raise EDataPoolError with the data
// pool's texts: a file error reads the same whichever writer met it.
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/data_pool.h"

namespace vk {

class TExportFile {
public:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    explicit TExportFile(std::string fileName);
    // Writes what is buffered and closes; errors are swallowed (an export that failed keeps
    // its file as far as it got, as the data pool does).
    ~TExportFile();
    TExportFile(const TExportFile&) = delete;
    TExportFile& operator=(const TExportFile&) = delete;

    // Opens the file for writing (created when missing) and empties it; raises as the data
    // pool's Open and Truncate do (a write-protected file: the write error).
    void Open();
    // Writes the buffer and closes; no effect when closed.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& FileName() const { return fileName_; }

    // The bytes still to be written; writers append to it and call Commit afterwards.
    std::string& Buffer() { return buffer_; }
    // Writes the buffer once it holds kBufferSize bytes or more.
    void Commit() {
        if (buffer_.size() >= kBufferSize) Flush();
    }
    void Append(std::string_view bytes) {
        buffer_.append(bytes);
        Commit();
    }
    void Flush();
    // Overwrites bytes already written (the dBase header); the buffer is written first.
    void WriteAt(std::int64_t offset, std::string_view bytes);

private:
    void WriteRaw(std::string_view bytes, std::int64_t offset);
    // Asks the kernel to start writing what was written since the last time, in large steps.
    void StartWriteBack();
    static constexpr std::int64_t kWriteBackChunk = std::int64_t{8} << 20;
    [[noreturn]] void RaiseIoError(const char* format, int error) const;

    std::string fileName_;
    int fd_ = -1;
    std::int64_t written_ = 0;  // bytes on disk: the offset of the buffer's first byte
    std::int64_t writeBackStarted_ = 0;  // bytes whose write to the disk was started
    std::string buffer_;
};

}  // namespace vk
