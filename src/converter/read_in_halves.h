#pragma once
// The records of a large delivery read in two halves at the same time: the first on the user
// interface thread with progress and cancel, the second on another thread through a second
// loader over the same files. The statistics and the run's filter pass both read this way.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "common/operation_result.h"
#include "common/progress_info.h"
#include "converter/source_loader.h"

namespace vk {

// Reads records [first, last) through `loader`, the second half's reader when `second`;
// returns the text of the first record that fails, else nothing. `progress` is given on the
// user interface thread only; `stop` tells the other half to end.
using THalfReader = std::function<std::string(TfcSourceLoader& loader, int first, int last, bool second,
                                              TProgressInfo* progress, std::atomic<bool>& stop)>;

// Reads records [0, count) with `readHalf`, through `loader` on this thread: with a `reader`, the
// second half at the same time on another thread. The window goes on taking events (and a
// cancel) while this thread waits for the other. Cancelled when the user cancelled, else failed
// with the first half's error, else with the second's.
TOperationResult ReadInHalves(TfcSourceLoader& loader, TfcSourceLoader* reader, int count, TProgressInfo& progress,
                              const std::string& text, const THalfReader& readHalf);

// Waits until `worker` has set `done` and joins it; the window goes on taking events
// meanwhile, and a cancel on `progress` sets `stop` (for the worker) and gives true.
bool AwaitOtherHalf(std::thread& worker, const std::atomic<bool>& done, TProgressInfo* progress,
                    std::atomic<bool>& stop);

}  // namespace vk
