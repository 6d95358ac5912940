/*
 * Writes a compound file that holds a single stream. Stream bytes collect in a 1 MiB buffer and go
 * to the file at offset 512, behind the header sector, each time the buffer is full; Patch
 * rewrites earlier bytes either in the file or in the buffer. Commit pads the stream, appends the
 * directory, FAT and DIFAT sectors through the same buffer, flushes, writes the header at offset 0
 * last and only then commits the atomic file. Throughout, Flushed plus Buffer.size() is the stream
 * position, and Commit may run only once.
 */
#include "excel/compound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "excel/excel_error.h"

namespace vk {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kEntriesPerSector = TCompoundFileWriter::kSectorSize / 4;  // 128
constexpr std::uint32_t kHeaderDifatEntries = 109;
constexpr std::uint32_t kDifatEntriesPerSector = kEntriesPerSector - 1;  // last one links on

void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, std::uint32_t v) {
    Put16(p, static_cast<std::uint16_t>(v));
    Put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

// Rounds up: 4096 bytes by 512 give 8, and 4097 give 9. The result is narrowed to 32 bits.
std::uint32_t DivideUp(std::uint64_t value, std::uint64_t by) {
    return static_cast<std::uint32_t>((value + by - 1) / by);
}

// One 128-byte directory entry.
void PutEntry(unsigned char* p, const std::string& name, unsigned char type, std::uint32_t child, std::uint32_t start,
              std::uint32_t size) {
    std::memset(p, 0, 128);
    // Each name byte becomes one UTF-16 unit. The entry was zeroed first, which supplies the
    // terminating unit.
    for (std::size_t i = 0; i < name.size(); ++i) Put16(p + 2 * i, static_cast<unsigned char>(name[i]));
    // The stored length counts bytes including the terminator: "Root Entry" has 10 characters, so
    // 22. An empty entry keeps 0.
    Put16(p + 64, name.empty() ? 0 : static_cast<std::uint16_t>(2 * (name.size() + 1)));
    p[66] = type;
    p[67] = 1;  // black: a tree of one node is a valid red-black tree
    // No left or right sibling: each entry is alone at its level, and only the root has a child.
    Put32(p + 68, kNoStream);
    Put32(p + 72, kNoStream);
    Put32(p + 76, child);
    Put32(p + 116, start);
    Put32(p + 120, size);
}

}  // namespace

TCompoundFileWriter::TCompoundFileWriter(std::string fileName, std::string streamName)
    : FileName(std::move(fileName)), StreamName(std::move(streamName)) {
    if (FileName.empty()) throw EExcelError("No file name given for the workbook.");
    // A directory name holds at most 31 characters plus the terminator in its 64-byte field.
    if (StreamName.empty() || StreamName.size() > 31) throw EExcelError("Invalid stream name.");
    try {
        File = std::make_unique<TAtomicFile>(FileName);
    } catch (const EAtomicFileError& e) {
        // Fail reads errno, so the atomic file's error is stored there first. File is still null
        // here, so the error reports that the file could not be created.
        errno = e.SystemError;
        Fail("Cannot create file \"" + FileName + "\"");
    }
    Handle = File->Handle();
    // Reserved once so that the buffer never reallocates while filling up to kBufferSize, and
    // Patch can index Buffer directly.
    Buffer.reserve(kBufferSize);
}

TCompoundFileWriter::~TCompoundFileWriter() = default;  // File removes what was not committed

void TCompoundFileWriter::Fail(const std::string& what) const {
    // errno is saved before the message is built, since building the string may change it.
    const int error = errno;
    throw EExcelFileError(what + ": " + std::strerror(error), File == nullptr, error);
}

void TCompoundFileWriter::Write(const void* data, std::size_t size) {
    // Only the caller's stream bytes are limited here. Commit's padding and sector tables go
    // through Append and are not counted.
    if (Position() + size > kMaxStreamSize) throw EExcelError("The workbook is too large for an Excel file.");
    Append(data, size);
}

