#include "export/export_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/atomic_file.h"
#include "common/error_texts.h"
#include "common/format.h"
#include "storage/storage_texts.h"

namespace vk {

using namespace storage_texts;

TExportFile::TExportFile(std::string fileName) : fileName_(std::move(fileName)) {}

TExportFile::~TExportFile() {
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; Close is called explicitly to see write errors.
    }
}

void TExportFile::RaiseIoError(const char* format, int error) const {
    throw EDataPoolError(FileErrorText(format, fileName_, error));
}

void TExportFile::Open() {
    if (IsOpen()) throw EDataPoolError(kPoolAlreadyOpened);
    const std::string path = OutputPathFor(fileName_);  // the staged file during an export run
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A write-protected file that can be read fails when it is emptied, as in the data pool.
        const int writeError = errno;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            RaiseIoError(kWriteFailed, writeError);
        }
    }
    if (fd < 0) RaiseIoError(kOpenFailed, errno);
    if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        RaiseIoError(kWriteFailed, error);
    }
    fd_ = fd;
    written_ = 0;
    writeBackStarted_ = 0;
    buffer_.clear();
    buffer_.reserve(kBufferSize + kBufferSize / 4);  // a record more than the limit fits too
}

void TExportFile::Close() {
    if (!IsOpen()) return;
    const int fd = fd_;
    try {
        Flush();
    } catch (...) {
        fd_ = -1;
        ::close(fd);
        throw;
    }
    fd_ = -1;
    ::close(fd);
}

void TExportFile::Flush() {
    if (buffer_.empty()) return;
    const std::int64_t offset = written_;
    written_ += static_cast<std::int64_t>(buffer_.size());
    try {
        WriteRaw(buffer_, offset);
    } catch (...) {
        buffer_.clear();  // a failed write is reported once, not again when the file is closed
        throw;
    }
    buffer_.clear();
    StartWriteBack();
}

void TExportFile::StartWriteBack() {
    // The export syncs its file before it replaces the previous one; started early, the disk
    // writes most of it while the export is still running. Only a hint: failures are ignored.
    if (written_ - writeBackStarted_ < kWriteBackChunk) return;
    ::sync_file_range(fd_, writeBackStarted_, written_ - writeBackStarted_, SYNC_FILE_RANGE_WRITE);
    writeBackStarted_ = written_;
}

void TExportFile::WriteAt(std::int64_t offset, std::string_view bytes) {
    Flush();
    WriteRaw(bytes, offset);
}

void TExportFile::WriteRaw(std::string_view bytes, std::int64_t offset) {
    if (!IsOpen()) throw EDataPoolError(Format(kNotOpened, fileName_));
    const char* data = bytes.data();
    std::size_t count = bytes.size();
    while (count > 0) {
        const ssize_t n = ::pwrite(fd_, data, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            RaiseIoError(kWriteFailed, n < 0 ? errno : ENOSPC);
        }
        data += n;
        offset += n;
        count -= static_cast<std::size_t>(n);
    }
}

}  // namespace vk
