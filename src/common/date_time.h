#pragma once
// The program's date-time: days since 30 December 1899 as a double, the time of day as the
// fraction (0.5 = noon). Before that day the whole part counts backwards while the fraction still
// counts forwards into the day (-1.25 = 29 December 1899, 06:00), as stored by existing files.
#include <ctime>
#include <filesystem>

#include "common/exception.h"

namespace vk {

using TDateTime = double;

VK_DECLARE_ERROR(EDateTimeError, Exception);

inline constexpr double kMSecsPerDay = 86400000.0;
inline constexpr double kSecsPerDay = 86400.0;
inline constexpr int kUnixDateDelta = 25569;  // days from 30.12.1899 to 01.01.1970

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

// Years 1..9999. The Try forms return false for an invalid date or time; the others raise
// EDateTimeError.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& result);

// Decoding rounds to the millisecond (23:59:59.9996 is midnight of the next day). Values outside
// the years 1..9999 (or not finite) decode as 30.12.1899 00:00.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);

TDateTime Now();  // local time
TDateTime Date();  // today, local, without time
TDateTime Time();  // the local time of day

// Conversions between the date-time (local time) and system time stamps.
TDateTime DateTimeFromTimeT(std::time_t t);
std::time_t DateTimeToTimeT(TDateTime value);
TDateTime FileTimeToDateTime(std::filesystem::file_time_type fileTime);
std::filesystem::file_time_type DateTimeToFileTime(TDateTime value);

}  // namespace vk
