/*
 * Drives the record manager of a conversion. Statistics count the source records and collect each
 * filter's distinct values. A run reads every record again, keeps those the active filters accept
 * together with their sort keys, and sorts them. AfterConstruction must run first, so that the
 * creation slots supply the filters, sort fields, loader and field managers. Both passes split
 * large deliveries across two loaders through ReadInHalves, narrow what the main loader reads with
 * ScopedReadScope, and report to a cancellable TProgressInfo. Settings read from the configuration
 * pool wait in SavedFilters and SavedSortFields until statistics have values to match them
 * against.
 */
#include "converter/custom_manager.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>

#include "common/error_texts.h"
#include "common/file_utils.h"
#include "common/format.h"
#include "common/regional.h"
#include "common/text_utils.h"
#include "common/work_feedback.h"
#include "converter/converter_texts.h"
#include "converter/read_in_halves.h"
#include "storage/var_pool.h"

namespace vk {

namespace {

// Written by SaveToPool. LoadFromPool accepts any version from 0 up and treats 0 and 1 as older
// layouts.
constexpr std::int32_t kManagerBlockVersion = 2;

// Splits a comma-separated list into its non-empty, trimmed items.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // The <= keeps the item after the last comma. For example, "a, ,b" yields a and b: the blank
    // middle item is dropped because find_first_not_of finds nothing in it. An empty text gives
    // one empty item, which is dropped, so the result is an empty vector.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        // Only spaces are trimmed; tabs stay part of the item.
        const auto first = item.find_first_not_of(' ');
        const auto last = item.find_last_not_of(' ');
        if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
        start = end + 1;
    }
    return items;
}

// Narrows the loader's reads for one pass and widens them again however the pass ends.
class ScopedReadScope {
public:
    ScopedReadScope(TfcSourceLoader& loader, TfcReadScope scope) : loader_(loader) { loader_.ReadScope = scope; }
    // Restores Whole on every exit from the pass, including a throw or an early return, so later
    // reads are no longer narrowed.
    ~ScopedReadScope() { loader_.ReadScope = TfcReadScope::Whole; }
    ScopedReadScope(const ScopedReadScope&) = delete;
    ScopedReadScope& operator=(const ScopedReadScope&) = delete;

private:
    TfcSourceLoader& loader_;
};

}  // namespace

TfcCustomManager::TfcCustomManager(std::string folder) : Folder(std::move(folder)) {}

TfcCustomManager::~TfcCustomManager() = default;

// The slots run first so that the managers initialized with this manager find the filters, sort
// fields and loader already in place. Either manager may be absent, since the base slot creates
// none. The export manager's definitions are then filled with its defaults.
void TfcCustomManager::AfterConstruction() {
    CreateFilters();
    CreateSortFields();
    CreateLoader();
    CreateDataFieldManagers();
    if (DataFields) DataFields->Initialize(this);
    if (ExportFields) {
        ExportFields->Initialize(this);
        ExportFields->GetDefaultFields(*ExportFields->Defs);
    }
}

void TfcCustomManager::CreateFilters() { Filters.Clear(); }

void TfcCustomManager::CreateSortFields() { SortFields.Clear(); }

void TfcCustomManager::CreateLoader() {}

void TfcCustomManager::CreateDataFieldManagers() {}

// ---- Statistics

namespace {

// The bytes of all sources: the scale of the steps that read whole files.
std::int64_t SourceBytes(const TfcSourceFiles& files) {
    std::int64_t total = 0;
    // Negative sizes are clamped to zero, so one unreadable entry cannot pull the total below the
    // other files' bytes.
    for (int i = 0; i < files.Count(); ++i) total += std::max<std::int64_t>(FileSize(files.Items(i).FileName), 0);
    return total;
}

// Shows the file bytes that ReportWork announces as a share of `total` on `progress`.
TWorkFeedback BytesOnProgress(TProgressInfo& progress, std::int64_t total) {
    // The running sum lives in the mutable capture, so each report adds its units. Returning false
    // asks the reporter to stop once the user cancels. The lambda holds progress by reference, so
    // it must not outlive it; both callers destroy the feedback first.
    return [&progress, total, done = std::int64_t{0}](std::int64_t units, std::int64_t) mutable {
        done += units;
        progress.SetShare(done, total);
        return !progress.Cancelled();
    };
}

}  // namespace

