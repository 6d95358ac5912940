#include "velorand/velorand_loader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <sys/stat.h>

#include "common/codepage.h"
#include "common/date_time.h"
#include "common/error_texts.h"
#include "common/format.h"
#include "common/message_box.h"
#include "common/regional.h"
#include "common/text_utils.h"
#include "common/word_scan.h"
#include "common/work_feedback.h"
#include "converter/converter_texts.h"
#include "converter/record_filters.h"
#include "converter/sort_fields.h"
#include "velorand/vl_converter_texts.h"
#include "velorand/vl_format.h"
#include "velorand/vl_texts.h"

namespace vk {

namespace {

// The position scan reads this much at a time.
constexpr std::size_t kScanChunk = 1 << 20;
// Reads in file order fetch this much at once. A read counts as in order when it starts at most
// kSequentialGap bytes after the previous one ended (the line ends between delimited records).
constexpr std::size_t kReadAheadSize = 256 * 1024;
constexpr std::int64_t kSequentialGap = 4096;

// The fields each read scope fills (the record parser adds what it must check anyway).
constexpr TVLFieldMask kFilterFields = VLFieldBit(vfAdrMerk) | VLFieldBit(vfVelRndID);
constexpr TVLFieldMask kFilterAndSortFields =
    kFilterFields | VLFieldBit(vfFrkDat) | VLFieldBit(vfSdgNr) | VLFieldBit(vfKdInfoDMC) | VLFieldBit(vfUebgID);

TVLFieldMask FieldsOf(TfcReadScope scope) {
    switch (scope) {
    case TfcReadScope::Filters:
        return kFilterFields;
    case TfcReadScope::FiltersAndSort:
        return kFilterAndSortFields;
    case TfcReadScope::Whole:
        break;
    }
    return kVLAllFields;
}

constexpr int kSortKeyDateWidth = 9;
constexpr int kSortKeyKdInfoWidth = 51;
constexpr int kSortKeyUebgIDWidth = 20;
constexpr int kSortKeyNumberDigits = 10;

// Appends the last `width` characters of `width` copies of `fill` followed by `text`.
void AppendRightAligned(std::string& key, std::string_view text, std::size_t width, char fill) {
    const std::size_t length = wordscan::IsAscii(text) ? text.size() : Utf8Length(text);
    if (length >= width) {
        key += length == text.size() ? text.substr(text.size() - width)
                                     : std::string_view(Utf8Mid(text, length - width, width));
    } else {
        key.append(width - length, fill);
        key += text;
    }
}

// Appends " yyyymmdd" of a franking date, right-aligned to kSortKeyDateWidth.
void AppendSortDate(std::string& key, double date) {
    int year = 0, month = 0, day = 0;
    if (date >= 0 && date == std::floor(date)) DecodeDate(date, year, month, day);
    if (year < 1 || year > 9999) {
        // Never from a delivery (its dates are whole days of years 1..9999); the general way.
        std::string text(1, ' ');
        text += FormatDateTime("yyyymmdd", date);
        AppendRightAligned(key, text, kSortKeyDateWidth, ' ');
        return;
    }
    char text[9] = {' '};
    const int parts[3][2] = {{year, 4}, {month, 2}, {day, 2}};
    std::size_t at = 1;
    for (const auto& [value, digits] : parts) {
        for (int d = digits - 1, v = value; d >= 0; --d, v /= 10)
            text[at + static_cast<std::size_t>(d)] = static_cast<char>('0' + v % 10);
        at += static_cast<std::size_t>(digits);
    }
    key.append(text, sizeof text);
}

// Calls `onLine(offset, length, lineEndBytes, bytes)` for every line of the file, in order, until
// it returns false; a line ends at LF, a CR right before it belongs to the line end. A last line
// without line end counts too. `bytes` points at the line when it lies wholly in the buffer, else
// it is nullptr.
template <class OnLine>
void ScanLines(const std::string& fileName, OnLine onLine) {
    const std::unique_ptr<TfcReadStream> stream = TfcReadStream::Open(fileName);
    if (!stream) throw ESourceFileError(Format(fc_texts::kOpenFailed, fileName));
    std::unique_ptr<char[]> buffer(new char[kScanChunk]);
    std::int64_t fileOffset = 0;  // offset of buffer[0]
    std::int64_t lineStart = 0;  // offset of the current line's first byte
    bool pendingCR = false;  // the previous chunk ended in CR
    for (;;) {
        const std::size_t n = stream->ReadAt(fileOffset, buffer.get(), kScanChunk);
        if (n == 0) break;
        ReportWork(static_cast<std::int64_t>(n));
        const char* data = buffer.get();
        std::size_t pos = 0;
        while (pos < n) {
            const void* hit = std::memchr(data + pos, '\n', n - pos);
            if (!hit) {
                pendingCR = data[n - 1] == '\r';
                break;
            }
            const std::size_t lf = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
            const std::int64_t lfOffset = fileOffset + static_cast<std::int64_t>(lf);
            bool cr;
            if (lf > 0)
                cr = data[lf - 1] == '\r';
            else
                cr = pendingCR;
            if (lfOffset == lineStart) cr = false;  // CR of an earlier line cannot belong here
            const std::int64_t length = lfOffset - lineStart - (cr ? 1 : 0);
            const bool inBuffer = lineStart >= fileOffset;
            if (!onLine(lineStart, length, cr ? 2 : 1,
                        inBuffer ? data + static_cast<std::size_t>(lineStart - fileOffset) : nullptr)) {
                return;
            }
            lineStart = lfOffset + 1;
            pos = lf + 1;
            pendingCR = false;
        }
        if (n < kScanChunk) {
            const std::int64_t end = fileOffset + static_cast<std::int64_t>(n);
            if (end > lineStart) {
                const bool inBuffer = lineStart >= fileOffset;
                onLine(lineStart, end - lineStart, 0,
                       inBuffer ? data + static_cast<std::size_t>(lineStart - fileOffset) : nullptr);
            }
            return;
        }
        fileOffset += static_cast<std::int64_t>(n);
    }
    if (fileOffset > lineStart) onLine(lineStart, fileOffset - lineStart, 0, nullptr);
}

// A line's bytes are compared only when it is as short as the tags; a line that crossed the scan
// buffer's end is read back from the file.
bool LineEquals(const TfcReadStream& stream, std::int64_t offset, std::int64_t length, const char* bytes,
                bool (*test)(std::string_view)) {
    if (length != static_cast<std::int64_t>(kVLXmlRecordStartLine.size()) &&
        length != static_cast<std::int64_t>(kVLXmlRecordEndLine.size())) {
        return false;
    }
    if (bytes) return test(std::string_view(bytes, static_cast<std::size_t>(length)));
    char copy[8];
    const std::size_t n = stream.ReadAt(offset, copy, static_cast<std::size_t>(length));
    return test(std::string_view(copy, n));
}

std::int32_t ClampLength(std::int64_t length) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(length, INT32_MAX));
}

