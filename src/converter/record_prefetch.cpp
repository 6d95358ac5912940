#include "converter/record_prefetch.h"

namespace vk {

void TRecordPrefetch::Start(std::vector<std::string> paths, std::vector<Request> requests) {
    Stop();
    for (const Request& request : requests) {
        if (request.File < 0 || static_cast<std::size_t>(request.File) >= paths.size()) return;
    }
    paths_ = std::move(paths);
    requests_ = std::move(requests);
    if (requests_.empty()) return;
    slots_.assign(kSlots, Slot());
    produced_ = consumed_ = 0;
    stopping_ = finished_ = producerWaiting_ = consumerWaiting_ = false;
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
}

bool TRecordPrefetch::Take(const std::string& path, std::int64_t offset, std::uint32_t length, std::string& bytes) {
    if (!Active()) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    const bool expected = consumed_ < requests_.size() && requests_[consumed_].Offset == offset &&
                          requests_[consumed_].Length == length &&
                          paths_[static_cast<std::size_t>(requests_[consumed_].File)] == path;
    if (!expected) {
        lock.unlock();
        Stop();
        return false;
    }
    if (produced_ <= consumed_ && !finished_) {
        consumerWaiting_ = true;
        changed_.wait(lock, [&] { return produced_ > consumed_ || finished_; });
        consumerWaiting_ = false;
    }
    if (produced_ <= consumed_) return false;
    Slot& slot = slots_[consumed_ % kSlots];
    const bool complete = slot.Complete;
    if (complete) bytes.swap(slot.Bytes);
    ++consumed_;
    const bool wake = producerWaiting_ && produced_ - consumed_ <= kSlots / 2;
    lock.unlock();
    if (wake) changed_.notify_all();
    return complete;
}

void TRecordPrefetch::Run() {
    try {
        std::vector<std::unique_ptr<TfcReadStream>> streams;
        for (const std::string& path : paths_) streams.push_back(TfcReadStream::Open(path));
        Produce(streams);
    } catch (...) {
        // Out of memory: the reader reads for itself from here on.
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void TRecordPrefetch::Produce(const std::vector<std::unique_ptr<TfcReadStream>>& streams) {
    std::string bytes;
    for (std::size_t next = 0; next < requests_.size(); ++next) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!stopping_ && next - consumed_ >= kSlots) {
                producerWaiting_ = true;
                changed_.wait(lock, [&] { return stopping_ || next - consumed_ <= kSlots / 2; });
                producerWaiting_ = false;
            }
            if (stopping_) return;
            bytes.swap(slots_[next % kSlots].Bytes);  // the slot's old buffer is reused
        }
        const Request& request = requests_[next];
        const TfcReadStream* stream = streams[static_cast<std::size_t>(request.File)].get();
        bytes.resize(request.Length);
        const std::size_t n = stream ? stream->ReadAt(request.Offset, bytes.data(), request.Length) : 0;
        bool wake;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            Slot& slot = slots_[next % kSlots];
            slot.Bytes.swap(bytes);
            slot.Complete = n == request.Length;
            produced_ = next + 1;
            wake = consumerWaiting_;
        }
        if (wake) changed_.notify_all();
    }
}

}  // namespace vk