void TfcCustomManager::CalcStatistics() {
    // Reset to success first, so the early return on StatisticsDone carries no stale failure.
    SetSucceeded();
    if (StatisticsDone) return;
    if (!Loader) {
        SetFailed(fc_texts::kNoSource);
        return;
    }
    // The format checks, the record-position scans and the reading of every record can take
    // minutes on a large delivery: all of it shows progress and can be cancelled.
    TProgressInfo progress(std::string(), fc_texts::kStatisticsChecking, 1000, fc_texts::kStatisticsTitle,
                           ProgressClock);
    // Lives to the end of the method, so byte reports during checking, counting and collecting all
    // advance whatever phase the progress is in.
    const ScopedWorkFeedback feedback(BytesOnProgress(progress, SourceBytes(Loader->Files)));
    Loader->CheckFiles();
    if (!Loader->Succeeded()) {
        // The loader's failure becomes this manager's result, and the files are left as they are.
        TakeResult(*Loader);
        return;
    }
    try {
        // Old results and filter values are dropped before counting. On failure the values are
        // cleared again at the end, so no mix of old and new values remains.
        ClearResults();
        Filters.ClearValues();
        progress.Restart(1000, fc_texts::kStatisticsCounting);
        const int count = Loader->CountRecords();
        if (!Loader->Succeeded()) {
            TakeResult(*Loader);
        } else {
            CollectValues(count, progress);
        }
        // Sorting the values and marking StatisticsDone happen only after a complete collection. A
        // failed or cancelled pass therefore leaves StatisticsDone false, and the next call starts
        // over.
        if (Succeeded()) {
            for (int j = 0; j < Filters.Count(); ++j) {
                UserInteraction().ProcessMessages();
                Filters[j].SortValues();
            }
            StatisticsDone = true;
            statisticsRecordCount_ = count;
            // Saved settings can only be matched once the values exist, so they are applied here,
            // after collection.
            ApplySavedSettings();
        }
    } catch (const std::exception& e) {
        SetFailed(e);
    }
    if (!Succeeded()) Filters.ClearValues();
    // Reached on both success and failure of counting and collecting.
    Loader->CloseFiles();
}

void TfcCustomManager::CollectValues(int recordCount, TProgressInfo& progress) {
    // Narrows the main loader for this pass; the second reader is narrowed by hand below.
    const ScopedReadScope scope(*Loader, TfcReadScope::Filters);
    Loader->StartCollecting();
    // Pointers into Filters, so the first half counts straight into each filter's own list, with
    // index j matching filter j.
    std::vector<TfcFilterValues*> values;
    for (int j = 0; j < Filters.Count(); ++j) values.push_back(&Filters[j].Values);
    // The two halves of a large delivery are read at the same time: reading and parsing is most
    // of the statistics' work.
    std::unique_ptr<TfcSourceLoader> reader;
    // Below ParallelStatisticsMinimum, or when the loader offers no reader, the reader stays empty
    // and ReadInHalves receives null.
    if (recordCount >= ParallelStatisticsMinimum) reader = Loader->NewStatisticsReader();
    if (reader) {
        reader->ReadScope = TfcReadScope::Filters;
        reader->StartCollecting();
    }
    const TOperationResult read =
        ReadInHalves(*Loader, reader.get(), recordCount, progress, fc_texts::kStatisticsCollecting,
                     [&](TfcSourceLoader& loader, int first, int last, bool second, TProgressInfo* halfProgress,
                         std::atomic<bool>& stop) {
                         // The first half counts into the filters' lists and reports through
                         // halfProgress. The second half gets no progress; only the shared stop
                         // flag ends it early.
                         if (!second) return CollectRange(loader, first, last, values, halfProgress, stop);
                         // The reader counts into itself; these lists only satisfy the interface.
                         std::vector<TfcFilterValues> unused(values.size());
                         std::vector<TfcFilterValues*> pointers;
                         for (TfcFilterValues& list : unused) pointers.push_back(&list);
                         return CollectRange(loader, first, last, pointers, nullptr, stop);
                     });
    // A failed or cancelled half ends the method here, before merging and before FinishCollecting.
    if (!read.Succeeded()) {
        TakeResult(read);
        return;
    }
    // The second reader's counts are merged into the main loader first, so FinishCollecting sees
    // both halves.
    if (reader) Loader->MergeCollected(*reader);
    // Tens of thousands of distinct values take a moment each step: the window goes on between them.
    for (int j = 0; j < Filters.Count(); ++j) {
        UserInteraction().ProcessMessages();
        Loader->FinishCollecting(j, Filters[j].Values);
    }
}