// `value` in decimal with at least `digits` digits (zeros in front, at most kMaxPaddedDigits),
// written into the end of `text`. Runs for several key parts of every record of a run: the
// digits are written in place from the right.
constexpr int kMaxPaddedDigits = 20;
std::string_view ZeroPaddedText(std::int64_t value, int digits, char (&text)[24]) {
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char* const end = text + sizeof text;
    char* first = end;
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const std::ptrdiff_t width = std::min(digits, kMaxPaddedDigits);
    while (end - first < width) *--first = '0';
    if (negative) *--first = '-';
    return std::string_view(first, static_cast<std::size_t>(end - first));
}

}  // namespace

TVLFileType VLFileTypeOf(const std::string& fileName) {
    // Runs for every record read: a plain scan instead of a path object.
    const std::size_t dot = fileName.find_last_of("./");
    if (dot == std::string::npos || fileName[dot] != '.') return TVLFileType::Other;
    if (dot == 0 || fileName[dot - 1] == '/') return TVLFileType::Other;  // ".txt" alone is a name
    const std::string_view ext = std::string_view(fileName).substr(dot);
    if (SameText(ext, ".txt")) return TVLFileType::Txt;
    if (SameText(ext, ".csv")) return TVLFileType::Csv;
    if (SameText(ext, ".xml")) return TVLFileType::Xml;
    return TVLFileType::Other;
}

