#include "converter/read_in_halves.h"

#include <chrono>
#include <exception>
#include <system_error>

#include "common/error_texts.h"
#include "common/user_interaction.h"

namespace vk {

TOperationResult ReadInHalves(TfcSourceLoader& loader, TfcSourceLoader* reader, int count, TProgressInfo& progress,
                              const std::string& text, const THalfReader& readHalf) {
    int half = count;
    std::string secondError;
    std::atomic<bool> stop = false;  // the user cancelled or the first half failed: the other ends too
    std::atomic<bool> secondDone = false;
    std::thread second;
    if (reader) {
        half = count / 2;
        try {
            second = std::thread([&] {
                try {
                    secondError = readHalf(*reader, half, count, true, nullptr, stop);
                } catch (const std::exception& e) {
                    secondError = UserErrorText(e);
                }
                secondDone = true;
            });
        } catch (const std::system_error&) {
            half = count;  // no thread to be had: this thread reads everything
        }
    }
    std::string error;
    try {
        progress.Restart(half, text);
        error = readHalf(loader, 0, half, false, &progress, stop);
    } catch (...) {
        stop = true;
        if (second.joinable()) second.join();  // a running thread must not outlive its data
        throw;
    }
    if (!error.empty()) stop = true;  // an error of the first half comes first anyway
    AwaitOtherHalf(second, secondDone, &progress, stop);
    // Either half stops with the cancel's text when the user cancelled; the progress knows.
    TOperationResult result;
    if (progress.Cancelled())
        result.SetCancelled();
    else
        result.SetFailed(error.empty() ? secondError : error);
    return result;
}

bool AwaitOtherHalf(std::thread& worker, const std::atomic<bool>& done, TProgressInfo* progress,
                    std::atomic<bool>& stop) {
    bool cancelled = false;
    while (worker.joinable() && !done) {
        UserInteraction().ProcessMessages();
        if (progress && progress->Cancelled()) {
            stop = true;
            cancelled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (worker.joinable()) worker.join();
    return cancelled;
}

}  // namespace vk