std::string TfcCustomManager::CollectRange(TfcSourceLoader& loader, int first, int last,
                                           const std::vector<TfcFilterValues*>& values, TProgressInfo* progress,
                                           std::atomic<bool>& stop) {
    try {
        for (int i = first; i < last; ++i) {
            // Every 1024 records: the statistics of a record take well under a microsecond.
            if (((i - first) & 1023) == 0) {
                // The flag is set by the other half or by a cancel here; relaxed loads are enough
                // because only the flag itself is read.
                if (stop.load(std::memory_order_relaxed)) return fc_texts::kUserAbort;
                if (progress) {
                    // The position is relative to the range start, so each half's progress counts
                    // from zero.
                    progress->SetPosition(i - first);
                    if (progress->Cancelled()) {
                        // Setting stop lets the other half end at its next check instead of
                        // reading to its end.
                        stop = true;
                        return fc_texts::kUserAbort;
                    }
                }
            }
            loader.SelectRecord(i);
            // A record that fails ends the range with the loader's text; an empty return means the
            // whole range was read.
            if (!loader.Succeeded()) return loader.ErrorText;
            for (std::size_t j = 0; j < values.size(); ++j) loader.CollectFilterValue(static_cast<int>(j), *values[j]);
        }
    } catch (const std::exception& e) {
        // Exceptions become the returned text, like read failures, so every outcome of a range is
        // a string.
        return UserErrorText(e);
    }
    return {};
}

void TfcCustomManager::ApplySavedSettings() {
    try {
        ApplySavedFilters();
        ApplySavedSortOrder();
    } catch (const std::exception&) {
        for (int i = 0; i < SavedFilters.Count(); ++i) SavedFilters[i].Values.Clear();
    }
}

void TfcCustomManager::ApplySavedFilters() {
    for (int i = 0; i < SavedFilters.Count(); ++i) {
        const TfcCustomFilter& saved = SavedFilters[i];
        // Saved filters are matched by key, so a saved filter the format no longer has is skipped.
        const int j = Filters.IndexOfKey(saved.Key);
        if (j < 0) continue;
        TfcCustomFilter& current = Filters[j];
        // All current values start deselected. Only values found in both lists take the saved
        // selection; saved values that were not collected are dropped.
        current.Values.DeselectAll();
        for (int v = 0; v < saved.Values.Count(); ++v) {
            const int k = current.Values.IndexOf(saved.Values[v].Value);
            if (k >= 0) current.Values.Select(k, saved.Values[v].Selected());
        }
        // A saved active filter stays active only if at least one of its values is still selected.
        // For example, a filter saved with a single value that no longer occurs comes back
        // inactive, so CheckFilters does not fail on it.
        current.Active = saved.Active && current.Values.SelectedCount() > 0;
    }
}

void TfcCustomManager::ApplySavedSortOrder() {
    // A saved order with a different field count is ignored as a whole.
    if (SavedSortFields.Count() != SortFields.Count()) return;
    for (int j = 0; j < SavedSortFields.Count(); ++j) {
        // Moving the field with each saved number to position j, for j = 0, 1 and so on, builds
        // the saved order from the front. For example, with current order 1,2,3 and saved order
        // 3,1,2, field 3 moves from 2 to 0, giving 3,1,2, and fields 1 and 2 are already in place.
        const int k = SortFields.IndexOfNumber(SavedSortFields[j].Number);
        if (k >= 0) SortFields.Move(k, j);
    }
}

void TfcCustomManager::StoreSettings() {
    // Snapshots the current state into the lists that ApplySavedSettings reads after the next
    // statistics.
    SavedFilters.Assign(Filters);
    SavedSortFields = SortFields;
}

bool TfcCustomManager::HasSavedFilterOrSort() const {
    // Once statistics have run, saved settings have already been applied, so nothing counts as
    // waiting.
    if (StatisticsDone) return false;
    for (int i = 0; i < SavedFilters.Count(); ++i)
        if (SavedFilters[i].Active) return true;
    if (SavedSortFields.Count() != SortFields.Count()) return false;  // ApplySavedSortOrder ignores it too
    // Compared position by position: any field number out of place means an order other than the
    // current one.
    for (int i = 0; i < SavedSortFields.Count(); ++i)
        if (SavedSortFields[i].Number != SortFields[i].Number) return true;
    return false;
}