std::string VLZeroPadded(std::int64_t value, int digits) {
    char text[24];
    std::string result(ZeroPaddedText(value, std::min(digits, kMaxPaddedDigits), text));
    const std::size_t sign = value < 0 ? 1 : 0;
    if (result.size() - sign < static_cast<std::size_t>(std::max(digits, 0))) {
        result.insert(sign, static_cast<std::size_t>(digits) - (result.size() - sign), '0');
    }
    return result;
}

// ---- Positions

namespace {

std::int64_t FileSizeOrZero(const std::string& fileName) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

// Once the first records have told their length (`sampledBytes`: the file up to the last of
// them), makes room for the records the file is likely to hold: a list that grows step by step
// copies itself and touches about twice the memory, page by page. Only a hint, so it is bounded.
void ReserveFromSample(TfcRecPositionen& positions, std::int64_t fileSize, std::int64_t sampledBytes) {
    constexpr int kSampleRecords = 64;
    constexpr std::int64_t kMostReserved = 1 << 22;
    if (positions.Count() != kSampleRecords || fileSize <= 0) return;
    const std::int64_t recordBytes = std::max<std::int64_t>(sampledBytes / kSampleRecords, 1);
    const std::int64_t expected = fileSize / recordBytes / 8 * 9 + kSampleRecords;
    positions.Reserve(static_cast<std::size_t>(std::min(expected, kMostReserved)));
}

}  // namespace

void BuildCsvPositions(TfcSourceFile& file) {
    if (!file.Positions.Invalid) return;
    file.Close();
    file.Positions.Clear();
    const std::int64_t size = FileSizeOrZero(file.FileName);
    ScanLines(file.FileName, [&](std::int64_t offset, std::int64_t length, int lineEnd, const char*) {
        file.Positions.Add(offset, ClampLength(length));
        ReserveFromSample(file.Positions, size, offset + length + lineEnd);
        // A line too short for the separators of a record fails to read, and every pass stops at
        // the first record that fails: that record ends the positions. The lines after it would
        // only cost memory, 16 bytes a position for a file of empty lines that is 1 byte a line.
        const bool isHeader = file.Positions.Count() == 1;
        return isHeader || length >= kVLCsvShortestRecord;
    });
    file.Positions.Delete(0);  // the header line
    file.Positions.Invalid = false;
}

void BuildXmlPositions(TfcSourceFile& file) {
    if (!file.Positions.Invalid) return;
    file.Close();
    file.Positions.Clear();
    const std::unique_ptr<TfcReadStream> stream = TfcReadStream::Open(file.FileName);
    if (!stream) throw ESourceFileError(Format(fc_texts::kOpenFailed, KeepBars(file.FileName)));
    const std::int64_t size = FileSizeOrZero(file.FileName);
    bool started = false;
    std::int64_t block = 0;  // bytes of the block so far
    ScanLines(file.FileName, [&](std::int64_t offset, std::int64_t length, int lineEnd, const char* bytes) {
        if (!started && LineEquals(*stream, offset, length, bytes, &IsVLXmlRecordStartLine)) started = true;
        if (started) block += length + lineEnd;
        if (LineEquals(*stream, offset, length, bytes, &IsVLXmlRecordEndLine)) {
            const std::int64_t end = offset + length + lineEnd;
            file.Positions.Add(end - block, ClampLength(block));
            ReserveFromSample(file.Positions, size, end);
            block = 0;
        }
        return true;
    });
    file.Positions.Invalid = false;
}

// ---- Check and count

