#include "common/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

namespace vk {
namespace {

std::atomic<int> receivedSignal{0};
std::atomic<int> notifyFd{-1};  // the pipe's write end
int readFd = -1;

static_assert(std::atomic<int>::is_always_lock_free, "used in a signal handler");

void OnStopSignal(int signal) {
    int none = 0;
    receivedSignal.compare_exchange_strong(none, signal);
    if (const int fd = notifyFd.load(); fd >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
        errno = saved;
    }
}

}  // namespace

void InstallStopSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            readFd = fds[0];
            notifyFd = fds[1];
        }
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        // Interrupted system calls go on; the handler's mark is looked at by the running step.
        // The second signal finds the default action again and ends the program.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            // A signal ignored by whoever started the program (nohup) stays ignored.
            struct sigaction previous {};
            if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
            ::sigaction(signal, &action, nullptr);
        }
    });
}

int StopSignal() { return receivedSignal.load(std::memory_order_relaxed); }

int StopSignalDescriptor() { return readFd; }

void SetStopSignalForTest(int signal) { receivedSignal = signal; }

}  // namespace vk
