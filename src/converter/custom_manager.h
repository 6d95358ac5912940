#pragma once
// The record manager of a conversion: statistics over the sources, the record filters and the
// sort order, the filter run with its result list. Records are never held in memory: the result
// list keeps the global record number and the sort key of every accepted record.
//
// A record format fills the creation slots (CreateFilters, CreateSortFields, CreateLoader,
// CreateDataFieldManagers) and is made with CreateFrame<T>(folder).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/operation_result.h"
#include "common/progress_info.h"
#include "converter/record_filters.h"
#include "converter/sort_fields.h"
#include "converter/source_loader.h"
#include "fields/data_field_manager.h"

namespace vk {

class TVarPool;

struct TfcResultListItem {
    int RecordIndex = -1;  // global record number
    std::string SortKey;
};
using TfcResultList = std::vector<TfcResultListItem>;

class TfcCustomManager : public IDataFieldOwner, public TOperationResult {
public:
    // `folder`: a folder for the postcode/place suggestion; the Velorand manager passes none.
    explicit TfcCustomManager(std::string folder = {});
    virtual ~TfcCustomManager();
    TfcCustomManager(const TfcCustomManager&) = delete;
    TfcCustomManager& operator=(const TfcCustomManager&) = delete;

    // Runs the creation slots in order, then binds the field managers (CreateFrame calls it).
    void AfterConstruction();

    // ---- Virtual operations, in slot order
    virtual void CreateFilters();  // base: empties Filters
    virtual void CreateSortFields();  // base: empties SortFields
    virtual void CreateLoader();  // base: no loader
    virtual void CreateDataFieldManagers();  // base: none
    // Sorts Results by SortKey (locale-aware, case-sensitive), advancing the progress with every
    // comparison; raises EUserCancel when the user cancels.
    virtual void SortResults();
    // Manager block of the configuration file.
    virtual void SaveToPool(TVarPool& pool);
    virtual void LoadFromPool(TVarPool& pool);
    // Applies the settings read from a configuration file to the collected filter values and the
    // sort order; an error empties the saved filters' values.
    virtual void ApplySavedSettings();
    virtual void StoreSettings();  // SavedFilters/SavedSortFields := copies of the current ones
    virtual void ClearSavedSettings();
    // Counts the records and collects every filter's values (nothing when StatisticsDone).
    virtual void CalcStatistics();
    // Reads every record, keeps the accepted ones with their sort keys, sorts them.
    virtual void Run();

    // ---- Frame
    // False with "Der Filter "%s" ist aktiv, es wurde aber kein Wert ausgewählt." in ErrorText.
    bool CheckFilters();
    void ClearResults() { Results.clear(); }
    std::string GetFilterInfo() const;
    std::string GetStatisticsInfo();
    void ResetStatistics();
    void ClearSources();
    // Advances the progress of a run by one; false when the user has cancelled.
    bool ProgressStep();
    int ResultCount() const override { return static_cast<int>(Results.size()); }
    // Makes the record of result i the loader's current record (failure in Loader->ErrorText).
    void SelectResult(int i);
    // As SelectResult, raising the loader's message on failure (used by the field managers).
    void ReadResultRecord(int index) override;

    std::unique_ptr<TfcCustomDataFieldManager> DataFields;
    std::unique_ptr<TfcCustomDataFieldManager> ExportFields;
    TfcCustomFilters Filters;
    TfcSortFields SortFields;
    TfcCustomFilters SavedFilters;
    TfcSortFields SavedSortFields;
    std::unique_ptr<TfcSourceLoader> Loader;
    TfcResultList Results;
    std::unique_ptr<TProgressInfo> Progress;  // exists only during Run
    bool OverwriteFiles = true;
    bool StatisticsDone = false;
    std::string Folder;  // the folder given at creation

    // The clock of the run's progress (tests replace it).
    TickSource ProgressClock;
    // From this many records on, the statistics and the run read the second half of the records
    // on another thread when the loader offers a reader, and the run sorts the second half of
    // its results there (tests lower it).
    int ParallelStatisticsMinimum = 4096;

protected:
    // Reads records [first, last) through `loader`, the second half's reader when `second`;
    // returns the text of the first record that fails, else nothing. `progress` is given on the
    // user interface thread only; `stop` tells the other half to end.
    using THalfReader = std::function<std::string(TfcSourceLoader& loader, int first, int last, bool second,
                                                  TProgressInfo* progress, std::atomic<bool>& stop)>;
    // Reads records [0, count) with `readHalf`: with a `reader`, the second half at the same time
    // on another thread. The window goes on taking events (and a cancel) while this thread waits
    // for the other. Cancelled when the user cancelled, else failed with the first half's error,
    // else with the second's.
    TOperationResult ReadInHalves(int count, TfcSourceLoader* reader, TProgressInfo& progress, const std::string& text,
                                  const THalfReader& readHalf);
    // Waits until `worker` has set `done` and joins it; the window goes on taking events
    // meanwhile, and a cancel on `progress` sets `stop` (for the worker) and gives true.
    static bool AwaitOtherHalf(std::thread& worker, const std::atomic<bool>& done, TProgressInfo* progress,
                               std::atomic<bool>& stop);
    void CollectValues(int recordCount, TProgressInfo& progress);
    // Reads records [first, last) through `loader` and counts their filter values into
    // `values` (one per filter); stops at the first record that fails, whose text it returns.
    // `progress` (only on the user interface thread) advances per record; a cancel ends the
    // range with "Abbruch durch den Benutzer.".
    std::string CollectRange(TfcSourceLoader& loader, int first, int last, const std::vector<TfcFilterValues*>& values,
                             TProgressInfo* progress, std::atomic<bool>& stop);
    void FilterRecords(int recordCount);
    // Reads records [first, last) through `loader` and appends the accepted ones with their sort
    // keys to `results`; as CollectRange for errors, progress and cancel.
    std::string FilterRange(TfcSourceLoader& loader, int first, int last, TfcResultList& results,
                            TProgressInfo* progress, std::atomic<bool>& stop);
    void PlanResultReads();
    bool Accepts(TfcSourceLoader& loader) const;
    void ApplySavedFilters();
    void ApplySavedSortOrder();
    void LoadVersion0(TVarPool& pool);

    int statisticsRecordCount_ = 0;
};

}  // namespace vk
