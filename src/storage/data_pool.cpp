/*
 * Gives byte-addressed Read, Write and Append over a file through a cache of eight page slots.
 * Every access goes through FetchPage, which returns the cached page or loads it into a free or
 * least recently stamped slot, writing that slot first when it is dirty. A page beyond the end on
 * disk is written only after the lower dirty pages, by WritePage and Flush, so the file grows in
 * page order. size_ counts cached bytes as well and doubles as the open flag (-1 while closed).
 * Open must come before any call other than Close and Flush.
 */
#include "storage/data_pool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/format.h"
#include "storage/storage_texts.h"

namespace vk {

using namespace storage_texts;

// Every slot starts free; Open resets the slots again.
TDataPool::TDataPool(std::string fileName) : fileName_(std::move(fileName)) {
    for (Page& page : pages_) {
        page.pageIndex = -1;
    }
}

TDataPool::~TDataPool() {
    try {
        // The qualified name calls this class's Close without virtual dispatch.
        TDataPool::Close();
    } catch (...) {
        // A destructor must not throw; the owner closes explicitly to see write errors.
    }
}

void TDataPool::CheckOpen() const {
    if (!IsOpen()) {
        throw EDataPoolError(Format(kNotOpened, fileName_));
    }
}

// Formats the message from the file name and the errno value, then throws; the noreturn
// declaration lets callers skip a return after it.
void TDataPool::RaiseIoError(const char* format, int error) const {
    throw EDataPoolError(Format(format, fileName_, error));
}

void TDataPool::Open() {
    if (IsOpen()) {
        throw EDataPoolError(kPoolAlreadyOpened);
    }
    // Creates a missing file; the 0666 mode is reduced by the process umask.
    int fd = ::open(fileName_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    int readOnlyError = 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A write-protected file can still be read; writing it fails at the page write.
        readOnlyError = errno;
        fd = ::open(fileName_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        RaiseIoError(kOpenFailed, errno);
    }
    struct stat info {};
    // On failure the descriptor is closed before throwing, and fd_ and size_ stay unchanged, so
    // the pool remains closed.
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        RaiseIoError(kOpenFailed, error);
    }
    fd_ = fd;
    readOnlyError_ = readOnlyError;
    size_ = info.st_size;
    position_ = 0;
    // lastPage_ is the page holding byte size_. For example, size 10000 gives 2 (bytes
    // 8192..9999), so pages 0..2 are read from disk and higher pages start as zeros.
    lastPage_ = size_ / PageSize;
    // Pages of an earlier opening may be stale: the file may have changed in between.
    for (Page& page : pages_) {
        page.pageIndex = -1;
        page.dirty = false;
    }
    // appendPage_ points into pages_, so it is cleared whenever the slots are reset.
    appendPage_ = nullptr;
}

void TDataPool::Close() {
    if (!IsOpen()) {
        return;
    }
    // Whether or not Flush throws, the descriptor is closed and size_ becomes -1; a flush error is
    // then rethrown.
    try {
        Flush();
    } catch (...) {
        ::close(fd_);
        fd_ = -1;
        size_ = -1;
        position_ = 0;
        throw;
    }
    ::close(fd_);
    fd_ = -1;
    size_ = -1;
    position_ = 0;
}

void TDataPool::Truncate() {
    CheckOpen();
    // A pool opened read-only refuses with the errno from the refused read-write opening.
    if (readOnlyError_ != 0) {
        RaiseIoError(kWriteFailed, readOnlyError_);
    }
    // The cache is discarded before ftruncate runs, so dirty pages are dropped rather than
    // written.
    size_ = 0;
    lastPage_ = 0;
    position_ = 0;
    for (Page& page : pages_) {
        page.pageIndex = -1;
        page.dirty = false;
    }
    appendPage_ = nullptr;
    if (::ftruncate(fd_, 0) != 0) {
        RaiseIoError(kWriteFailed, errno);
    }
}

void TDataPool::Flush() {
    if (!IsOpen()) {
        return;
    }
    // Lowest page first, so that no page is written beyond the end of the file on disk.
    for (;;) {
        // Each pass writes the dirty page with the smallest index. WritePage clears dirty flags
        // and nothing sets them here, so there are at most eight passes.
        Page* lowest = nullptr;
        for (Page& page : pages_) {
            if (page.pageIndex >= 0 && page.dirty && (lowest == nullptr || page.pageIndex < lowest->pageIndex)) {
                lowest = &page;
            }
        }
        if (lowest == nullptr) {
            return;
        }
        WritePage(*lowest);
    }
}

// Linear scan of the eight slots; returns nullptr when pageIndex is not cached.
TDataPool::Page* TDataPool::FindPage(std::int64_t pageIndex) {
    for (Page& page : pages_) {
        if (page.pageIndex == pageIndex) {
            return &page;
        }
    }
    return nullptr;
}

TDataPool::Page& TDataPool::FetchPage(std::int64_t position) {
    const std::int64_t pageIndex = position / PageSize;
    if (Page* cached = FindPage(pageIndex)) {
        Stamp(*cached);
        return *cached;
    }
    // Prefers a free slot; otherwise it evicts the slot with the smallest stamp, which is the
    // least recently used one.
    Page* victim = nullptr;
    for (Page& page : pages_) {
        if (page.pageIndex == -1) {
            victim = &page;
            break;
        }
    }
    if (victim == nullptr) {
        victim = &pages_[0];
        for (Page& page : pages_) {
            if (page.stamp < victim->stamp) {
                victim = &page;
            }
        }
        if (victim->dirty) {
            WritePage(*victim);
        }
        // Marked free before loading, so if LoadPage throws, the slot does not claim the old index
        // with partly read data.
        victim->pageIndex = -1;
    }
    LoadPage(*victim, pageIndex);
    Stamp(*victim);
    return *victim;
}

void TDataPool::LoadPage(Page& page, std::int64_t pageIndex) {
    page.start = pageIndex * PageSize;
    page.used = 0;
    page.dirty = false;
    std::size_t got = 0;
    // Pages above lastPage_ are not on disk, so they are not read and come back as all zeros with
    // used 0.
    if (pageIndex <= lastPage_) {
        // pread may return fewer bytes than requested; the loop retries on EINTR and stops at end
        // of file, where pread returns 0.
        while (got < PageSize) {
            ssize_t n = ::pread(fd_, page.data + got, PageSize - got, static_cast<off_t>(page.start + got));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                RaiseIoError(kReadFailed, errno);
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    std::memset(page.data + got, 0, PageSize - got);
    // WritePage writes exactly used bytes, so a page that was read short and never extended does
    // not grow the file.
    page.used = static_cast<std::int32_t>(got);
    page.pageIndex = pageIndex;
}

void TDataPool::WriteRaw(const void* data, std::size_t count, std::int64_t offset) {
    if (readOnlyError_ != 0) {
        RaiseIoError(kWriteFailed, readOnlyError_);
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (count > 0) {
        ssize_t n = ::pwrite(fd_, bytes, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A pwrite returning 0 counts as a full disk; ENOSPC and EDQUOT raise the disk-full
            // message instead of the errno text.
            int error = n < 0 ? errno : ENOSPC;
            if (error == ENOSPC || error == EDQUOT) {
                throw EDataPoolError(Format(kDiskFull, fileName_));
            }
            RaiseIoError(kWriteFailed, error);
        }
        // Partial writes advance the pointer and the offset and loop until every byte is written.
        bytes += n;
        offset += n;
        count -= static_cast<std::size_t>(n);
    }
}

void TDataPool::WritePage(Page& page) {
    // Pages between the end on disk and this one were created in order and are still cached.
    for (std::int64_t missing = lastPage_ + 1; missing < page.pageIndex; ++missing) {
        Page* earlier = FindPage(missing);
        if (earlier != nullptr && earlier->dirty) {
            WritePage(*earlier);
        }
    }
    WriteRaw(page.data, static_cast<std::size_t>(page.used), page.start);
    // lastPage_ only ever rises here; Open and Truncate are the only places that lower it.
    lastPage_ = std::max(lastPage_, page.pageIndex);
    page.dirty = false;
}

bool TDataPool::Read(void* buffer, std::int64_t position, std::int64_t count) {
    CheckOpen();
    // CurrentPosition (-1) substitutes the stored position; any other negative position fails
    // below with EINVAL when count is nonzero.
    if (position == CurrentPosition) {
        position = position_;
    }
    if (count < 0) {
        RaiseIoError(kReadFailed, EINVAL);
    }
    auto* out = static_cast<unsigned char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const std::int64_t at = position + done;
        if (at < 0) {
            RaiseIoError(kReadFailed, EINVAL);
        }
        // Copies one page-sized piece per step. For example, position 4000 with count 200 copies
        // 96 bytes from page 0 and 104 bytes from page 1.
        Page& page = FetchPage(at);
        const auto offset = static_cast<std::size_t>(at - page.start);
        const auto chunk = static_cast<std::size_t>(
            std::min<std::int64_t>(count - done, PageSize - static_cast<std::int64_t>(offset)));
        std::memcpy(out + done, page.data + offset, chunk);
        done += static_cast<std::int64_t>(chunk);
    }
    position_ += count;
    // Failures throw, so the result is always true.
    return true;
}

std::int64_t TDataPool::Append(const void* buffer, std::int64_t count) {
    CheckOpen();
    const std::int64_t begin = size_;
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        // Hot path: the page that took the last append still holds offset size_.
        Page* page = appendPage_;
        // The cached pointer is reused only while its slot still holds the page containing size_;
        // once the slot has been evicted or reused, its pageIndex differs and the page is fetched.
        if (page == nullptr || page->pageIndex != size_ / PageSize) {
            page = &FetchPage(size_);
            appendPage_ = page;
        } else {
            // Stamping keeps the append page recently used, as FetchPage would.
            Stamp(*page);
        }
        const auto offset = static_cast<std::size_t>(size_ - page->start);
        const auto chunk =
            static_cast<std::size_t>(std::min<std::int64_t>(count, PageSize - static_cast<std::int64_t>(offset)));
        std::memcpy(page->data + offset, in, chunk);
        in += chunk;
        // For example, size_ 5000 lies in page 1 at offset 904, so appending 3 bytes makes used at
        // least 907 and WritePage writes them.
        page->used = std::max<std::int32_t>(page->used, static_cast<std::int32_t>(offset + chunk));
        page->dirty = true;
        // size_ grows before any disk write, so Size includes cached data.
        size_ += static_cast<std::int64_t>(chunk);
        count -= static_cast<std::int64_t>(chunk);
    }
    return begin;
}

void TDataPool::Write(const void* buffer, std::int64_t position, std::int64_t count) {
    CheckOpen();
    if (position < 0 || count < 0) {
        RaiseIoError(kWriteFailed, EINVAL);
    }
    // Zeros fill the gap up to position in 1024-byte appends. For example, size 100 and position
    // 2600 append 1024, 1024 and 452 bytes.
    static const unsigned char zeros[1024] = {};
    while (position > size_) {
        Append(zeros, std::min<std::int64_t>(position - size_, sizeof zeros));
    }
    const auto* in = static_cast<const unsigned char*>(buffer);
    // Bytes inside the current size are overwritten in place and the rest is appended. For
    // example, size 1000, position 900 and count 300 overwrite 100 bytes and append 200.
    std::int64_t inPlace = std::min(count, size_ - position);
    if (count > inPlace) {
        Append(in + inPlace, count - inPlace);
    }
    while (inPlace > 0) {
        Page& page = FetchPage(position);
        const auto offset = static_cast<std::size_t>(position - page.start);
        const auto chunk =
            static_cast<std::size_t>(std::min<std::int64_t>(inPlace, PageSize - static_cast<std::int64_t>(offset)));
        std::memcpy(page.data + offset, in, chunk);
        page.used = std::max<std::int32_t>(page.used, static_cast<std::int32_t>(offset + chunk));
        page.dirty = true;
        in += chunk;
        position += static_cast<std::int64_t>(chunk);
        inPlace -= static_cast<std::int64_t>(chunk);
    }
}

}  // namespace vk
