#pragma once
// TRecordPrefetch: reads records ahead on a second thread, in the order a pass is going to ask for
// them. The export reads its records in sort order, one small read each; done by the other
// processor, those reads overlap with the formatting and writing on this one. The thread opens
// the files itself, so that closing or reopening the loader's streams never disturbs it.
// It hands a batch of reads to the kernel at once through io_uring where the kernel allows it:
// one system call per batch instead of one per record. Otherwise it reads record by record.
// Given a decoder, the thread also parses each record it read, so that the reader takes finished
// records and only formats and writes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "converter/source_files.h"

namespace vk {

// A record as a decoder left it; a loader derives its own record type from it.
class TPrefetchedRecord {
public:
    virtual ~TPrefetchedRecord() = default;
};

// The parse of the records of a plan, done on the read-ahead thread: it must touch nothing but
// its arguments (and its own constant state).
class IRecordDecoder {
public:
    virtual ~IRecordDecoder() = default;
    virtual std::unique_ptr<TPrefetchedRecord> NewRecord() const = 0;
    // Fills `record` from the complete bytes of a record of file `file` (index into the plan's
    // paths); a failure is kept in `record`, never thrown.
    virtual void Decode(int file, std::string_view bytes, TPrefetchedRecord& record) const = 0;
};

class TRecordPrefetch {
public:
    struct Request {
        int File;  // index into the paths given to Start
        std::int64_t Offset;
        std::uint32_t Length;
    };

    TRecordPrefetch() = default;
    ~TRecordPrefetch() { Stop(); }
    TRecordPrefetch(const TRecordPrefetch&) = delete;
    TRecordPrefetch& operator=(const TRecordPrefetch&) = delete;

    // Stops a running plan and starts reading `requests` in order from `paths`; with a
    // `decoder` every complete record is decoded as well.
    void Start(std::vector<std::string> paths, std::vector<Request> requests,
               std::shared_ptr<const IRecordDecoder> decoder = nullptr);
    // Ends the plan (waits for the thread).
    void Stop();
    bool Active() const { return worker_.joinable(); }

    // False: read record by record even where io_uring is available (set before Start).
    bool AllowIoUring = true;
    // Whether the last plan's reads went through io_uring (known once its first batch was read).
    bool UsedIoUring() const { return usedIoUring_; }

    // When the read of `length` bytes at `offset` of file `path` is the plan's next one and its
    // bytes arrived complete: swaps them into `bytes` and returns true. Any other read ends the
    // plan and returns false; the caller then reads for itself (also when the file had changed
    // and gave fewer bytes).
    bool Take(const std::string& path, std::int64_t offset, std::uint32_t length, std::string& bytes);
    // The same for a plan with a decoder: swaps the decoded record into `record`.
    bool Take(const std::string& path, std::int64_t offset, std::uint32_t length,
              std::unique_ptr<TPrefetchedRecord>& record);
    bool Decodes() const { return decoder_ != nullptr; }

private:
    struct Slot {
        std::string Bytes;
        std::unique_ptr<TPrefetchedRecord> Record;  // with a decoder
        bool Complete = false;
    };

    // Waits for the plan's next slot when it is the read of `length` bytes at `offset` of
    // `path`; nullptr when it is not (the plan ends) or never came. Called with `lock` held.
    Slot* NextSlot(std::unique_lock<std::mutex>& lock, const std::string& path, std::int64_t offset,
                   std::uint32_t length);
    // Counts the slot returned by NextSlot as taken and wakes the thread when it waits.
    void Consumed(std::unique_lock<std::mutex>& lock);
    // Decodes the complete records of a batch just read.
    void DecodeBatch(std::size_t first, std::size_t count, std::vector<std::string>& bytes,
                     std::vector<std::unique_ptr<TPrefetchedRecord>>& records, const std::vector<char>& complete);

    void Run();
    void Produce();

    // The thread refills in batches: once the ring is full it waits until half is free, and each
    // side wakes the other only when that one waits, so that a record costs no wake-up call.
    static constexpr std::size_t kSlots = 512;
    // Reads handed over together; a quarter of the half ring that a refill fills, so that the
    // reader gets its first records soon.
    static constexpr std::size_t kBatch = 64;
    std::vector<std::string> paths_;
    std::vector<Request> requests_;
    std::shared_ptr<const IRecordDecoder> decoder_;
    std::vector<Slot> slots_;
    std::size_t produced_ = 0;  // requests read so far
    std::size_t consumed_ = 0;  // requests taken so far
    bool stopping_ = false;
    bool finished_ = false;  // the thread read its last request (or gave up)
    bool producerWaiting_ = false;
    bool consumerWaiting_ = false;
    std::atomic<bool> usedIoUring_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
};

}  // namespace vk
