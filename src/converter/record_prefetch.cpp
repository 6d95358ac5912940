#include "converter/record_prefetch.h"

#include <algorithm>
#include <cerrno>

#ifdef VK_HAVE_LIBURING
#include <liburing.h>
#endif

namespace vk {

namespace {

// Reads batches of records: all of a batch submitted to the kernel at once through io_uring, or,
// where io_uring cannot be had (old kernel, containers whose seccomp filter refuses it), one pread
// per record. A read that does not come back whole is repeated with pread, which tells a file
// that became shorter from an interrupted read, so both ways deliver the same bytes.
class TBatchReader {
public:
    explicit TBatchReader(bool allowIoUring, unsigned entries) {
#ifdef VK_HAVE_LIBURING
        if (!allowIoUring) return;
        // Only this thread submits, and it collects the results right away.
        io_uring_params params{};
        params.flags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN;
        ready_ =
            io_uring_queue_init_params(entries, &ring_, &params) == 0 || io_uring_queue_init(entries, &ring_, 0) == 0;
#else
        (void)allowIoUring;
        (void)entries;
#endif
    }
    ~TBatchReader() {
#ifdef VK_HAVE_LIBURING
        if (ready_) io_uring_queue_exit(&ring_);
#endif
    }
    TBatchReader(const TBatchReader&) = delete;
    TBatchReader& operator=(const TBatchReader&) = delete;

    bool UsesIoUring() const { return ready_; }

    // Fills `buffers[i]` (sized to the request's length) with request i's bytes from `streams[i]`
    // (nullptr: a file that did not open); `complete[i]` tells whether all of them arrived.
    void Read(const std::vector<const TfcReadStream*>& streams, const TRecordPrefetch::Request* requests,
              std::size_t count, std::vector<std::string>& buffers, std::vector<char>& complete) {
        for (std::size_t i = 0; i < count; ++i) {
            buffers[i].resize(requests[i].Length);
            complete[i] = false;
        }
        std::vector<char> pending(count, 1);
        if (ready_) Submit(streams, requests, count, buffers, complete, pending);
        for (std::size_t i = 0; i < count; ++i) {
            if (!pending[i]) continue;
            const TfcReadStream* stream = streams[i];
            const std::size_t n =
                stream ? stream->ReadAt(requests[i].Offset, buffers[i].data(), requests[i].Length) : 0;
            complete[i] = n == requests[i].Length;
        }
    }

private:
    void Submit(const std::vector<const TfcReadStream*>& streams, const TRecordPrefetch::Request* requests,
                std::size_t count, std::vector<std::string>& buffers, std::vector<char>& complete,
                std::vector<char>& pending) {
#ifdef VK_HAVE_LIBURING
        unsigned submitted = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const TfcReadStream* stream = streams[i];
            if (!stream || requests[i].Offset < 0 || requests[i].Length == 0) continue;
            io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
            if (!sqe) break;
            io_uring_prep_read(sqe, stream->Descriptor(), buffers[i].data(), requests[i].Length,
                               static_cast<__u64>(requests[i].Offset));
            io_uring_sqe_set_data64(sqe, i);
            ++submitted;
        }
        if (submitted == 0) return;
        unsigned sent = 0;
        while (sent < submitted) {
            const int n = sent == 0 ? io_uring_submit_and_wait(&ring_, submitted) : io_uring_submit(&ring_);
            if (n == -EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<unsigned>(n);
        }
        // Every read handed over is waited for: its buffer belongs to the kernel until then.
        bool broken = sent < submitted;
        for (unsigned seen = 0; seen < sent; ++seen) {
            io_uring_cqe* cqe = nullptr;
            int waited = io_uring_wait_cqe(&ring_, &cqe);
            while (waited == -EINTR) waited = io_uring_wait_cqe(&ring_, &cqe);
            if (waited < 0) {
                broken = true;
                break;
            }
            const std::size_t i = static_cast<std::size_t>(io_uring_cqe_get_data64(cqe));
            if (i < count && cqe->res >= 0 && static_cast<std::uint32_t>(cqe->res) == requests[i].Length) {
                complete[i] = true;
                pending[i] = 0;
            }
            io_uring_cqe_seen(&ring_, cqe);
        }
        if (broken) {
            // Refused (seccomp, resources): record by record from here on. Tearing the ring down
            // waits for reads still in flight.
            io_uring_queue_exit(&ring_);
            ready_ = false;
        }
#else
        (void)streams, (void)requests, (void)count, (void)buffers, (void)complete, (void)pending;
#endif
    }

#ifdef VK_HAVE_LIBURING
    io_uring ring_{};
#endif
    bool ready_ = false;
};

// The thread's open files: each opened when a read first needs it, and the one read longest ago
// closed when `most` are open, so that a plan over thousands of sources holds few handles. The
// files of one batch stay open together as long as a batch has no more than `most` reads.
class TStreamCache {
public:
    TStreamCache(const std::vector<std::string>& paths, std::size_t most)
        : paths_(paths), streams_(paths.size()), lastUse_(paths.size(), 0), most_(most) {}

    const TfcReadStream* Get(int file) {
        const auto f = static_cast<std::size_t>(file);
        lastUse_[f] = ++clock_;
        if (streams_[f]) return streams_[f].get();
        if (open_.size() >= most_) CloseLeastRecent();
        streams_[f] = TfcReadStream::Open(paths_[f]);
        if (streams_[f]) open_.push_back(f);
        return streams_[f].get();
    }

private:
    void CloseLeastRecent() {
        const auto oldest = std::min_element(open_.begin(), open_.end(),
                                             [&](std::size_t a, std::size_t b) { return lastUse_[a] < lastUse_[b]; });
        streams_[*oldest].reset();
        open_.erase(oldest);
    }

