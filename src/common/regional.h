#pragma once
// The regional formats of the program: fixed German (de-DE) settings and the date, time and
// number pattern languages that format with them. Nothing here depends on the process locale.
//
// Date-time patterns (FormatDateTime), letters in either case:
//   c        short date, then " " and the long time unless the time is midnight
//   d dd     day (dd: two digits)       ddd dddd   short / long day name
//   ddddd    short date format          dddddd     long date format
//   m mm     month (mm: two digits)     mmm mmmm   short / long month name
//            m or mm right after h/hh (only non-letters between) means minutes
//   yy yyyy  year, two or four digits (y and yy are two, three or more y are four)
//   h hh     hour (12-hour clock when the pattern holds am/pm, a/p or ampm)
//   n nn     minute      s ss   second      z zzz   milliseconds
//   t tt     short / long time format
//   am/pm    "am" or "pm" in the letter case written in the pattern; a/p likewise one letter;
//   ampm     TimeAMString / TimePMString
//   /  :     the date / time separator
//   "x" 'x'  literal text; every other character is copied as it stands.
//   An empty pattern formats like "c".
//
// Number patterns (FormatFloat): up to three sections "positive;negative;zero".
//   0   digit, always written          #   digit, written when significant
//   .   position of the decimal separator (written only when fraction digits follow)
//   ,   anywhere in a section: group the integer digits in thousands
//   E+ E- e+ e-  scientific notation; the 0s after it give the minimum exponent digits
//   "x" 'x'  literal text; other characters are copied where they stand.
//   An empty negative or zero section uses the first. Values are rounded half away from zero on
//   their 15 significant decimal digits, so 1,005 with "0.00" gives "1,01". An empty pattern
//   formats like FloatToStr.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/date_time.h"
#include "common/exception.h"

namespace vk {

VK_DECLARE_ERROR(EConvertError, Exception);

struct FormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '.';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd.mm.yyyy";
    std::string LongDateFormat = "dddd, d. mmmm yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    std::array<std::string, 12> LongMonthNames{"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // Index 0 is Sunday (DayOfWeek - 1).
    std::array<std::string, 7> ShortDayNames{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    std::array<std::string, 7> LongDayNames{"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                            "Donnerstag", "Freitag", "Samstag"};
    // A two-digit year is placed within the 100 years that begin this many years before the
    // current year (0: the current century).
    int TwoDigitYearCenturyWindow = 50;
};

// The program's regional settings (German, fixed).
const FormatSettings& GermanFormatSettings();

std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const FormatSettings& fs = GermanFormatSettings());
std::string DateToStr(TDateTime value, const FormatSettings& fs = GermanFormatSettings());  // short date
std::string TimeToStr(TDateTime value, const FormatSettings& fs = GermanFormatSettings());  // long time
std::string DateTimeToStr(TDateTime value, const FormatSettings& fs = GermanFormatSettings());  // "c"

// Places a year below 100 in a century by the two-digit-year window (years from 100 unchanged).
int ExpandTwoDigitYear(int year, const FormatSettings& fs = GermanFormatSettings());

// Reads a date in the short date order (day, month, year separated by the date separator; a
// missing year is the current one) optionally followed by a time "h:n[:s]".
bool TryStrToDate(std::string_view text, TDateTime& value, const FormatSettings& fs = GermanFormatSettings());
bool TryStrToDateTime(std::string_view text, TDateTime& value, const FormatSettings& fs = GermanFormatSettings());
TDateTime StrToDateTime(std::string_view text, const FormatSettings& fs = GermanFormatSettings());

std::string FormatFloat(std::string_view pattern, double value, const FormatSettings& fs = GermanFormatSettings());

enum class FloatFormat { General, Exponent, Fixed, Number };
// General: `precision` significant digits, scientific when the exponent is below -5 or at least
// `precision`; Exponent: "d,dddE+ddd" with `precision` significant and at least `digits`
// exponent digits; Fixed: `digits` fraction digits; Number: Fixed with thousands separators.
std::string FloatToStrF(double value, FloatFormat format, int precision, int digits,
                        const FormatSettings& fs = GermanFormatSettings());
std::string FloatToStr(double value, const FormatSettings& fs = GermanFormatSettings());

// Decimal text with the decimal separator of `fs` (no thousands separators), optional sign and
// exponent, surrounding blanks allowed. StrToFloat raises EConvertError.
bool TryStrToFloat(std::string_view text, double& value, const FormatSettings& fs = GermanFormatSettings());
double StrToFloat(std::string_view text, const FormatSettings& fs = GermanFormatSettings());

std::string IntToStr(std::int64_t value);
// Optional sign and decimal digits, surrounding blanks allowed; false on overflow.
bool TryStrToInt(std::string_view text, std::int64_t& value);
std::int64_t StrToInt(std::string_view text);  // raises EConvertError
std::int64_t StrToIntDef(std::string_view text, std::int64_t defaultValue);

// A whole number with thousands separators: 1234567 -> "1.234.567".
std::string FormatNumber(std::int64_t value, const FormatSettings& fs = GermanFormatSettings());

}  // namespace vk
