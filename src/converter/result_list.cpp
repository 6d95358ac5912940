#include "converter/result_list.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>

#include "common/work_feedback.h"
#include "converter/collation.h"
#include "converter/read_in_halves.h"

namespace vk {

void SortResultList(TfcResultList& results, TProgressInfo* progress, int parallelMinimum) {
    // The keys are compared in place: collation keys built in advance would take about eleven
    // bytes per key character for every result. Each result's key prefix travels with it, so
    // that most comparisons decide without reaching the key. Equal keys keep the order of the
    // records, whichever way the sort went.
    struct Entry {
        TSortPrefix prefix;
        std::size_t result;
    };
    TSortPrefixLayout layout;
    for (const TfcResultListItem& item : results) layout.See(item.SortKey);
    layout.Finish();
    std::vector<Entry> order;
    order.reserve(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) order.push_back({layout.PrefixOf(results[i].SortKey), i});
    const auto before = [&results](const Entry& a, const Entry& b) {
        const int byKey = CompareSortKeys(results[a.result].SortKey, a.prefix, results[b.result].SortKey, b.prefix);
        return byKey != 0 ? byKey < 0 : a.result < b.result;
    };
    // A large sort tells the progress about its comparisons in groups: a step per comparison
    // cost a third of the sort. A group is a thousandth of the results at most, so the bar and
    // the cancel button still answer at once.
    const int group = static_cast<int>(std::clamp<std::size_t>(results.size() / 1024, 1, 64));
    // A large list is sorted in two halves at the same time, which are merged then; this
    // thread's comparisons stand for both halves' on the bar.
    const bool twoHalves = static_cast<long long>(order.size()) >= parallelMinimum;
    const auto middle = order.begin() + static_cast<std::ptrdiff_t>(twoHalves ? order.size() / 2 : order.size());
    std::atomic<bool> stop = false;
    std::atomic<bool> secondDone = false;
    std::thread second;
    if (twoHalves) {
        try {
            second = std::thread([&] {
                int uncounted = 0;
                try {
                    std::sort(middle, order.end(), [&](const Entry& a, const Entry& b) {
                        if (++uncounted == group) {
                            uncounted = 0;
                            if (stop.load(std::memory_order_relaxed)) throw EUserCancel();
                        }
                        return before(a, b);
                    });
                } catch (const std::exception&) {
                    // Only ever ends early because this thread's half was cancelled.
                }
                secondDone = true;
            });
        } catch (const std::system_error&) {
            std::sort(middle, order.end(), before);  // no thread to be had
        }
    }
    try {
        int uncounted = 0;
        const int step = twoHalves ? 2 * group : group;
        std::sort(order.begin(), middle, [&](const Entry& a, const Entry& b) {
            if (++uncounted == group) {
                uncounted = 0;
                if (progress && !progress->Step(step)) throw EUserCancel();
            }
            return before(a, b);
        });
    } catch (...) {
        stop = true;
        if (second.joinable()) second.join();
        throw;
    }
    if (AwaitOtherHalf(second, secondDone, progress, stop)) throw EUserCancel();
    std::inplace_merge(order.begin(), middle, order.end(), before);
    // The results are put into their order in place, cycle by cycle, rather than moved into a
    // second list: that list would be as large as the first and all of it new memory.
    constexpr std::size_t kPlaced = SIZE_MAX;
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start].result == kPlaced) continue;
        TfcResultListItem first = std::move(results[start]);
        std::size_t to = start;
        for (;;) {
            const std::size_t from = order[to].result;
            order[to].result = kPlaced;
            if (from == start) {
                results[to] = std::move(first);
                break;
            }
            results[to] = std::move(results[from]);
            to = from;
        }
    }
    if (progress) progress->SetPosition(progress->Maximum());
}

}  // namespace vk
