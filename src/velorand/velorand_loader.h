#pragma once
// The source loader of the Velorand deliveries: recognises, counts and reads the fixed-width
// (".txt"), delimited (".csv") and XML (".xml") files, and answers the filter and sort questions
// of the conversion framework from the record read last.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/int_tally.h"
#include "converter/record_prefetch.h"
#include "converter/source_loader.h"
#include "velorand/vl_datensatz.h"

namespace vk {

// The delivery format of a source, decided by its extension alone (letter case ignored).
enum class TVLFileType { Other, Txt, Csv, Xml };
TVLFileType VLFileTypeOf(const std::string& fileName);

// Filter indexes of the Velorand manager.
enum : int { vlFilterAdrMerk = 0, vlFilterVelRndID = 1 };

// Sort criterion numbers of the Velorand manager.
enum : int {
    vlSortVelRndID = 1,
    vlSortAdrMerk,
    vlSortFrkDat,
    vlSortSdgNr,
    vlSortKdInfoDMC,
    vlSortUebgID,
};

// Record texts longer than this are refused instead of read: no valid record comes near it, and
// positions from a damaged file must not make us allocate absurdly.
inline constexpr std::int32_t kVLMaxRecordBytes = 16 * 1024 * 1024;

// `value` written with at least `digits` digits (number format "00", "0000000000"); a negative
// value keeps its sign in front.
std::string VLZeroPadded(std::int64_t value, int digits);

// The streaming format check of an XML delivery: true when the whole file is well-formed XML,
// its document element is "VelRnd-Kunde" and its first "Envelope" child, if any, carries a
// supported "Version". The file is never held in memory.
bool IsVLXmlDelivery(const std::string& fileName);

// Fills the positions of a delimited file (one per line after the header) or an XML file (one per
// "<pos>" block). Each line end counts with its real length (CR LF, or LF alone).
void BuildCsvPositions(TfcSourceFile& file);
void BuildXmlPositions(TfcSourceFile& file);

// A record parsed on the read-ahead thread: its fields and the parser's message, empty when the
// record was read without fault.
struct TVLParsedRecord final : TPrefetchedRecord {
    TVLDatensatz Record;
    std::string Error;
};

class TVelorandLoader : public TfcSourceLoader {
public:
    TVelorandLoader() = default;

    bool CheckFile(TfcSourceFile& file, std::string& message) override;
    int GetRecordCount(TfcSourceFile& file) override;
    void ReadRecord(TfcSourceFile& file, int index) override;
    void StartCollecting() override;
    void CollectFilterValue(int filterIndex, TfcFilterValues& values) override;
    void FinishCollecting(int filterIndex, TfcFilterValues& values) override;
    std::unique_ptr<TfcSourceLoader> NewStatisticsReader() override;
    void MergeCollected(TfcSourceLoader& reader) override;
    void PlanReads(const std::vector<int>& records) override;
    bool MatchesFilter(int filterIndex, const TfcFilterValues& values) override;
    void BuildSortKey(const TfcSortFields& sortFields, std::string& key) override;

    void ReadTxt(TfcSourceFile& file, int index);
    void ReadCsv(TfcSourceFile& file, int index);
    void ReadXml(TfcSourceFile& file, int index);

    // The filter value of the current record ("05" for address attribute 5); empty for other
    // indexes.
    std::string FilterValue(int filterIndex) const;

    // The record read last.
    const TVLDatensatz& Datensatz() const { return static_cast<const TVLParsedRecord&>(*current_).Record; }

private:
    // The `length` bytes at `offset` of the (re)opened file; false when fewer arrived (`bytes`
    // then holds what came, ErrorText says the file was cut). A run of reads in file order is served from a read-ahead
    // block, so that a scan costs one system call per block instead of one per record.
    bool ReadBytes(TfcSourceFile& file, std::int64_t offset, std::size_t length, std::string_view& bytes);
    // Sets ErrorText unless record `index` exists; `fixedWidth`: the file is of the fixed-width
    // format (counted by size), else of a format with scanned positions.
    bool IndexInRange(TfcSourceFile& file, int index, bool fixedWidth);
    // Reads and parses record `index` of a file whose record positions are scanned (delimited,
    // XML); errors become ErrorText.
    void ReadAtPosition(TfcSourceFile& file, int index, void (*buildPositions)(TfcSourceFile&),
                        void (TVLDatensatz::*parse)(std::string_view, TVLFieldMask));
    // Forgets the read-ahead block (the files may have changed since it was read).
    void DropReadAhead();
    bool CheckXmlDelivery(const std::string& fileName);

    // What identifies a file's content for a repeated format check.
    struct FileStamp {
        std::uint64_t device, inode;
        std::int64_t size, seconds, nanoseconds;
        bool operator==(const FileStamp&) const = default;
    };
    std::unordered_map<std::string, FileStamp> passedXmlChecks_;

    // The bytes of record `index` of `file` at `offset`: from the prefetch when planned, else read.
    bool FetchRecord(TfcSourceFile& file, std::int64_t offset, std::size_t length, std::string_view& bytes);
    // Makes the record at `offset` that the read-ahead thread parsed the current one, when the
    // plan has it complete and parsed for the fields of the current read scope.
    bool TakeParsed(TfcSourceFile& file, std::int64_t offset, std::size_t length);
    TVLDatensatz& Current() { return static_cast<TVLParsedRecord&>(*current_).Record; }

    // Always a TVLParsedRecord; exchanged with the read-ahead thread's records.
    std::unique_ptr<TPrefetchedRecord> current_ = std::make_unique<TVLParsedRecord>();
    TVLFieldMask plannedFields_ = 0;  // the fields the read-ahead thread parses
    std::string buffer_;  // a record read on its own
    TRecordPrefetch prefetch_;
    // Per filter: the counts of the statistics pass.
    TIntTally tallies_[2];
    struct ReadAhead {
        std::uint64_t stream = 0;  // serial of the stream the block and lastEnd belong to, 0 for none
        std::int64_t offset = 0;  // file offset of data[0]
        std::unique_ptr<char[]> data;  // kReadAheadSize bytes once used
        std::size_t size = 0;  // bytes of data read
        std::int64_t lastEnd = -1;  // end of the previous read
    } ahead_;
};

}  // namespace vk