void TfcCustomManager::ClearSavedSettings() {
    SavedFilters.Clear();
    SavedSortFields.Clear();
}

// ---- Run

void TfcCustomManager::Run() {
    SetSucceeded();
    // Cleared up front, so a run that fails while counting leaves no results from the previous
    // run.
    ClearResults();
    if (!Loader) {
        SetFailed(fc_texts::kNoSource);
        return;
    }
    // Without statistics before, counting scans the files: that shows progress too.
    Progress = std::make_unique<TProgressInfo>(std::string(), fc_texts::kStatisticsCounting, 1000, fc_texts::kRunTitle,
                                               ProgressClock);
    int count = 0;
    {
        const ScopedWorkFeedback feedback(BytesOnProgress(*Progress, SourceBytes(Loader->Files)));
        try {
            // A throw while counting is stored on the loader, so the single check below handles
            // thrown and reported failures alike.
            count = Loader->CountRecords();
        } catch (const std::exception& e) {
            Loader->SetFailed(e);
        }
    }
    if (!Loader->Succeeded()) {
        TakeResult(*Loader);
        // Progress exists only during a run, so every exit resets it.
        Progress.reset();
        return;
    }
    // Filtering steps once per record, so the record count is the phase's total.
    Progress->Restart(count, fc_texts::kRunFiltering);
    try {
        FilterRecords(count);
        if (Succeeded() && !SortFields.Empty()) {
            // The sort phase is sized at 30 steps per result and clamped because Restart takes an
            // int. For example, 100,000 results give 3,000,000 steps, while more than 71,582,788
            // results would overflow an int without the clamp.
            const long long steps = 30LL * static_cast<long long>(Results.size());
            Progress->Restart(static_cast<int>(std::min<long long>(steps, INT_MAX)), fc_texts::kRunSorting);
            SortResults();
        }
    } catch (const std::exception& e) {
        SetFailed(e);
    }
    // A failed or cancelled run leaves an empty result list, never a partial one.
    if (!Succeeded()) ClearResults();
    Progress.reset();
    // Planned after a failure too, then with an empty list.
    PlanResultReads();
    Loader->CloseFiles();
}

// The export reads the results in list order next.
void TfcCustomManager::PlanResultReads() {
    std::vector<int> records;
    records.reserve(Results.size());
    // Record numbers in result order, which is the sorted order when sort fields exist.
    for (const TfcResultListItem& item : Results) records.push_back(item.RecordIndex);
    Loader->PlanReads(records);
}

void TfcCustomManager::FilterRecords(int recordCount) {
    const ScopedReadScope scope(*Loader, TfcReadScope::FiltersAndSort);
    // Without an active filter every record is a result: a list grown step by step would copy
    // itself and touch about twice the memory.
    bool filtered = false;
    for (int j = 0; j < Filters.Count(); ++j) {
        filtered = filtered || Filters[j].Active;
        Filters[j].Values.SelectedIndexes();  // brought up to date here: both halves only read them
    }
    // A negative count reserves nothing.
    if (!filtered) Results.reserve(static_cast<std::size_t>(std::max(recordCount, 0)));
    std::unique_ptr<TfcSourceLoader> reader;
    if (recordCount >= ParallelStatisticsMinimum) reader = Loader->NewStatisticsReader();
    // Set by hand, because ScopedReadScope only covers the main loader.
    if (reader) reader->ReadScope = TfcReadScope::FiltersAndSort;
    // The second half appends to its own list, so the two halves never share a vector. Its results
    // are appended after the first half's.
    TfcResultList secondResults;
    TakeResult(ReadInHalves(*Loader, reader.get(), recordCount, *Progress, fc_texts::kRunFiltering,
                            [&](TfcSourceLoader& loader, int first, int last, bool second, TProgressInfo* halfProgress,
                                std::atomic<bool>& stop) {
                                TfcResultList& results = second ? secondResults : Results;
                                if (second && !filtered) results.reserve(static_cast<std::size_t>(last - first));
                                return FilterRange(loader, first, last, results, halfProgress, stop);
                            }));
    // On failure the second half's results go away with secondResults, and Run then clears
    // Results.
    if (!Succeeded()) return;
    Results.insert(Results.end(), std::make_move_iterator(secondResults.begin()),
                   std::make_move_iterator(secondResults.end()));
}

