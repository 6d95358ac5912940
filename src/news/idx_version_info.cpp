/*
 * Reads the fixed-size header of an index file and derives its quarter, year, date, validity range
 * and a version number from it. ReadFromFile reads kHeaderSize bytes from a regular file and hands
 * them to ReadFromHeader. Both begin with Reset, so the fields only reflect the latest read.
 * ReadFromHeader sets Status and Identification, and VersionNumber combines the fields it has
 * filled.
 */
#include "news/idx_version_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "common/format.h"
#include "common/regional.h"
#include "news/news_texts.h"

namespace vk {

namespace {

int NumberAt(std::string_view text, std::size_t pos, std::size_t count) {
    std::int64_t value = 0;
    // A text TryStrToInt rejects, or a value outside 0 to 99999, reads as 0.
    return TryStrToInt(text.substr(pos, count), value) && value >= 0 && value < 100000 ? static_cast<int>(value) : 0;
}

int QuarterOfPeriod(int period) {
    // Period 12 belongs to quarter 1, and ReadFromHeader moves it into the next year. A result of
    // 0 marks the period as invalid.
    if (period == 1 || period == 2 || period == 12) return 1;
    if (period >= 3 && period <= 5) return 2;
    if (period >= 6 && period <= 8) return 3;
    if (period >= 9 && period <= 11) return 4;
    return 0;
}

// yyyymmdd; a part of another length gives 0, a character that is not a digit counts as 1.
TDateTime ValidityDate(std::string_view part) {
    if (part.size() != 8) return 0;
    const auto digits = [&](std::size_t pos, std::size_t count) {
        int value = 0;
        for (std::size_t i = pos; i < pos + count; ++i) {
            const char c = part[i];
            // A character that is not a digit counts as 1, so "1a" reads as 11.
            value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 1);
        }
        return value;
    };
    TDateTime date = 0;
    return TryEncodeDate(digits(0, 4), digits(4, 2), digits(6, 2), date) ? date : 0;
}

std::string ReadHeader(int fd) {
    std::string header(TIDXVersionInfo::kHeaderSize, '\0');
    std::size_t got = 0;
    // read may return fewer bytes than asked for, so it is repeated. It stops at end of file or on
    // an error, which leaves a short header that the caller rejects.
    while (got < header.size()) {
        const ssize_t n = ::read(fd, header.data() + got, header.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    header.resize(got);
    return header;
}

}  // namespace

void TIDXVersionInfo::Reset() {
    Date = 0;
    ValidFrom = 0;
    // Without a "{" range in the header, ValidUntil keeps this value: the day before today.
    ValidUntil = vk::Date() - 1;
    Quarter = 0;
    Year = 0;
    ZFormat = false;
    SubVersion = 0;
    HeaderText.clear();
    Identification.clear();
    PeriodText.clear();
    Status = stNotRead;
}

bool TIDXVersionInfo::ReadFromFile(const std::string& fileName) {
    Reset();
    // O_NONBLOCK keeps the open from hanging on a FIFO or a device; fstat then rejects anything
    // that is not a regular file.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file gives stMissing; in both cases Identification stays empty.
        Status = errno == ENOENT ? stMissing : stInvalid;
        return false;
    }
    struct stat st {};
    std::string header;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular) header = ReadHeader(fd);
    ::close(fd);
    if (!regular || header.size() < kHeaderSize) {
        Status = stInvalid;
        Identification = news_texts::kInvalidIndexFile;
        return false;
    }
    return ReadFromHeader(header);
}

bool TIDXVersionInfo::ReadFromHeader(std::string_view header) {
    Reset();
    if (header.size() < kHeaderSize) {
        Status = stInvalid;
        Identification = news_texts::kInvalidIndexFile;
        return false;
    }
    HeaderText.assign(header.substr(0, kHeaderSize));
    const std::string_view c = HeaderText;
    ZFormat = c[0] == 'Z' || c[0] == 'z';
    const int yy = NumberAt(c, 1, 2);
    // Two-digit years above 89 belong to the 1900s: 95 gives 1995 and 07 gives 2007.
    Year = yy > 89 ? yy + 1900 : yy + 2000;
    const int period = NumberAt(c, 3, 2);
    PeriodText = std::string(c.substr(3, 2)) + "/" + std::to_string(Year);
    // In the Z format the last digit of the period is the sub-version: period 11 gives 1.
    SubVersion = ZFormat ? period % 10 : 0;
    Quarter = QuarterOfPeriod(period);
    // Period 12 counts towards the following year: with year digits 95 and period 12, Year becomes
    // 1996 in quarter 1.
    if (period == 12) ++Year;
    if (Quarter == 0) {
        Identification = news_texts::kInvalidIndexFile;
        Status = stInvalid;
        return false;
    }
    Identification = Format("%d.%d", Quarter, Year);
    Status = stValid;
    const int day = NumberAt(c, 12, 2);
    const int month = NumberAt(c, 14, 2);
    int year = 0;
    // A date year that starts with '0' or "19" marks the old format with a two-digit year: 50 and
    // below belong to the 2000s. The fields are still filled, but the function then returns false
    // because Status is not stValid.
    if (c[16] == '0' || (c[16] == '1' && c[17] == '9')) {
        const int y2 = NumberAt(c, 16, 2);
        year = y2 <= 50 ? 2000 + y2 : 1900 + y2;
        Identification += news_texts::kOldIndexFormat;
        Status = stOldFormat;
    } else {
        year = NumberAt(c, 16, 4);
    }
    TDateTime date = 0;
    // An unreadable day or month reads as 0 and makes the header invalid.
    if (day != 0 && month != 0 && TryEncodeDate(year, month, day, date)) {
        Date = date;
    } else {
        Identification = news_texts::kInvalidIndexFile;
        Status = stInvalid;
    }
    const std::size_t brace = HeaderText.find('{');
    if (brace != std::string::npos) {
        // At most 17 characters after the first "{" are taken, which fits "yyyymmdd-yyyymmdd".
        // Without a dash, ValidUntil becomes 0.
        const std::string_view range = c.substr(brace + 1, 17);
        const std::size_t dash = range.find('-');
        ValidFrom = ValidityDate(range.substr(0, dash));
        ValidUntil = dash == std::string_view::npos ? 0 : ValidityDate(range.substr(dash + 1));
    }
    return Status == stValid;
}

std::int64_t TIDXVersionInfo::VersionNumber() const {
    int year = 0, month = 0, day = 0;
    DecodeDate(Date, year, month, day);
    // The parts never overlap: yymmdd stays below 1000000, and the quarter or sub-version digit
    // stays below 10000000. Year 1996 with Quarter 2 contributes 962000000, to which the six
    // yymmdd digits of Date are added.
    const std::int64_t yymmdd = (year % 100) * 10000 + month * 100 + day;
    return yymmdd + static_cast<std::int64_t>(Year % 100) * 10000000 +
           static_cast<std::int64_t>(ZFormat ? SubVersion : Quarter) * 1000000;
}

}  // namespace vk