void TCompoundFileWriter::Append(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // The buffer flushes only when it is full and more bytes follow, so the latest bytes stay
        // in memory, where Patch changes them without a file write.
        if (Buffer.size() == kBufferSize) Flush();
        const std::size_t part = std::min(size, kBufferSize - Buffer.size());
        Buffer.insert(Buffer.end(), bytes, bytes + part);
        bytes += part;
        size -= part;
    }
}

void TCompoundFileWriter::Patch(std::uint64_t position, const void* data, std::size_t size) {
    // A patch may end exactly at the last written byte, but not beyond it.
    if (position + size > Position()) throw EExcelError("Patch beyond the written stream.");
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The part already in the file is written in place, the rest changed in the buffer.
    const std::size_t inFile =
        position < Flushed ? static_cast<std::size_t>(std::min<std::uint64_t>(size, Flushed - position)) : 0;
    // Example: with Flushed at 1048576, a 4-byte patch at 1048574 writes 2 bytes into the file and
    // changes the first 2 bytes of the buffer.
    if (inFile > 0) WriteAt(kSectorSize + position, bytes, inFile);
    if (size > inFile) std::memcpy(Buffer.data() + (position + inFile - Flushed), bytes + inFile, size - inFile);
}

void TCompoundFileWriter::Flush() {
    // The stream starts one sector into the file, after the header that Commit writes last.
    WriteAt(kSectorSize + Flushed, Buffer.data(), Buffer.size());
    Flushed += Buffer.size();
    Buffer.clear();
}

void TCompoundFileWriter::WriteAt(std::uint64_t fileOffset, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(Handle, bytes, size, static_cast<off_t>(fileOffset));
        if (written < 0) {
            // Interrupted calls are retried. A short write moves on and writes the rest.
            if (errno == EINTR) continue;
            Fail("Cannot write file \"" + FileName + "\"");
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        fileOffset += static_cast<std::uint64_t>(written);
    }
}

