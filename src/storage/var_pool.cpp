/*
 * Serializes values as a tagged byte stream behind a header: each item is a one-byte tag followed
 * by its little-endian payload, and blocks nest, with each version kept on blockVersions_ until
 * the matching EndBlock. TVarPool does the encoding and checking and moves bytes only through
 * WriteBuffer, ReadBuffer and BytesLeft. TFileVarPool implements those three over a TDataPool
 * file, appending in write mode and reading in sequence otherwise. Open must come first. A reader
 * must then request the same item types in the same order as they were written, because each read
 * checks the stored tag.
 */
#include "storage/var_pool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "common/codepage.h"
#include "common/date_time.h"
#include "common/format.h"
#include "storage/storage_texts.h"

namespace vk {

using namespace storage_texts;

namespace {

constexpr std::size_t kMaxIdentifier = 200;
// Lengths whose size cannot be checked against the stream are read in pieces of this size, so
// that a broken length fails at the end of the data instead of allocating for it up front.
constexpr std::int32_t kReadChunk = 64 * 1024;

// Little-endian helpers on raw buffers, with the same byte order as the file data pool helpers.
void PutInt32(unsigned char* out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

std::int32_t GetInt32(const unsigned char* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

void PutDouble(unsigned char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

double GetDouble(const unsigned char* in) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// ---- header ----------------------------------------------------------------------------------

void TVarPool::Open(std::uint8_t mode) {
    // The mode is set before the header is handled because WriteBuffer and ReadBuffer check it,
    // and the block stack starts empty on each open.
    mode_ = mode;
    blockVersions_.clear();
    if (mode == vpmWrite) {
        WriteHeader();
    } else if (mode == vpmRead || mode == vpmReadOnly) {
        ReadHeader();
    }
}

void TVarPool::OpenForWriting(std::int32_t dataVersion, double date) {
    dataVersion_ = dataVersion;
    date_ = date;
    Open(vpmWrite);
}

void TVarPool::WriteHeader() {
    const std::string identifier = ToCodePage(GetIdentifier(), CodePage::Windows1252);
    if (identifier.size() > kMaxIdentifier) {
        // Such a file could never be read back.
        throw EVarPoolError(kIdentifierTooLong);
    }
    formatVersion_ = GetMaxVersion();
    unsigned char header[16];
    PutInt32(header, formatVersion_);
    std::int32_t length = 4;
    // A format version 1 header holds only the version, 4 bytes after the identifier; later
    // versions add the date and data version for 16.
    if (formatVersion_ > 1) {
        if (date_ == -1.0) {
            date_ = Now();
        }
        // Unlike the file data pool, an unset data version is stored as 0 rather than derived from
        // the date.
        if (dataVersion_ == -1) {
            dataVersion_ = 0;
        }
        PutDouble(header + 4, date_);
        PutInt32(header + 12, dataVersion_);
        length = 16;
    }
    WriteBuffer(identifier.data(), static_cast<std::int32_t>(identifier.size()));
    WriteBuffer(header, length);
}

void TVarPool::ReadHeader() {
    const std::string identifier = ToCodePage(GetIdentifier(), CodePage::Windows1252);
    if (identifier.size() > kMaxIdentifier) {
        throw EVarPoolError(kIdentifierTooLong);
    }
    // BytesLeft is -1 when the size is unknown, and the check is then skipped.
    const std::int64_t left = BytesLeft();
    if (left >= 0 && left < static_cast<std::int64_t>(identifier.size())) {
        throw EVarPoolError(Format(kUnknownFormat, GetName()));
    }
    std::string stored(identifier.size(), '\0');
    ReadBuffer(stored.data(), static_cast<std::int32_t>(stored.size()));
    if (stored != identifier) {
        throw EVarPoolError(Format(kUnknownFormat, GetName()));
    }
    unsigned char buffer[12];
    ReadBuffer(buffer, 4);
    formatVersion_ = GetInt32(buffer);
    if (formatVersion_ < GetMinVersion()) {
        throw EVarPoolError(Format(kFormatTooOld, GetName(), formatVersion_, GetMinVersion()));
    }
    if (formatVersion_ > GetMaxVersion()) {
        throw EVarPoolError(Format(kFormatTooNew, GetName(), formatVersion_, GetMaxVersion()));
    }
    // Old headers carry no date or data version, so both read as 0.
    if (formatVersion_ < 2) {
        date_ = 0.0;
        dataVersion_ = 0;
        return;
    }
    // These 12 bytes hold the date at offset 0 and the data version at 8.
    ReadBuffer(buffer, 12);
    date_ = GetDouble(buffer);
    dataVersion_ = GetInt32(buffer + 8);
    if (GetMinDataVersion() != -1 && dataVersion_ < GetMinDataVersion()) {
        throw EVarPoolError(Format(kFormatTooOld, GetName(), dataVersion_, GetMinDataVersion()));
    }
}

// ---- writing ---------------------------------------------------------------------------------

void TVarPool::WriteTag(std::uint8_t tag) { WriteBuffer(&tag, 1); }

// Writes the tag and the version, 5 bytes in all, and pushes the version so EndBlock can pair it
// and return it.
void TVarPool::BeginBlock(std::int32_t version) {
    unsigned char item[5] = {vpBlockBegin};
    PutInt32(item + 1, version);
    WriteBuffer(item, sizeof item);
    blockVersions_.push_back(version);
}

void TVarPool::WriteBoolean(bool value) {
    // True is stored as 1; ReadBoolean accepts any nonzero byte as true.
    const unsigned char item[2] = {vpBoolean, static_cast<unsigned char>(value ? 1 : 0)};
    WriteBuffer(item, sizeof item);
}

void TVarPool::WriteByte(std::uint8_t value) {
    const unsigned char item[2] = {vpByte, value};
    WriteBuffer(item, sizeof item);
}

void TVarPool::WriteInteger(std::int32_t value) {
    unsigned char item[5] = {vpInteger};
    PutInt32(item + 1, value);
    WriteBuffer(item, sizeof item);
}

void TVarPool::WriteString(const std::string& value) {
    // The length prefix counts Windows-1252 bytes, and an empty string is just the 5-byte tag and
    // length.
    const std::string bytes = ToCodePage(value, CodePage::Windows1252);
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw EVarPoolError(Format(kInvalidLength, GetName(), -1));
    }
    unsigned char item[5] = {vpString};
    PutInt32(item + 1, static_cast<std::int32_t>(bytes.size()));
    WriteBuffer(item, sizeof item);
    if (!bytes.empty()) {
        WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
}

void TVarPool::WriteDateTime(double value) {
    unsigned char item[9] = {vpDateTime};
    PutDouble(item + 1, value);
    WriteBuffer(item, sizeof item);
}

void TVarPool::WriteData(const void* buffer, std::int32_t size) {
    // A negative size is rejected before anything is written; a size of zero writes only the tag
    // and length and never touches buffer.
    if (size < 0) {
        throw EVarPoolError(Format(kInvalidLength, GetName(), size));
    }
    unsigned char item[5] = {vpData};
    PutInt32(item + 1, size);
    WriteBuffer(item, sizeof item);
    if (size > 0) {
        WriteBuffer(buffer, size);
    }
}

std::int32_t TVarPool::EndBlock() {
    // In write mode the end tag is written only while a block is open. In every other mode the tag
    // is read first, so a missing end tag is reported as an unexpected type and a surplus one as
    // an unexpected version.
    if (mode_ == vpmWrite) {
        // An unpaired block end would make the file unreadable.
        if (blockVersions_.empty()) {
            throw EVarPoolError(kUnexpectedVersion);
        }
        WriteTag(vpBlockEnd);
    } else {
        ReadTag(vpBlockEnd);
        if (blockVersions_.empty()) {
            throw EVarPoolError(Format(kNamedReadError, GetName(), kUnexpectedVersion));
        }
    }
    const std::int32_t version = blockVersions_.back();
    blockVersions_.pop_back();
    return version;
}

// Returns 0 outside any block, and otherwise the version of the innermost open block.
std::int32_t TVarPool::BlockVersion() const { return blockVersions_.empty() ? 0 : blockVersions_.back(); }

// ---- reading ---------------------------------------------------------------------------------

void TVarPool::ReadTag(std::uint8_t tag) {
    std::uint8_t stored = 0;
    ReadBuffer(&stored, 1);
    // A mismatch means reading is out of step with the written order; only the one tag byte has
    // been consumed.
    if (stored != tag) {
        throw EVarPoolError(Format(kNamedReadError, GetName(), kUnexpectedType));
    }
}

std::int32_t TVarPool::ReadLength() {
    unsigned char buffer[4];
    ReadBuffer(buffer, 4);
    const std::int32_t length = GetInt32(buffer);
    const std::int64_t left = BytesLeft();
    // Example: with 10 bytes left, a stored length of 20 fails here rather than during the read.
    if (length < 0 || (left >= 0 && length > left)) {
        throw EVarPoolError(Format(kInvalidLength, GetName(), length));
    }
    return length;
}

std::int32_t TVarPool::BeginBlock(std::int32_t minVersion, std::int32_t maxVersion) {
    ReadTag(vpBlockBegin);
    unsigned char buffer[4];
    ReadBuffer(buffer, 4);
    const std::int32_t version = GetInt32(buffer);
    // Example: a block stored with version 4 and read with limits 1 to 3 raises the too-new error.
    if (version < minVersion) {
        throw EVarPoolError(Format(kFormatTooOld, GetName(), version, minVersion));
    }
    if (version > maxVersion) {
        throw EVarPoolError(Format(kFormatTooNew, GetName(), version, maxVersion));
    }
    blockVersions_.push_back(version);
    return version;
}

bool TVarPool::ReadBoolean() {
    ReadTag(vpBoolean);
    std::uint8_t value = 0;
    ReadBuffer(&value, 1);
    return value != 0;
}

std::uint8_t TVarPool::ReadByte() {
    ReadTag(vpByte);
    std::uint8_t value = 0;
    ReadBuffer(&value, 1);
    return value;
}

std::int32_t TVarPool::ReadInteger() {
    ReadTag(vpInteger);
    unsigned char buffer[4];
    ReadBuffer(buffer, 4);
    return GetInt32(buffer);
}

std::string TVarPool::ReadString() {
    ReadTag(vpString);
    const std::int32_t length = ReadLength();
    std::string bytes;
    // With a known size the length has already been checked, so one allocation fits. Otherwise the
    // string grows chunk by chunk, for example 150000 bytes as 65536, 65536 and 18928, and a short
    // stream fails before the full length is allocated.
    if (BytesLeft() >= 0) {
        bytes.resize(static_cast<std::size_t>(length));
        if (length > 0) {
            ReadBuffer(bytes.data(), length);
        }
    } else {
        for (std::int32_t done = 0; done < length;) {
            const std::int32_t chunk = std::min(kReadChunk, length - done);
            bytes.resize(static_cast<std::size_t>(done + chunk));
            ReadBuffer(bytes.data() + done, chunk);
            done += chunk;
        }
    }
    return FromCodePage(bytes, CodePage::Windows1252);
}

double TVarPool::ReadDateTime() {
    ReadTag(vpDateTime);
    unsigned char buffer[8];
    ReadBuffer(buffer, 8);
    return GetDouble(buffer);
}

void TVarPool::ReadData(void* buffer, std::int32_t size) {
    ReadTag(vpData);
    unsigned char stored[4];
    ReadBuffer(stored, 4);
    const std::int32_t length = GetInt32(stored);
    // The stored size must equal the caller's exactly, so a buffer of another size is never partly
    // filled.
    if (length != size) {
        throw EVarPoolError(Format(kUnexpectedSize, GetName(), length, size));
    }
    if (size < 0) {
        throw EVarPoolError(Format(kInvalidLength, GetName(), size));
    }
    if (size > 0) {
        ReadBuffer(buffer, size);
    }
}

// ---- TFileVarPool ----------------------------------------------------------------------------

TFileVarPool::TFileVarPool(std::string fileName) : pool_(std::make_unique<TDataPool>(std::move(fileName))) {}

TFileVarPool::~TFileVarPool() = default;

// The quoted file name, used in every error message of this pool.
std::string TFileVarPool::GetName() const { return "\"" + pool_->FileName() + "\""; }

void TFileVarPool::Open(std::uint8_t mode) {
    // Read modes need an existing regular file; write mode truncates the file before
    // TVarPool::Open writes the header, so the file holds only the new stream.
    if ((mode == vpmRead || mode == vpmReadOnly) && !FileExists(pool_->FileName())) {
        throw EVarPoolError(Format(kFileMissing, pool_->FileName()));
    }
    pool_->Open();
    if (mode == vpmWrite) {
        pool_->Truncate();
    }
    TVarPool::Open(mode);
}

void TFileVarPool::Close() {
    // Only an open pool is closed, so a second Close does nothing.
    if (pool_->IsOpen()) {
        pool_->Close();
    }
}

void TFileVarPool::WriteBuffer(const void* buffer, std::int32_t count) {
    if (Mode() != vpmWrite) {
        throw EVarPoolError(Format(kCantWrite, GetName()));
    }
    pool_->Append(buffer, count);
}

void TFileVarPool::ReadBuffer(void* buffer, std::int32_t count) {
    if (Mode() != vpmRead && Mode() != vpmReadOnly) {
        throw EVarPoolError(Format(kCantRead, GetName()));
    }
    // The data pool reads zeros beyond the end; a var pool item must not.
    if (pool_->IsOpen() && (count < 0 || count > pool_->Size() - pool_->Position())) {
        throw EVarPoolError(Format(kUnexpectedEnd, GetName()));
    }
    // Reads at the data pool's current position, so items are consumed in sequence.
    pool_->Read(buffer, TDataPool::CurrentPosition, count);
}

std::int64_t TFileVarPool::BytesLeft() const {
    // A result of -1 tells callers the size is unknown, while closed or writing, so they skip
    // their length checks; otherwise the result is clamped to at least 0.
    if (!pool_->IsOpen() || Mode() == vpmWrite) {
        return -1;
    }
    return std::max<std::int64_t>(0, pool_->Size() - pool_->Position());
}

}  // namespace vk
