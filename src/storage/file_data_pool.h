#pragma once
// A data pool whose first bytes are a header: identifier, int32 format version, double date of
// writing, int32 data version. Used for reference data files addressed by position; the data
// start at HeaderSize() = identifier length + 16.
#include <cstdint>
#include <string>

#include "common/exception.h"
#include "storage/data_pool.h"

namespace vk {

VK_DECLARE_ERROR(EFileDataPoolError, Exception);

class TFileDataPool : public TDataPool {
public:
    explicit TFileDataPool(std::string fileName);

    // Appends the header at the current end (after Truncate: at offset 0).
    virtual void WriteHeader();
    // Reads and checks the header at its fixed offsets; Position() ends at HeaderSize().
    virtual void ReadHeader();
    // Stores both values (date -1.0 = now, data version -1 = derived from the date),
    // then OpenMode(2).
    virtual void OpenForWriting(std::int32_t dataVersion, double date = -1.0);
    virtual std::string GetIdentifier() const = 0;
    virtual std::int32_t GetMaxVersion() const { return 1; }
    virtual std::int32_t GetMinVersion() const { return 1; }
    virtual std::int32_t GetMinDataVersion() const { return -1; }  // -1: no check

    // Modes 0 and 1 open an existing file and read its header; mode 2 empties the file and
    // writes a new header.
    void OpenMode(std::uint8_t mode);

    std::int32_t FormatVersion() const { return formatVersion_; }
    std::int32_t HeaderSize() const;
    double Date() const { return date_; }
    std::int32_t DataVersion() const { return dataVersion_; }
    std::uint8_t Mode() const { return mode_; }

private:
    std::string CheckedIdentifier() const;

    std::int32_t formatVersion_ = -1;
    double date_ = -1.0;
    std::int32_t dataVersion_ = -1;
    std::uint8_t mode_ = 0;
};

// Take date and data version from a file's header without opening it as a container.
// Marker is the identifier text to look for among the file's first 201 bytes; when it is
// missing (or the file does not exist) a vk::Exception names marker and file.
// ReadVarFileInfo: a header version below 2 gives the file's modification time and -1.
void ReadDataFileInfo(const std::string& fileName, double& date, std::int32_t& dataVersion, const std::string& marker);
void ReadVarFileInfo(const std::string& fileName, double& date, std::int32_t& dataVersion, const std::string& marker);

}  // namespace vk