void TCompoundFileWriter::Commit() {
    if (Committed) throw EExcelError("The compound file is already committed.");
    // Pad the stream to its minimum size and to whole sectors.
    const std::uint64_t streamSize = std::max(Position(), kMinStreamSize);
    const std::vector<unsigned char> zeros(kSectorSize, 0);
    while (Position() < streamSize) Append(zeros.data(), std::min<std::uint64_t>(kSectorSize, streamSize - Position()));
    // Example: a 5000-byte stream takes 10 sectors, so 120 zero bytes fill the last one.
    const std::uint32_t streamSectors = DivideUp(streamSize, kSectorSize);
    const std::size_t tail = streamSectors * kSectorSize - Position();
    Append(zeros.data(), tail);

    // Sector layout: stream 0..n-1, directory n, then the FAT sectors, then the DIFAT sectors.
    const std::uint32_t dirSector = streamSectors;
    // The FAT must also describe its own sectors and the DIFAT sectors, so its size is found by
    // iteration. Example: 200 stream sectors need 202 entries, hence 2 FAT sectors; with 203
    // entries 2 sectors still suffice, so the loop stops.
    std::uint32_t fatSectors = 1;
    std::uint32_t difatSectors = 0;
    for (;;) {
        difatSectors =
            fatSectors > kHeaderDifatEntries ? DivideUp(fatSectors - kHeaderDifatEntries, kDifatEntriesPerSector) : 0;
        const std::uint64_t total = std::uint64_t{streamSectors} + 1 + fatSectors + difatSectors;
        const std::uint32_t needed = DivideUp(total, kEntriesPerSector);
        if (needed <= fatSectors) break;
        fatSectors = needed;
    }
    const std::uint32_t firstFat = dirSector + 1;
    const std::uint32_t firstDifat = firstFat + fatSectors;

    std::vector<unsigned char> sector(kSectorSize);
    // Directory: root entry and the stream; the two unused entries are empty.
    std::fill(sector.begin(), sector.end(), 0);
    // The root points at entry 1, the stream. kEndOfChain and size 0 mean there is no mini stream.
    PutEntry(sector.data(), "Root Entry", 5, 1, kEndOfChain, 0);
    // The stream starts at sector 0 and reports its padded size, which is at least kMinStreamSize.
    PutEntry(sector.data() + 128, StreamName, 2, kNoStream, 0, static_cast<std::uint32_t>(streamSize));
    PutEntry(sector.data() + 256, "", 0, kNoStream, 0, 0);
    PutEntry(sector.data() + 384, "", 0, kNoStream, 0, 0);
    Append(sector.data(), kSectorSize);

    // FAT: the stream is one chain, every other sector marks its role.
    auto fatEntry = [&](std::uint32_t s) -> std::uint32_t {
        // Stream sector s links to s + 1, and the last stream sector ends the chain; the single
        // directory sector is a chain of its own.
        if (s < streamSectors) return s + 1 == streamSectors ? kEndOfChain : s + 1;
        if (s == dirSector) return kEndOfChain;
        if (s < firstDifat) return kFatSect;
        if (s < firstDifat + difatSectors) return kDifSect;
        // Entries past the last used sector, up to the end of the final FAT sector, are marked
        // free.
        return kFreeSect;
    };
    for (std::uint32_t f = 0; f < fatSectors; ++f) {
        for (std::uint32_t i = 0; i < kEntriesPerSector; ++i)
            Put32(sector.data() + 4 * i, fatEntry(f * kEntriesPerSector + i));
        Append(sector.data(), kSectorSize);
    }
    // DIFAT sectors list the FAT sectors beyond the first 109, chained through their last entry.
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        for (std::uint32_t i = 0; i < kDifatEntriesPerSector; ++i) {
            const std::uint32_t fat = kHeaderDifatEntries + d * kDifatEntriesPerSector + i;
            // Slots beyond the last FAT sector are marked free.
            Put32(sector.data() + 4 * i, fat < fatSectors ? firstFat + fat : kFreeSect);
        }
        // The last entry links to the next DIFAT sector, or ends the chain.
        Put32(sector.data() + 4 * kDifatEntriesPerSector, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
        Append(sector.data(), kSectorSize);
    }
    // Everything after the header is now in the file; only the header sector at offset 0 remains
    // to be written.
    Flush();

    std::fill(sector.begin(), sector.end(), 0);
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(sector.data(), kSignature, sizeof kSignature);
    unsigned char* h = sector.data();
    Put16(h + 24, 0x003E);  // minor version
    Put16(h + 26, 0x0003);  // major version 3: 512-byte sectors
    Put16(h + 28, 0xFFFE);  // little-endian
    Put16(h + 30, 9);  // sector size 2^9
    Put16(h + 32, 6);  // mini sector size 2^6
    Put32(h + 44, fatSectors);
    Put32(h + 48, dirSector);
    // The mini-stream cutoff; the stream was padded up to it above.
    Put32(h + 56, static_cast<std::uint32_t>(kMinStreamSize));
    Put32(h + 60, kEndOfChain);  // no mini FAT
    Put32(h + 68, difatSectors > 0 ? firstDifat : kEndOfChain);
    Put32(h + 72, difatSectors);
    // The first 109 FAT sector numbers go into the header; the rest are in the DIFAT sectors.
    for (std::uint32_t i = 0; i < kHeaderDifatEntries; ++i)
        Put32(h + 76 + 4 * i, i < fatSectors ? firstFat + i : kFreeSect);
    WriteAt(0, sector.data(), kSectorSize);

    // The handle belongs to File, which commits next, so this object stops referring to it before
    // that.
    Handle = -1;
    try {
        File->Commit();
    } catch (const EAtomicFileError& e) {
        errno = e.SystemError;
        Fail("Cannot write file \"" + FileName + "\"");
    }
    Committed = true;
}

}  // namespace vk