std::string TfcCustomManager::FilterRange(TfcSourceLoader& loader, int first, int last, TfcResultList& results,
                                          TProgressInfo* progress, std::atomic<bool>& stop) {
    for (int i = first; i < last; ++i) {
        // The stop flag is checked every 1024 records; the progress below is stepped on every
        // record.
        if (((i - first) & 1023) == 0 && stop.load(std::memory_order_relaxed)) return fc_texts::kUserAbort;
        // A step per record: the progress reads its clock only now and then.
        if (progress && !progress->Step(1)) {
            stop = true;
            return fc_texts::kUserAbort;
        }
        loader.SelectRecord(i);
        if (!loader.Succeeded()) return loader.ErrorText;
        // A rejected record leaves nothing behind. An accepted one keeps only its number and its
        // sort key.
        if (!Accepts(loader)) continue;
        TfcResultListItem item;
        item.RecordIndex = i;
        // Keys are mostly of one length: one allocation per key instead of one per growth.
        if (!results.empty()) item.SortKey.reserve(results.back().SortKey.size());
        loader.BuildSortKey(SortFields, item.SortKey);
        results.push_back(std::move(item));
    }
    return {};
}

bool TfcCustomManager::Accepts(TfcSourceLoader& loader) const {
    for (int j = 0; j < Filters.Count(); ++j) {
        // Inactive filters are skipped. A record must match every active filter, so with none
        // active every record passes.
        if (Filters[j].Active && !loader.MatchesFilter(j, Filters[j].Values)) return false;
    }
    return true;
}

// The sort itself lives with the result list; the manager lends it the run's progress.
void TfcCustomManager::SortResults() { SortResultList(Results, Progress.get(), ParallelStatisticsMinimum); }

// Outside a run there is no progress, and stepping returns true.
bool TfcCustomManager::ProgressStep() { return !Progress || Progress->Step(1); }

bool TfcCustomManager::CheckFilters() {
    for (int i = 0; i < Filters.Count(); ++i) {
        // Fails at the first active filter with nothing selected, putting its caption into the
        // failure text.
        if (Filters[i].Active && Filters[i].Values.SelectedCount() == 0) {
            SetFailed(Format(fc_texts::kFilterNothingSelected, Filters[i].Caption));
            return false;
        }
    }
    return true;
}

// ---- Texts for the main window

std::string TfcCustomManager::GetFilterInfo() const {
    std::string text = StatisticsDone ? Filters.GetSummary() : std::string(fc_texts::kStatisticsMissing);
    if (OverwriteFiles) {
        // The separator only goes between two parts, never at the start.
        if (!text.empty()) text += "; ";
        text += fc_texts::kOverwriteFiles;
    }
    return text;
}

std::string TfcCustomManager::GetStatisticsInfo() {
    // Before statistics, the loader counts the records anew on each call; without a loader the
    // count is 0.
    const int count = StatisticsDone ? statisticsRecordCount_ : (Loader ? Loader->CountRecords() : 0);
    std::string text = CountText(count, fc_texts::kRecordSingular, fc_texts::kRecordPlural, false, true);
    const std::string filters = Filters.GetStatistics();
    if (!filters.empty()) text += "; " + filters;
    return text;
}

// ---- Sources and results

void TfcCustomManager::ResetStatistics() {
    Filters.ClearValues();
    // Clearing the flag makes the next CalcStatistics collect again instead of returning early.
    StatisticsDone = false;
    ClearResults();
}

void TfcCustomManager::ClearSources() {
    ResetStatistics();
    // Statistics are reset as well, because they counted the files being removed.
    if (Loader) Loader->Files.ClearAll();
}

void TfcCustomManager::SelectResult(int i) {
    if (!Loader) return;
    // An index outside the results fails on the loader instead of throwing; callers read the error
    // there.
    if (i < 0 || i >= ResultCount()) {
        Loader->SetFailed(Format(fc_texts::kIndexOutOfRange, i));
        return;
    }
    // Maps the result position to the global record number kept in the result.
    Loader->SelectRecord(Results[static_cast<std::size_t>(i)].RecordIndex);
}