bool TVelorandLoader::CheckFile(TfcSourceFile& file, std::string& message) {
    DropReadAhead();
    if (!TfcSourceLoader::CheckFile(file, message)) return false;
    bool ok = true;
    switch (VLFileTypeOf(file.FileName)) {
    case TVLFileType::Txt: {
        // The directory's size, not the stream's: the check also runs on files not opened.
        std::error_code ec;
        const auto size = std::filesystem::file_size(file.FileName, ec);
        ok = !ec && size % kVLTxtRecordSize == 0;
        break;
    }
    case TVLFileType::Csv: {
        const std::unique_ptr<TfcReadStream> stream = TfcReadStream::Open(file.FileName);
        ok = stream && IsVLCsvHeader(stream->ReadAt(0, kVLCsvHeaderSize));
        break;
    }
    case TVLFileType::Xml:
        ok = CheckXmlDelivery(file.FileName);
        break;
    case TVLFileType::Other:
        break;
    }
    if (!ok) message = Format(vl_texts::kUnknownFileFormat, KeepBars(file.FileName));
    return ok;
}

// The format check reads the whole document; a file that has not changed since it passed (same
// file, size and modification time) is not read again when the statistics check it once more.
bool TVelorandLoader::CheckXmlDelivery(const std::string& fileName) {
    struct stat info {};
    const bool known = ::stat(fileName.c_str(), &info) == 0;
    const FileStamp stamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    if (known) {
        const auto passed = passedXmlChecks_.find(fileName);
        if (passed != passedXmlChecks_.end() && passed->second == stamp) return true;
    }
    if (!IsVLXmlDelivery(fileName)) return false;
    if (known) passedXmlChecks_[fileName] = stamp;
    return true;
}

int TVelorandLoader::GetRecordCount(TfcSourceFile& file) {
    // Counting starts every statistics and every run: what was read ahead before may be stale.
    DropReadAhead();
    switch (VLFileTypeOf(file.FileName)) {
    case TVLFileType::Txt: {
        if (!file.Open()) return 0;
        const std::int64_t size = file.Stream->Size();
        if (size <= 0) return 0;
        return static_cast<int>(std::min<std::int64_t>(size / static_cast<std::int64_t>(kVLTxtRecordSize), INT_MAX));
    }
    case TVLFileType::Csv:
        BuildCsvPositions(file);
        return file.Positions.Count();
    case TVLFileType::Xml:
        BuildXmlPositions(file);
        return file.Positions.Count();
    case TVLFileType::Other:
        break;
    }
    return 0;
}

// ---- Reading

void TVelorandLoader::ReadRecord(TfcSourceFile& file, int index) {
    switch (VLFileTypeOf(file.FileName)) {
    case TVLFileType::Txt:
        ReadTxt(file, index);
        break;
    case TVLFileType::Csv:
        ReadCsv(file, index);
        break;
    case TVLFileType::Xml:
        ReadXml(file, index);
        break;
    case TVLFileType::Other:
        break;
    }
}

bool TVelorandLoader::IndexInRange(TfcSourceFile& file, int index, bool fixedWidth) {
    bool inRange;
    if (fixedWidth) {
        // Inside the numbering made by CountRecords the index is known to be valid; asking the
        // file again would cost a system call per record. A file shortened since fails the read.
        inRange = index >= 0 && ((file.FirstRecord >= 0 && index <= file.LastRecord - file.FirstRecord) ||
                                 index < GetRecordCount(file));
    } else {
        inRange = index >= 0 && index < file.Positions.Count();
    }
    if (inRange) return true;
    SetFailed(Format(fc_texts::kIndexOutOfRange, index));
    return false;
}

void TVelorandLoader::DropReadAhead() {
    prefetch_.Stop();
    // The block's memory stays for the next run of reads.
    ahead_.stream = 0;
    ahead_.size = 0;
    ahead_.lastEnd = -1;
}

