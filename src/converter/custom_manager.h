#pragma once
// The record manager of a conversion: statistics over the sources, the record filters and the
// sort order, the filter run with its result list. Records are never held in memory: the result
// list keeps the global record number and the sort key of every accepted record.
//
// The reading of a large delivery in two halves at once (read_in_halves.h) and the sort of the
// result list (result_list.h) live beside it.
//
// A record format fills the creation slots (CreateFilters, CreateSortFields, CreateLoader,
// CreateDataFieldManagers) and is made with CreateFrame<T>(folder).
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "common/operation_result.h"
#include "common/progress_info.h"
#include "converter/record_filters.h"
#include "converter/result_list.h"
#include "converter/sort_fields.h"
#include "converter/source_loader.h"
#include "fields/data_field_manager.h"

namespace vk {

class TVarPool;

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
    // Sorts Results by SortKey (locale-aware, case-sensitive; SortResultList), advancing the
    // progress in groups of comparisons; raises EUserCancel when the user cancels.
    virtual void SortResults();
    // Manager block of the configuration file.
    virtual void SaveToPool(TVarPool& pool);
    virtual void LoadFromPool(TVarPool& pool);
    // Applies the settings read from a configuration file to the collected filter values and the
    // sort order; an error empties the saved filters' values.
    virtual void ApplySavedSettings();
    virtual void StoreSettings();  // SavedFilters/SavedSortFields := copies of the current ones
    virtual void ClearSavedSettings();
    // True while settings read from a configuration file wait to be applied and hold an active
    // filter or a sort order other than the default one.
    bool HasSavedFilterOrSort() const;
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
    // The records counted by the last statistics (0 before).
    int StatisticsRecordCount() const { return StatisticsDone ? statisticsRecordCount_ : 0; }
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
