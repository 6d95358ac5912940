/*
 * Converts the double date-time to and from std::chrono's civil calendar by shifting its day count
 * by kUnixDateDelta. Every decoder first passes the value through ToStamp, which rounds it to the
 * millisecond and splits it into a day number and a forward time of day, so the date and the time
 * decoded from one value agree. Conversions to and from system time stamps go through localtime_r
 * and mktime, so they follow the process's local time zone.
 */
#include "common/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace vk {
namespace {

constexpr long long kMsPerDay = 86400000;
constexpr long long kMinDay = -693593;  // 01.01.0001
// Both bounds are day numbers of the date-time; ToStamp maps anything outside them to the zero
// stamp.
constexpr long long kMaxDay = 2958465;  // 31.12.9999

// A date-time split into whole days and milliseconds of the day, rounded to the millisecond.
struct Stamp {
    long long days = 0;
    long long msOfDay = 0;
};

Stamp ToStamp(TDateTime value) {
    Stamp s;
    if (!std::isfinite(value) || value <= kMinDay - 1.0 || value >= kMaxDay + 1.0) return s;
    // The truncating division below keeps whole days counting backwards while the remainder counts
    // forwards: -1.25 gives total -108000000, days -1 and msOfDay 21600000, i.e. 29.12.1899 06:00.
    const long long total = std::llround(value * static_cast<double>(kMsPerDay));
    s.days = total / kMsPerDay;
    s.msOfDay = std::llabs(total) % kMsPerDay;
    // Rounding can carry a value just below a limit onto a day outside the range, which is caught
    // here.
    if (s.days < kMinDay || s.days > kMaxDay) s = Stamp{};
    return s;
}

std::chrono::year_month_day Civil(long long days) {
    // sys_days counts from 01.01.1970, which is day 25569 of the date-time, hence the shift.
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days - kUnixDateDelta}}};
}

// Local broken-down time plus milliseconds -> date-time.
TDateTime FromLocal(std::time_t t, int msec) {
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return 0.0;
    TDateTime result = 0.0;
    // A leap second (tm_sec 60) is clamped to 59, because TryEncodeTime rejects it and the whole
    // conversion would then return 0.0.
    if (!TryEncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                           tm.tm_sec > 59 ? 59 : tm.tm_sec, msec, result))
        return 0.0;
    return result;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    // A month outside 1..12 fails here as well, since DaysInMonth then gives 0 and every day that
    // passed the first test exceeds it.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return false;
    const std::chrono::sys_days d =
        std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
    result = static_cast<double>(d.time_since_epoch().count() + kUnixDateDelta);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // Example: 12:00:00.000 gives 43200000 ms, which divided by 86400000 is 0.5.
    const long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    result = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return true;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& result) {
    TDateTime date = 0.0;
    TDateTime time = 0.0;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec, time)) return false;
    // Before 30.12.1899 the time is subtracted so that the fraction still counts forwards:
    // 29.12.1899 (-1) at 06:00 (0.25) gives -1.25, which ToStamp splits back into the same day and
    // time.
    result = date < 0 ? date - time : date + time;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0.0;
    if (!TryEncodeDate(year, month, day, result)) throw EDateTimeError("Invalid argument to date encode");
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    TDateTime result = 0.0;
    if (!TryEncodeTime(hour, minute, second, msec, result)) throw EDateTimeError("Invalid argument to time encode");
    return result;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    TDateTime result = 0.0;
    if (!TryEncodeDateTime(year, month, day, hour, minute, second, msec, result))
        throw EDateTimeError("Invalid argument to date encode");
    return result;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    const std::chrono::year_month_day ymd = Civil(ToStamp(value).days);
    year = static_cast<int>(ymd.year());
    month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    day = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
    long long ms = ToStamp(value).msOfDay;
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    second = static_cast<int>(ms % 60);
    ms /= 60;
    minute = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec) {
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
}

int DayOfWeek(TDateTime value) {
    // Day 0 (30.12.1899) was a Saturday.
    const long long days = ToStamp(value).days;
    // Subtracting 1 and folding the remainder into 0..6 also handles negative days: day 0 gives 6
    // + 1 = 7 (Saturday), day 1 gives 1 (Sunday), day -1 gives 6 (Friday).
    return static_cast<int>(((days - 1) % 7 + 7) % 7) + 1;
}

TDateTime Now() {
    const auto now = std::chrono::system_clock::now();
    // The clock is split into whole seconds for the time_t path and the leftover milliseconds,
    // which a time_t cannot carry.
    const auto secs = std::chrono::floor<std::chrono::seconds>(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - secs).count();
    return FromLocal(std::chrono::system_clock::to_time_t(secs), static_cast<int>(ms));
}

TDateTime Date() { return std::floor(Now()); }

TDateTime Time() {
    const TDateTime now = Now();
    return now - std::floor(now);
}

TDateTime DateTimeFromTimeT(std::time_t t) { return FromLocal(t, 0); }

std::time_t DateTimeToTimeT(TDateTime value) {
    int year, month, day, hour, minute, second, msec;
    DecodeDateTime(value, year, month, day, hour, minute, second, msec);
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime decide whether daylight saving time applies at that local time.
    tm.tm_isdst = -1;
    // The milliseconds are dropped here; DateTimeToFileTime adds them back.
    return std::mktime(&tm);
}

TDateTime FileTimeToDateTime(std::filesystem::file_time_type fileTime) {
    const auto sys = std::chrono::file_clock::to_sys(fileTime);
    const auto secs = std::chrono::floor<std::chrono::seconds>(sys);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sys - secs).count();
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(secs));
    return FromLocal(t, static_cast<int>(ms));
}

std::filesystem::file_time_type DateTimeToFileTime(TDateTime value) {
    int hour, minute, second, msec;
    DecodeTime(value, hour, minute, second, msec);
    const auto sys = std::chrono::system_clock::from_time_t(DateTimeToTimeT(value)) + std::chrono::milliseconds(msec);
    return std::chrono::file_clock::from_sys(sys);
}

}  // namespace vk