bool TVelorandLoader::ReadBytes(TfcSourceFile& file, std::int64_t offset, std::size_t length, std::string_view& bytes) {
    bytes = {};
    if (!file.Open()) {
        SetFailed(Format(fc_texts::kOpenFailed, KeepBars(file.FileName)));
        return false;
    }
    const TfcReadStream* stream = file.Stream.get();
    const std::int64_t end = offset + static_cast<std::int64_t>(length);
    // By serial: a source closed and opened again (many sources share few handles) may get the
    // old stream's memory, but never the bytes read ahead from it.
    const bool sameStream = ahead_.stream == stream->Serial();
    const bool inOrder = sameStream && offset >= ahead_.lastEnd && offset - ahead_.lastEnd <= kSequentialGap;
    if (!sameStream) DropReadAhead();
    ahead_.stream = stream->Serial();
    ahead_.lastEnd = end;
    const std::int64_t blockEnd = ahead_.offset + static_cast<std::int64_t>(ahead_.size);
    if (ahead_.size > 0 && offset >= ahead_.offset && end <= blockEnd) {
        bytes = std::string_view(ahead_.data.get() + (offset - ahead_.offset), length);
        return true;
    }
    if (inOrder && length <= kReadAheadSize / 4) {
        if (!ahead_.data) ahead_.data.reset(new char[kReadAheadSize]);
        ahead_.size = stream->ReadAt(offset, ahead_.data.get(), kReadAheadSize);
        ahead_.offset = offset;
        bytes = std::string_view(ahead_.data.get(), std::min(length, ahead_.size));
    } else {
        buffer_.resize(length);
        buffer_.resize(stream->ReadAt(offset, buffer_.data(), length));
        bytes = buffer_;
    }
    if (bytes.size() == length) return true;
    // The record was counted, so the file has become shorter since: a half record read as
    // empty would be exported as a blank row without a word.
    SetFailed(vl_texts::kRecordCut);
    return false;
}

bool TVelorandLoader::FetchRecord(TfcSourceFile& file, std::int64_t offset, std::size_t length,
                                  std::string_view& bytes) {
    if (prefetch_.Active() && !prefetch_.Decodes() &&
        prefetch_.Take(file.FileName, offset, static_cast<std::uint32_t>(length), buffer_)) {
        bytes = buffer_;
        return true;
    }
    return ReadBytes(file, offset, length, bytes);
}

bool TVelorandLoader::TakeParsed(TfcSourceFile& file, std::int64_t offset, std::size_t length) {
    if (!prefetch_.Active() || !prefetch_.Decodes()) return false;
    if (plannedFields_ != FieldsOf(ReadScope)) {
        prefetch_.Stop();  // another pass than the planned one
        return false;
    }
    if (!prefetch_.Take(file.FileName, offset, static_cast<std::uint32_t>(length), current_)) return false;
    const std::string& error = static_cast<const TVLParsedRecord&>(*current_).Error;
    if (!error.empty()) SetFailed(error);
    return true;
}

namespace {

// Parses the records of a plan on the read-ahead thread, each by the format of its file.
class TVLRecordDecoder final : public IRecordDecoder {
public:
    TVLRecordDecoder(std::vector<TVLFileType> types, TVLFieldMask fields) : types_(std::move(types)), fields_(fields) {}

    std::unique_ptr<TPrefetchedRecord> NewRecord() const override { return std::make_unique<TVLParsedRecord>(); }

    void Decode(int file, std::string_view bytes, TPrefetchedRecord& record) const override {
        auto& parsed = static_cast<TVLParsedRecord&>(record);
        parsed.Error.clear();
        try {  // the parsers empty the record first
            switch (types_[static_cast<std::size_t>(file)]) {
            case TVLFileType::Txt:
                parsed.Record.ParseTxt(bytes, fields_);
                break;
            case TVLFileType::Csv:
                parsed.Record.ParseCsv(bytes, fields_);
                break;
            case TVLFileType::Xml:
                parsed.Record.ParseXml(bytes, fields_);
                break;
            case TVLFileType::Other:
                parsed.Record.Clear();
                break;
            }
        } catch (const std::exception& e) {
            parsed.Error = UserErrorText(e);
        }
    }

private:
    std::vector<TVLFileType> types_;
    TVLFieldMask fields_;
};

}  // namespace

