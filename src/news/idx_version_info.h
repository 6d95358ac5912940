#pragma once
// The header of an index file (the first 250 characters): period, creation date and validity,
// from which its version number is made.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/date_time.h"

namespace vk {

class TIDXVersionInfo {
public:
    enum : int { stValid = 0, stOldFormat = 1, stInvalid = 2, stMissing = 3, stNotRead = 4 };
    static constexpr std::size_t kHeaderSize = 250;

    TIDXVersionInfo() { Reset(); }

    // True when the header is valid (Status 0). Opens the file for reading only and reads the
    // header without blocking on anything but a regular file.
    bool ReadFromFile(const std::string& fileName);
    // Evaluates a header text already read (exactly kHeaderSize characters).
    bool ReadFromHeader(std::string_view header);
    // yymmdd of the date + (Year mod 100) * 10 000 000 + (SubVersion or Quarter) * 1 000 000.
    std::int64_t VersionNumber() const;
    void Reset();

    TDateTime Date = 0;
    TDateTime ValidFrom = 0;
    TDateTime ValidUntil = 0;
    int Quarter = 0;
    int Year = 0;
    bool ZFormat = false;
    int SubVersion = 0;
    std::string HeaderText;
    std::string Identification;
    std::string PeriodText;
    int Status = stNotRead;
};

}  // namespace vk