    const std::vector<std::string>& paths_;
    std::vector<std::unique_ptr<TfcReadStream>> streams_;
    std::vector<std::uint64_t> lastUse_;
    std::vector<std::size_t> open_;
    std::uint64_t clock_ = 0;
    std::size_t most_;
};

}  // namespace

void TRecordPrefetch::Start(std::vector<std::string> paths, std::vector<Request> requests,
                            std::shared_ptr<const IRecordDecoder> decoder) {
    Stop();
    for (const Request& request : requests) {
        if (request.File < 0 || static_cast<std::size_t>(request.File) >= paths.size()) return;
    }
    paths_ = std::move(paths);
    requests_ = std::move(requests);
    decoder_ = std::move(decoder);
    if (requests_.empty()) return;
    slots_.clear();
    slots_.resize(kSlots);
    produced_ = consumed_ = 0;
    stopping_ = finished_ = producerWaiting_ = consumerWaiting_ = false;
    usedIoUring_ = false;
    worker_ = std::thread(&TRecordPrefetch::Run, this);
}

void TRecordPrefetch::Stop() {
    if (!worker_.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
    paths_.clear();
    requests_.clear();
    slots_.clear();
    decoder_.reset();
}

TRecordPrefetch::Slot* TRecordPrefetch::NextSlot(std::unique_lock<std::mutex>& lock, const std::string& path,
                                                 std::int64_t offset, std::uint32_t length) {
    const bool expected = consumed_ < requests_.size() && requests_[consumed_].Offset == offset &&
                          requests_[consumed_].Length == length &&
                          paths_[static_cast<std::size_t>(requests_[consumed_].File)] == path;
    if (!expected) {
        lock.unlock();
        Stop();
        return nullptr;
    }
    if (produced_ <= consumed_ && !finished_) {
        consumerWaiting_ = true;
        changed_.wait(lock, [&] { return produced_ > consumed_ || finished_; });
        consumerWaiting_ = false;
    }
    if (produced_ <= consumed_) return nullptr;
    return &slots_[consumed_ % kSlots];
}

void TRecordPrefetch::Consumed(std::unique_lock<std::mutex>& lock) {
    ++consumed_;
    const bool wake = producerWaiting_ && produced_ - consumed_ <= kSlots / 2;
    lock.unlock();
    if (wake) changed_.notify_all();
}

bool TRecordPrefetch::Take(const std::string& path, std::int64_t offset, std::uint32_t length, std::string& bytes) {
    if (!Active()) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    Slot* slot = NextSlot(lock, path, offset, length);
    if (!slot) return false;
    const bool complete = slot->Complete;
    if (complete) bytes.swap(slot->Bytes);
    Consumed(lock);
    return complete;
}

bool TRecordPrefetch::Take(const std::string& path, std::int64_t offset, std::uint32_t length,
                           std::unique_ptr<TPrefetchedRecord>& record) {
    if (!Active() || !decoder_) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    Slot* slot = NextSlot(lock, path, offset, length);
    if (!slot) return false;
    // A slot that was filled without its record (out of memory on the thread) is no record.
    const bool complete = slot->Complete && slot->Record;
    if (complete) record.swap(slot->Record);
    Consumed(lock);
    return complete;
}

void TRecordPrefetch::Run() {
    try {
        Produce();
    } catch (...) {
        // Out of memory: the reader reads for itself from here on.
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void TRecordPrefetch::DecodeBatch(std::size_t first, std::size_t count, std::vector<std::string>& bytes,
                                  std::vector<std::unique_ptr<TPrefetchedRecord>>& records,
                                  const std::vector<char>& complete) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!complete[i]) continue;
        if (!records[i]) records[i] = decoder_->NewRecord();
        decoder_->Decode(requests_[first + i].File, bytes[i], *records[i]);
    }
}

void TRecordPrefetch::Produce() {
    TBatchReader reader(AllowIoUring, static_cast<unsigned>(kBatch));
    TStreamCache files(paths_, kBatch);
    std::vector<const TfcReadStream*> streams(kBatch);
    std::vector<std::string> batch(kBatch);
    std::vector<std::unique_ptr<TPrefetchedRecord>> records(kBatch);
    std::vector<char> complete(kBatch);
    for (std::size_t next = 0; next < requests_.size();) {
        std::size_t end;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!stopping_ && next - consumed_ >= kSlots) {
                producerWaiting_ = true;
                changed_.wait(lock, [&] { return stopping_ || next - consumed_ <= kSlots / 2; });
                producerWaiting_ = false;
            }
            if (stopping_) return;
            end = std::min({requests_.size(), consumed_ + kSlots, next + kBatch});
            // The slots' old buffers and records are reused.
            for (std::size_t i = next; i < end; ++i) {
                batch[i - next].swap(slots_[i % kSlots].Bytes);
                records[i - next].swap(slots_[i % kSlots].Record);
            }
        }
        for (std::size_t i = next; i < end; ++i) streams[i - next] = files.Get(requests_[i].File);
        reader.Read(streams, requests_.data() + next, end - next, batch, complete);
        usedIoUring_ = reader.UsesIoUring();
        if (decoder_) DecodeBatch(next, end - next, batch, records, complete);
        bool wake;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t i = next; i < end; ++i) {
                Slot& slot = slots_[i % kSlots];
                slot.Bytes.swap(batch[i - next]);
                slot.Record.swap(records[i - next]);
                slot.Complete = complete[i - next] != 0;
            }
            produced_ = end;
            wake = consumerWaiting_;
        }
        if (wake) changed_.notify_all();
        next = end;
    }
}

}  // namespace vk
