/*
 * Reads and writes a fixed binary header at the start of a data pool file, and lets callers take
 * the date and data version from such a header without opening the file as a container.
 * TFileDataPool::OpenMode decides the path: modes 0 and 1 need an existing file and run
 * ReadHeader, while mode 2 truncates the file and runs WriteHeader, so the header starts at offset
 * 0. Subclasses supply the identifier and the version limits through virtual getters. The helpers
 * below store the numeric fields least significant byte first, whatever the host byte order.
 */
#include "storage/file_data_pool.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/codepage.h"
#include "common/date_time.h"
#include "common/format.h"
#include "storage/storage_texts.h"

namespace vk {

using namespace storage_texts;

namespace {

constexpr std::size_t kMaxIdentifier = 200;

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Assembles the four bytes read at position, least significant first, so a file reads the same on
// any host byte order.
std::int32_t ReadInt32(TDataPool& pool, std::int64_t position) {
    unsigned char bytes[4];
    pool.Read(bytes, position, 4);
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

// Rebuilds the 64-bit pattern little-endian and copies it into a double, so the stored bytes are
// the value's raw bits.
double ReadDouble(TDataPool& pool, std::int64_t position) {
    unsigned char bytes[8];
    pool.Read(bytes, position, 8);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void AppendInt32(TDataPool& pool, std::int32_t value) {
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
    pool.Append(bytes, 4);
}

void AppendDouble(TDataPool& pool, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    pool.Append(bytes, 8);
}

}  // namespace

TFileDataPool::TFileDataPool(std::string fileName) : TDataPool(std::move(fileName)) {}

// The length is counted after conversion to Windows-1252, which gives the bytes actually stored,
// so the 200 limit applies to stored bytes.
std::string TFileDataPool::CheckedIdentifier() const {
    std::string identifier = ToCodePage(GetIdentifier(), CodePage::Windows1252);
    if (identifier.size() > kMaxIdentifier) {
        throw EFileDataPoolError(kIdentifierTooLong);
    }
    return identifier;
}

// Example: a 10-byte identifier gives 26, with the format version at 10, the date at 14, the data
// version at 22 and the data from 26.
std::int32_t TFileDataPool::HeaderSize() const {
    return static_cast<std::int32_t>(ToCodePage(GetIdentifier(), CodePage::Windows1252).size()) + 16;
}

void TFileDataPool::OpenMode(std::uint8_t mode) {
    // Only modes 0 and 1 require an existing regular file.
    if ((mode == 0 || mode == 1) && !FileExists(FileName())) {
        throw EFileDataPoolError(Format(kFileMissing, FileName()));
    }
    mode_ = mode;
    Open();
    if (mode == 0 || mode == 1) {
        ReadHeader();
    } else if (mode == 2) {
        // Emptying the file first puts the header at offset 0, where ReadHeader and HeaderSize
        // expect it; modes above 2 only open the file and leave the header alone.
        Truncate();
        WriteHeader();
    }
}

void TFileDataPool::OpenForWriting(std::int32_t dataVersion, double date) {
    dataVersion_ = dataVersion;
    date_ = date;
    OpenMode(2);
}

void TFileDataPool::WriteHeader() {
    const std::string identifier = CheckedIdentifier();
    formatVersion_ = GetMaxVersion();
    if (date_ == -1.0) {
        date_ = Now();
    }
    if (dataVersion_ == -1) {
        int year = 0, month = 0, day = 0;
        DecodeDate(date_, year, month, day);
        // The derived value keeps year, month and day in separate decimal places: month 7 adds
        // 7000, day 31 adds 310, and the units digit stays 0.
        dataVersion_ = year * 100000 + month * 1000 + day * 10;
    }
    // The field order must match the offsets ReadHeader uses: the identifier, then the version,
    // the date and the data version, taking 16 bytes after the identifier.
    Append(identifier.data(), static_cast<std::int64_t>(identifier.size()));
    AppendInt32(*this, formatVersion_);
    AppendDouble(*this, date_);
    AppendInt32(*this, dataVersion_);
}

void TFileDataPool::ReadHeader() {
    const std::string identifier = CheckedIdentifier();
    const auto length = static_cast<std::int64_t>(identifier.size());
    std::string stored(identifier.size(), '\0');
    Read(stored.data(), 0, length);
    // A file too short for a header is not of this format (the pool would read zeros).
    if (stored != identifier || Size() < length + 16) {
        throw EFileDataPoolError(Format(kUnknownFormat, FileName()));
    }
    // The fields sit at fixed offsets after the identifier, not at the pool's read position.
    formatVersion_ = ReadInt32(*this, length);
    if (formatVersion_ < GetMinVersion()) {
        throw EFileDataPoolError(Format(kFormatTooOld, FileName(), formatVersion_, GetMinVersion()));
    }
    if (formatVersion_ > GetMaxVersion()) {
        throw EFileDataPoolError(Format(kFormatTooNew, FileName(), formatVersion_, GetMaxVersion()));
    }
    date_ = ReadDouble(*this, length + 4);
    dataVersion_ = ReadInt32(*this, length + 12);
    if (GetMinDataVersion() != -1 && dataVersion_ < GetMinDataVersion()) {
        throw EFileDataPoolError(Format(kFormatTooOld, FileName(), dataVersion_, GetMinDataVersion()));
    }
}

// ---- header readers --------------------------------------------------------------------------

namespace {

// Opens the file and returns the offset just after the marker in its first bytes.
std::int64_t FindMarker(TDataPool& pool, const std::string& marker) {
    // A missing file raises the same marker error as a missing marker.
    if (!FileExists(pool.FileName())) {
        throw Exception(Format(kMarkerNotFound, marker, pool.FileName()));
    }
    pool.Open();
    const std::int64_t length = pool.Size() <= 200 ? pool.Size() : 201;
    std::string head(static_cast<std::size_t>(length), '\0');
    pool.Read(head.data(), 0, length);
    head.resize(std::strlen(head.c_str()));  // the text ends at the first zero byte
    const std::string bytes = ToCodePage(marker, CodePage::Windows1252);
    // An empty marker never matches, so it always raises the marker error.
    const std::size_t found = bytes.empty() ? std::string::npos : head.find(bytes);
    if (found == std::string::npos) {
        throw Exception(Format(kMarkerNotFound, marker, pool.FileName()));
    }
    // Example: a marker of 8 bytes found at 0 returns 8, the offset of the int32 format version.
    return static_cast<std::int64_t>(found + bytes.size());
}

}  // namespace

void ReadDataFileInfo(const std::string& fileName, double& date, std::int32_t& dataVersion, const std::string& marker) {
    TDataPool pool(fileName);
    const std::int64_t end = FindMarker(pool, marker);
    // Skips the four-byte format version after the marker, so the date is at +4 and the data
    // version at +12.
    date = ReadDouble(pool, end + 4);
    dataVersion = ReadInt32(pool, end + 12);
    pool.Close();
}

void ReadVarFileInfo(const std::string& fileName, double& date, std::int32_t& dataVersion, const std::string& marker) {
    TDataPool pool(fileName);
    const std::int64_t end = FindMarker(pool, marker);
    // A format version below 2 marks a var pool header that holds only the version, with no date
    // or data version to read.
    if (ReadInt32(pool, end) < 2) {
        std::error_code error;
        const auto modified = std::filesystem::last_write_time(fileName, error);
        // If the modification time cannot be read, the date is 0.0.
        date = error ? 0.0 : FileTimeToDateTime(modified);
        dataVersion = -1;
    } else {
        date = ReadDouble(pool, end + 4);
        dataVersion = ReadInt32(pool, end + 12);
    }
    pool.Close();
}

}  // namespace vk
