#pragma once
// Writes a compound document (OLE2 structured storage, 512-byte sectors) that holds one stream,
// as an Excel workbook file needs. The stream is written front to back straight into the file;
// already written bytes can be patched (record offsets known only later). Commit lays out the
// sector tables behind the stream and puts the file in place; without Commit no file is left.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/atomic_file.h"

namespace vk {

class TCompoundFileWriter {
public:
    // Creates a temporary file beside `fileName`; `streamName` is e.g. "Workbook" or "Book".
    TCompoundFileWriter(std::string fileName, std::string streamName);
    ~TCompoundFileWriter();
    TCompoundFileWriter(const TCompoundFileWriter&) = delete;
    TCompoundFileWriter& operator=(const TCompoundFileWriter&) = delete;

    void Write(const void* data, std::size_t size);
    std::uint64_t Position() const { return Flushed + Buffer.size(); }
    // Overwrites bytes of the stream written before (position + size <= Position()).
    void Patch(std::uint64_t position, const void* data, std::size_t size);
    // Finishes the file and replaces `fileName` with it.
    void Commit();

    static constexpr std::size_t kSectorSize = 512;
    static constexpr std::uint64_t kMinStreamSize = 4096;  // smaller streams would need a mini stream
    static constexpr std::uint64_t kMaxStreamSize = 0x7FFFFFFF;

private:
    std::string FileName;
    std::string StreamName;
    std::unique_ptr<TAtomicFile> File;  // the new file beside FileName
    int Handle = -1;
    std::uint64_t Flushed = 0;  // stream bytes already in the file
    std::vector<unsigned char> Buffer;
    bool Committed = false;

    void Append(const void* data, std::size_t size);
    void Flush();
    void WriteAt(std::uint64_t fileOffset, const void* data, std::size_t size);
    void Fail(const std::string& what) const;
};

}  // namespace vk