void TVelorandLoader::PlanReads(const std::vector<int>& records) {
    prefetch_.Stop();
    // Worth it only for reads out of file order: reads in order are served by the read-ahead block.
    if (std::is_sorted(records.begin(), records.end())) return;
    std::vector<std::string> paths;
    std::vector<TVLFileType> types;
    for (int i = 0; i < Files.Count(); ++i) {
        paths.push_back(Files[i].FileName);
        types.push_back(VLFileTypeOf(Files[i].FileName));
    }
    std::vector<TRecordPrefetch::Request> requests;
    requests.reserve(records.size());
    for (const int n : records) {
        const int f = Files.IndexOfRecord(n);
        if (f < 0) return;
        TfcSourceFile& file = Files[f];
        const int index = n - file.FirstRecord;
        if (types[static_cast<std::size_t>(f)] == TVLFileType::Txt) {
            requests.push_back(
                {f, static_cast<std::int64_t>(kVLTxtRecordSize) * index, static_cast<std::uint32_t>(kVLTxtRecordSize)});
        } else {
            if (file.Positions.Invalid || index >= file.Positions.Count()) return;
            const TfcRecPos& pos = file.Positions[index];
            if (pos.Length < 0 || pos.Length > kVLMaxRecordBytes) return;
            requests.push_back({f, pos.Offset, static_cast<std::uint32_t>(pos.Length)});
        }
    }
    plannedFields_ = FieldsOf(ReadScope);
    prefetch_.Start(std::move(paths), std::move(requests),
                    std::make_shared<TVLRecordDecoder>(std::move(types), plannedFields_));
}

void TVelorandLoader::ReadTxt(TfcSourceFile& file, int index) {
    const std::int64_t offset = static_cast<std::int64_t>(kVLTxtRecordSize) * index;
    if (!IndexInRange(file, index, true)) {
        Current().Clear();
        return;
    }
    if (TakeParsed(file, offset, kVLTxtRecordSize)) return;
    std::string_view bytes;
    if (!FetchRecord(file, offset, kVLTxtRecordSize, bytes)) {
        Current().Clear();
        return;
    }
    try {  // the parser empties the record first
        Current().ParseTxt(bytes, FieldsOf(ReadScope));
    } catch (const std::exception& e) {
        SetFailed(e);
    }
}

void TVelorandLoader::ReadCsv(TfcSourceFile& file, int index) {
    ReadAtPosition(file, index, &BuildCsvPositions, &TVLDatensatz::ParseCsv);
}

void TVelorandLoader::ReadXml(TfcSourceFile& file, int index) {
    ReadAtPosition(file, index, &BuildXmlPositions, &TVLDatensatz::ParseXml);
}

void TVelorandLoader::ReadAtPosition(TfcSourceFile& file, int index, void (*buildPositions)(TfcSourceFile&),
                                     void (TVLDatensatz::*parse)(std::string_view, TVLFieldMask)) {
    try {
        buildPositions(file);
        Current().Clear();
        if (!IndexInRange(file, index, false)) return;
        const TfcRecPos& pos = file.Positions[index];
        if (pos.Length > kVLMaxRecordBytes) throw EVLDatensatzError(std::string(vltext::kUnbekanntesFormat));
        if (TakeParsed(file, pos.Offset, static_cast<std::size_t>(pos.Length))) return;
        std::string_view bytes;
        if (!FetchRecord(file, pos.Offset, static_cast<std::size_t>(pos.Length), bytes)) return;
        (Current().*parse)(bytes, FieldsOf(ReadScope));
    } catch (const std::exception& e) {
        SetFailed(e);
    }
}

// ---- Filters and sort keys

std::string TVelorandLoader::FilterValue(int filterIndex) const {
    switch (filterIndex) {
    case vlFilterAdrMerk:
        return VLZeroPadded(Datensatz().Schicksaal.AdrMerk, 2);
    case vlFilterVelRndID:
        return VLZeroPadded(Datensatz().Matrixcode.VelRndID, 1);
    default:
        return {};
    }
}

