#pragma once
// The abstract source loader: numbers the records of all source files consecutively and reads
// any record by its global number. A derived loader supplies the record format by filling the
// virtual operations below; it reports failure through ErrorText.
#include <memory>
#include <string>
#include <vector>

#include "common/operation_result.h"
#include "converter/source_files.h"

namespace vk {

class TfcFilterValues;
class TfcSortFields;

// What the following reads need of a record. The statistics look at the filter values only, the
// filter pass also at the sort keys; a loader may leave every other field empty then, but runs
// every check that can fail a record, so that each scope finds the same bad records.
enum class TfcReadScope { Whole, Filters, FiltersAndSort };

class TfcSourceLoader : public TOperationResult {
public:
    TfcSourceLoader();
    virtual ~TfcSourceLoader() = default;
    TfcSourceLoader(const TfcSourceLoader&) = delete;
    TfcSourceLoader& operator=(const TfcSourceLoader&) = delete;

    // ---- Filled by the record format (in this order)
    // Is the (open) file a readable source of this format? Base: the file exists, otherwise
    // `message` := "Die Datei "%s" existiert nicht.".
    virtual bool CheckFile(TfcSourceFile& file, std::string& message);
    // Number of records of the open file. Base: 0.
    virtual int GetRecordCount(TfcSourceFile& file);
    // Makes record `index` (from 0) of the open file the current record; failure through
    // ErrorText. Base: nothing.
    virtual void ReadRecord(TfcSourceFile& file, int index);
    // Adds the current record's value of filter `filterIndex` to `values` (Add with n = 1). A
    // loader may instead count in its own way and hand the counts to `values` in
    // FinishCollecting; the statistics call StartCollecting before the first record and
    // FinishCollecting for every filter after the last.
    virtual void CollectFilterValue(int filterIndex, TfcFilterValues& values) = 0;
    virtual void StartCollecting() {}
    virtual void FinishCollecting(int /*filterIndex*/, TfcFilterValues& /*values*/) {}
    // A second loader over the same files and numbering, so that the statistics and the run's
    // filter pass can read part of the records on another thread; nullptr (the base) when the
    // format offers none. A loader
    // that offers one counts in its own way (its CollectFilterValue leaves `values` alone) and
    // adds a reader's counts to its own in MergeCollected.
    virtual std::unique_ptr<TfcSourceLoader> NewStatisticsReader() { return nullptr; }
    virtual void MergeCollected(TfcSourceLoader& /*reader*/) {}
    // The records (global numbers) the next SelectRecord calls will ask for, in that order; a
    // loader may read them ahead. Any other order of calls is still served.
    virtual void PlanReads(const std::vector<int>& /*records*/) {}
    // Is the current record's value of filter `filterIndex` among the selected `values`?
    virtual bool MatchesFilter(int filterIndex, const TfcFilterValues& values) = 0;
    // The current record's sort key for the criteria in `sortFields`, in their order.
    virtual void BuildSortKey(const TfcSortFields& sortFields, std::string& key) = 0;

    // ---- Frame
    // Numbers the records of all files; returns the total (0 when a file does not open).
    int CountRecords();
    int RecordCount() { return CountRecords(); }
    // Clears ErrorText and tries to open every file, keeping none open; the first failure sets
    // ErrorText.
    void OpenFiles();
    void CloseFiles();
    // Reads global record n into the current record. Does not clear ErrorText first.
    void SelectRecord(int n);
    // OpenFiles, CheckFile on each file (the first failure's message becomes ErrorText), CloseFiles.
    void CheckFiles();
    // Opens `file` for the frame's pass over the files, which closes it again right after; false
    // with ErrorText set when it does not open.
    bool OpenOne(TfcSourceFile& file);
    // Before a file is added: is `path` a source of this format?
    bool CheckFileName(const std::string& path, std::string& message);

    TfcReadScope ReadScope = TfcReadScope::Whole;
    int CurrentFile = -1;
    TfcSourceFiles Files;
};

}  // namespace vk
