#include "converter/record_prefetch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vk {

namespace {

// Reads up to `count` bytes at `offset`; the number that arrived.
std::size_t ReadFully(int fd, std::int64_t offset, char* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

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
    std::vector<int> fds(paths_.size(), -1);
    for (std::size_t i = 0; i < paths_.size(); ++i) fds[i] = ::open(paths_[i].c_str(), O_RDONLY | O_CLOEXEC);
    try {
        Produce(fds);
    } catch (...) {
        // Out of memory: the reader reads for itself from here on.
    }
    for (const int fd : fds) {
        if (fd >= 0) ::close(fd);
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

void TRecordPrefetch::Produce(const std::vector<int>& fds) {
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
        const bool known = fds[static_cast<std::size_t>(request.File)] >= 0;
        bytes.resize(request.Length);
        const std::size_t n =
            known ? ReadFully(fds[static_cast<std::size_t>(request.File)], request.Offset, bytes.data(), request.Length) : 0;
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
