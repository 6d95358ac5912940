#pragma once
// The result list of a conversion run: the global record number and the sort key of every
// accepted record, and its sort.
#include <string>
#include <vector>

#include "common/progress_info.h"

namespace vk {

struct TfcResultListItem {
    int RecordIndex = -1;  // global record number
    std::string SortKey;
};
using TfcResultList = std::vector<TfcResultListItem>;

// Sorts `results` by SortKey (locale-aware, case-sensitive); equal keys keep the order of their
// records. A list of `parallelMinimum` results or more is sorted in two halves at the same time.
// `progress` (if any) advances in groups of comparisons; when the user cancels, the sort raises
// "Abbruch durch den Benutzer." and leaves the list as it was.
void SortResultList(TfcResultList& results, TProgressInfo* progress, int parallelMinimum);

}  // namespace vk