void TVelorandLoader::StartCollecting() {
    for (TIntTally& tally : tallies_) tally.Clear();
}

void TVelorandLoader::CollectFilterValue(int filterIndex, TfcFilterValues&) {
    // Runs for every record: the number is counted here and becomes a text only once per
    // distinct value, in FinishCollecting.
    if (filterIndex == vlFilterAdrMerk) tallies_[vlFilterAdrMerk].Add(Datensatz().Schicksaal.AdrMerk);
    if (filterIndex == vlFilterVelRndID) tallies_[vlFilterVelRndID].Add(Datensatz().Matrixcode.VelRndID);
}

void TVelorandLoader::FinishCollecting(int filterIndex, TfcFilterValues& values) {
    if (filterIndex != vlFilterAdrMerk && filterIndex != vlFilterVelRndID) return;
    TIntTally& tally = tallies_[filterIndex];
    values.Reserve(values.Count() + static_cast<int>(tally.Distinct()));
    TVLSchicksaal fate;  // the description of an address attribute depends on its number alone
    // In numeric order, the order the values are sorted into next: the sort then finds them in
    // place.
    for (const TIntTally::Entry& entry : tally.SortedEntries()) {
        std::string description;
        if (filterIndex == vlFilterAdrMerk) {
            fate.AdrMerk = entry.Value;
            description = fate.GetAdrMerkText();
        }
        values.Add(VLZeroPadded(entry.Value, filterIndex == vlFilterAdrMerk ? 2 : 1), description, entry.Count);
    }
    tally.Clear();
}

std::unique_ptr<TfcSourceLoader> TVelorandLoader::NewStatisticsReader() {
    // The reader takes over the positions counting the records scanned; without them it would
    // scan the files again, and this loader reports what fails there.
    for (int i = 0; i < Files.Count(); ++i) {
        const TfcSourceFile& file = Files[i];
        if (VLFileTypeOf(file.FileName) != TVLFileType::Txt && file.Positions.Invalid) return nullptr;
    }
    auto reader = std::make_unique<TVelorandLoader>();
    reader->Files.CopyForReading(Files);
    return reader;
}

void TVelorandLoader::MergeCollected(TfcSourceLoader& reader) {
    auto& other = dynamic_cast<TVelorandLoader&>(reader);
    for (std::size_t i = 0; i < std::size(tallies_); ++i) tallies_[i].Merge(other.tallies_[i]);
}

bool TVelorandLoader::MatchesFilter(int filterIndex, const TfcFilterValues& values) {
    return values.IndexOfSelected(FilterValue(filterIndex)) >= 0;
}

void TVelorandLoader::BuildSortKey(const TfcSortFields& sortFields, std::string& key) {
    // Runs for every record of a run: the parts are written straight into the key.
    key.clear();
    char number[24];
    for (const TfcSortField& field : sortFields) {
        switch (field.Number) {
        case vlSortVelRndID:
            key += ZeroPaddedText(Datensatz().Matrixcode.VelRndID, kSortKeyNumberDigits, number);
            break;
        case vlSortAdrMerk:
            key += ZeroPaddedText(Datensatz().Schicksaal.AdrMerk, kSortKeyNumberDigits, number);
            break;
        case vlSortFrkDat:
            AppendSortDate(key, Datensatz().Matrixcode.FrkDat);
            break;
        case vlSortSdgNr:
            key += ZeroPaddedText(Datensatz().Matrixcode.SdgNr, kSortKeyNumberDigits, number);
            break;
        case vlSortKdInfoDMC:
            AppendRightAligned(key, Datensatz().Matrixcode.KdInfoDMC, kSortKeyKdInfoWidth, ' ');
            break;
        case vlSortUebgID:
            AppendRightAligned(key, Datensatz().Header.UebgID, kSortKeyUebgIDWidth, '0');
            break;
        default:
            break;
        }
    }
}

}  // namespace vk
