#pragma once
// A file read and written at byte positions through a cache of eight 4096-byte pages.
// Sequential reading and appending cost one disk access per page; pages that lie beyond the
// end of the file on disk stay in the cache until they are written back, always in page order.
//
// Sizes and positions are 64-bit: a pool may grow beyond 2 GB (export files). The stored
// layouts built on top of it (var pool items, file headers) keep their 32-bit fields.
#include <cstdint>
#include <string>

#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EDataPoolError, Exception);

class TDataPool {
public:
    static constexpr int PageSize = 4096;
    static constexpr int PageCount = 8;
    // Passed as position to Read: read at Position().
    static constexpr std::int64_t CurrentPosition = -1;

    explicit TDataPool(std::string fileName);
    virtual ~TDataPool();  // closes when open, writing the cache
    TDataPool(const TDataPool&) = delete;
    TDataPool& operator=(const TDataPool&) = delete;

    // Opens an existing file for reading and writing or creates a missing one.
    // Raises EDataPoolError "DataPool is already opened." or the open failure with errno.
    virtual void Open();
    // Writes every dirty page and closes; no effect when closed.
    virtual void Close();
    // Empties the open file; cached pages are dropped without writing.
    virtual void Truncate();
    // Copies count bytes from position (CurrentPosition = Position()); bytes beyond the end
    // read as zeros. Position() advances by count, also for an explicit position.
    virtual bool Read(void* buffer, std::int64_t position, std::int64_t count);
    // Overwrites / extends the file at position (gaps are filled with zeros). Leaves Position().
    virtual void Write(const void* buffer, std::int64_t position, std::int64_t count);
    // Appends at the end; returns the offset at which the data begins (the former Size()).
    virtual std::int64_t Append(const void* buffer, std::int64_t count);

    bool IsOpen() const { return size_ != -1; }
    // Writes every dirty page (in page order); the pages stay cached.
    void Flush();
    const std::string& FileName() const { return fileName_; }
    // File length including cached, not yet written data; -1 while closed.
    std::int64_t Size() const { return size_; }
    std::int64_t Position() const { return position_; }
    void SetPosition(std::int64_t position) { position_ = position; }

private:
    struct Page {
        std::int64_t pageIndex = -1;  // -1 = free
        std::int64_t start = 0;  // byte offset = pageIndex * PageSize
        std::int32_t used = 0;  // valid bytes from start
        bool dirty = false;
        std::uint64_t stamp = 0;  // useCounter_ at the last access
        unsigned char data[PageSize];
    };

    Page& FetchPage(std::int64_t position);
    Page* FindPage(std::int64_t pageIndex);
    void LoadPage(Page& page, std::int64_t pageIndex);
    void WritePage(Page& page);
    void WriteRaw(const void* data, std::size_t count, std::int64_t offset);
    void Stamp(Page& page) { page.stamp = ++useCounter_; }
    void CheckOpen() const;
    [[noreturn]] void RaiseIoError(const char* format, int error) const;

    std::string fileName_;
    int fd_ = -1;
    int readOnlyError_ = 0;  // errno of the refused read-write opening when opened read-only
    std::int64_t size_ = -1;
    std::int64_t position_ = 0;
    std::uint64_t useCounter_ = 0;
    std::int64_t lastPage_ = 0;  // highest page present on disk
    Page* appendPage_ = nullptr;  // the page that held offset size_ at the last Append
    Page pages_[PageCount];
};

}  // namespace vk
