#pragma once
// A sequential stream of typed values in nested, versioned blocks behind a header whose first
// bytes are the container's format identifier. Values carry no names: a writer stores them in a
// fixed order and the reader reads them back in the same order, checking each type tag.
//
// Layout (little-endian): identifier (N <= 200 bytes), int32 format version (2),
// double date of writing, int32 data version, then the items: a one-byte tag and its payload.
// Texts are stored as Windows-1252; in the program they are UTF-8.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/exception.h"
#include "storage/data_pool.h"

namespace vk {

VK_DECLARE_ERROR(EVarPoolError, Exception);

// Modes of TVarPool::Open.
enum : std::uint8_t { vpmRead = 0, vpmReadOnly = 1, vpmWrite = 2 };

// Item tags of the stream.
enum : std::uint8_t {
    vpBlockBegin = 1,
    vpBlockEnd = 2,
    vpBoolean = 3,
    vpByte = 5,
    vpInteger = 6,
    vpString = 8,
    vpDateTime = 9,
    vpData = 12,
};

class TVarPool {
public:
    TVarPool() = default;
    virtual ~TVarPool() = default;
    TVarPool(const TVarPool&) = delete;
    TVarPool& operator=(const TVarPool&) = delete;

    virtual std::string GetName() const = 0;  // name used in messages
    virtual std::string GetIdentifier() const = 0;  // the format identifier (magic)
    virtual std::int32_t GetMaxVersion() const { return 2; }
    virtual std::int32_t GetMinVersion() const { return 0; }
    virtual std::int32_t GetMinDataVersion() const { return -1; }  // -1: no check
    virtual void WriteBuffer(const void* buffer, std::int32_t count) = 0;
    virtual void ReadBuffer(void* buffer, std::int32_t count) = 0;
    // Modes vpmRead and vpmReadOnly read the header, vpmWrite writes it.
    virtual void Open(std::uint8_t mode);
    // Stores the data version and date (-1.0 = now), then Open(vpmWrite).
    virtual void OpenForWriting(std::int32_t dataVersion, double date = -1.0);
    virtual void Close() = 0;

    // Writing (mode vpmWrite).
    void BeginBlock(std::int32_t version);
    void WriteBoolean(bool value);
    void WriteByte(std::uint8_t value);
    void WriteInteger(std::int32_t value);
    void WriteString(const std::string& value);  // UTF-8, stored as Windows-1252
    void WriteDateTime(double value);  // any 8-byte double
    void WriteData(const void* buffer, std::int32_t size);

    // Reading (modes vpmRead, vpmReadOnly).
    // Reads a block begin whose version must lie in min..max; returns the version.
    std::int32_t BeginBlock(std::int32_t minVersion, std::int32_t maxVersion);
    bool ReadBoolean();
    std::uint8_t ReadByte();
    std::int32_t ReadInteger();
    std::string ReadString();
    double ReadDateTime();
    // Reads a data block that must hold exactly size bytes.
    void ReadData(void* buffer, std::int32_t size);

    // Both modes: closes the innermost block (writes or reads the block end tag) and returns
    // its version. Raises "Unexpected version read." when no block is open.
    std::int32_t EndBlock();
    // Version of the innermost open block, 0 outside any block.
    std::int32_t BlockVersion() const;

    std::int32_t FormatVersion() const { return formatVersion_; }
    double Date() const { return date_; }
    std::int32_t DataVersion() const { return dataVersion_; }
    std::uint8_t Mode() const { return mode_; }

protected:
    // Bytes left to read in the underlying stream, -1 when unknown. Lets a reader reject a
    // stored length that cannot be there before allocating for it.
    virtual std::int64_t BytesLeft() const { return -1; }

private:
    void WriteTag(std::uint8_t tag);
    void ReadTag(std::uint8_t tag);
    std::int32_t ReadLength();
    void WriteHeader();
    void ReadHeader();

    std::int32_t formatVersion_ = -1;
    std::vector<std::int32_t> blockVersions_;
    std::uint8_t mode_ = vpmRead;
    double date_ = -1.0;
    std::int32_t dataVersion_ = -1;
};

// A var pool on a file: the usual container of settings and configuration files.
// A container class derives from it and overrides GetIdentifier.
class TFileVarPool : public TVarPool {
public:
    explicit TFileVarPool(std::string fileName);
    ~TFileVarPool() override;

    std::string GetName() const override;  // the path in double quotes
    void WriteBuffer(const void* buffer, std::int32_t count) override;
    void ReadBuffer(void* buffer, std::int32_t count) override;
    // Reading modes need an existing file; vpmWrite rewrites the file from scratch.
    void Open(std::uint8_t mode) override;
    void Close() override;  // closes the file when open, writing all cached pages

    const std::string& FileName() const { return pool_->FileName(); }
    TDataPool& Pool() { return *pool_; }

protected:
    std::int64_t BytesLeft() const override;

private:
    std::unique_ptr<TDataPool> pool_;
};

}  // namespace vk