void TfcCustomManager::ReadResultRecord(int index) {
    if (!Loader) throw Exception(fc_texts::kNoSource);
    // The loader is reset first, so an earlier failure is not taken for this read's.
    Loader->SetSucceeded();
    SelectResult(index);
    if (!Loader->Succeeded()) throw Exception(Loader->ErrorText);
}

// ---- Configuration

void TfcCustomManager::SaveToPool(TVarPool& pool) {
    // Always writes version 2: filters, then sort fields, then field definitions, the order in
    // which LoadFromPool reads them back.
    pool.BeginBlock(kManagerBlockVersion);
    // Settings loaded from a file wait in the saved lists until statistics apply them; a save
    // before that keeps them instead of writing the empty, inactive filters.
    const bool waiting = !StatisticsDone && (SavedFilters.Count() > 0 || !SavedSortFields.Empty());
    (waiting ? SavedFilters : Filters).SaveToPool(pool);
    (waiting ? SavedSortFields : SortFields).SaveToPool(pool);
    if (ExportFields) {
        ExportFields->Defs->SaveToPool(pool);
    } else {
        // Without an export manager an empty definition list is written, so the block keeps its
        // layout.
        TDataFieldDefsEx().SaveToPool(pool);
    }
    pool.EndBlock();
}

void TfcCustomManager::LoadFromPool(TVarPool& pool) {
    // Any version is accepted. Version 0 has its own layout, version 1 carries two extra booleans
    // that are read and dropped, and 2 or later is read as the current layout.
    const std::int32_t version = pool.BeginBlock(0, INT32_MAX);
    if (version == 0) {
        LoadVersion0(pool);
    } else {
        if (version == 1) {
            pool.ReadBoolean();
            pool.ReadBoolean();
        }
        // Loaded into the saved lists, not the current ones: they wait until statistics collect
        // values for ApplySavedSettings to match.
        SavedFilters.LoadFromPool(pool);
        SavedSortFields.LoadFromPool(pool);
        if (ExportFields) {
            ExportFields->Defs->LoadFromPool(pool);
        } else {
            TDataFieldDefsEx().LoadFromPool(pool);
        }
    }
    pool.EndBlock();
}

// The first layout kept two filters' settings and the sort order as plain values.
void TfcCustomManager::LoadVersion0(TVarPool& pool) {
    // The saved lists start as copies of the current filters and order, and the old values are
    // then laid onto them.
    SavedFilters.Assign(Filters);
    SavedSortFields = SortFields;
    bool active[2];
    std::string values[2];
    bool reserved[2];
    // Every stored item is read in order, used or not, so the pool stays aligned. One boolean and
    // five strings are skipped at the end.
    active[0] = pool.ReadBoolean();
    values[0] = pool.ReadString();
    active[1] = pool.ReadBoolean();
    values[1] = pool.ReadString();
    reserved[0] = pool.ReadBoolean();
    reserved[1] = pool.ReadBoolean();
    const std::string sortNumbers = pool.ReadString();
    pool.ReadBoolean();
    OverwriteFiles = pool.ReadBoolean();
    for (int i = 0; i < 5; ++i) pool.ReadString();
    // Only the first two saved filters take old values; with fewer filters the extra stored values
    // are ignored.
    for (int f = 0; f < 2 && f < SavedFilters.Count(); ++f) {
        TfcCustomFilter& filter = SavedFilters[f];
        filter.Active = active[f];
        filter.Reserved = reserved[f];
        filter.Values.DeselectAll();
        for (const std::string& value : SplitList(values[f])) {
            // Values not collected yet are added so that their selection is kept.
            // ApplySavedFilters later keeps only the values still found.
            if (filter.Values.IndexOf(value) < 0) filter.Values.Add(value, std::string(), 1);
            filter.Values.SelectValue(value, true);
        }
    }
    const std::vector<std::string> numbers = SplitList(sortNumbers);
    // The stored numbers are moved to the front positions one by one, as in ApplySavedSortOrder.
    // Entries beyond the field count, unparseable numbers and unknown numbers are skipped.
    for (std::size_t i = 0; i < numbers.size() && i < static_cast<std::size_t>(SavedSortFields.Count()); ++i) {
        std::int64_t number = 0;
        if (!TryStrToInt(numbers[i], number)) continue;
        const int k = SavedSortFields.IndexOfNumber(static_cast<int>(number));
        if (k >= 0) SavedSortFields.Move(k, static_cast<int>(i));
    }
}

}  // namespace vk
