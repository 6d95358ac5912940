/*
 * Checks the date serial numbers and the regional formatting and parsing helpers against fixed
 * expectations. A date is a count of days from 1899-12-30, and the time of day is the fraction of
 * that day. Text follows German conventions: a comma as the decimal separator, dots for thousands
 * and dates, and German month and day names. Where possible each test runs a value through
 * encoding or formatting and back through decoding or parsing, so drift in either direction fails.
 * Only Now and Date read shared state, the system clock.
 */
#include "common/regional.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/date_time.h"

namespace vk {
namespace {

// Day 0 is 1899-12-30, so 1900-01-01 is day 2: two days later, with no 29 February in 1900. Year 1
// and year 9999 mark the ends of the range.
TEST(DateTime, EncodeDecodeKnownDays) {
    struct Case {
        int y, m, d;
        double value;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 29, -1},  {1900, 1, 1, 2},    {1970, 1, 1, 25569},
        {2000, 2, 29, 36585}, {2011, 3, 5, 40607}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        DecodeDate(c.value, y, m, d);
        // Comparing the packed yyyymmdd number, for example 20110305, checks all three parts at
        // once.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
}

// The Try variants return false on bad input, while the plain Encode functions throw
// EDateTimeError. The Gregorian century rule applies, so 1900 and 2100 are not leap years but 2000
// is.
TEST(DateTime, InvalidDatesAndTimes) {
    double v = 0;
    EXPECT_FALSE(TryEncodeDate(2011, 2, 29, v));
    EXPECT_TRUE(TryEncodeDate(2012, 2, 29, v));
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, v));
    EXPECT_FALSE(TryEncodeDate(2011, 13, 1, v));
    // Year 0 is rejected, so year 1, day -693593, is the lower bound.
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, v));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, v));
    EXPECT_THROW(EncodeDate(2011, 4, 31), EDateTimeError);
    EXPECT_THROW(EncodeTime(12, 60, 0), EDateTimeError);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    // Month 0 gives 0 days rather than throwing.
    EXPECT_EQ(DaysInMonth(2011, 0), 0);
}

// A full timestamp must round-trip down to the millisecond, and noon must be exactly half a day.
TEST(DateTime, TimeFractionAndRounding) {
    const double dt = EncodeDateTime(2011, 3, 5, 14, 7, 9, 250);
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(dt, y, mo, d, h, mi, s, ms);
    EXPECT_EQ((std::array<int, 7>{y, mo, d, h, mi, s, ms}), (std::array<int, 7>{2011, 3, 5, 14, 7, 9, 250}));
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0), 0.5);
    // Just below midnight rounds into the next day rather than showing 24:00.
    DecodeDateTime(40607.999999999, y, mo, d, h, mi, s, ms);
    // 40607 is 2011-03-05. A fraction 1e-9 day short of 1 is about 0.09 ms before midnight, so
    // rounding to the millisecond carries into March 6 at 00:00.
    EXPECT_EQ(d, 6);
    EXPECT_EQ(h, 0);
    // Before 1899-12-30 the fraction still counts forward into the day.
    DecodeDateTime(-1.25, y, mo, d, h, mi, s, ms);
    // A negative serial keeps the time as the size of the fraction. So -1.25 is day -1
    // (1899-12-29) plus 0.25 day, which is 06:00, and encoding subtracts the time instead of
    // adding it.
    EXPECT_EQ(d, 29);
    EXPECT_EQ(h, 6);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0), -1.25);
    // Nonsense values decode harmlessly.
    DecodeDate(NAN, y, mo, d);
    // A NaN or far out-of-range serial decodes to the base year instead of failing.
    EXPECT_EQ(y, 1899);
    DecodeDate(1e300, y, mo, d);
    EXPECT_EQ(y, 1899);
}

TEST(DateTime, DayOfWeekAndTimeT) {
    // Days are numbered from Sunday as 1 to Saturday as 7. Day -1 falls the day before the
    // Saturday that is day 0, so it gives 6.
    EXPECT_EQ(DayOfWeek(EncodeDate(2011, 3, 5)), 7);  // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2011, 3, 6)), 1);  // Sunday
    EXPECT_EQ(DayOfWeek(-1), 6);
    const double dt = EncodeDateTime(2020, 7, 15, 10, 30, 0);
    // Whole seconds survive the round trip through time_t exactly.
    EXPECT_DOUBLE_EQ(DateTimeFromTimeT(DateTimeToTimeT(dt)), dt);
    // A quarter-second offset must survive the round trip through file time within 1e-9 day, about
    // 86 microseconds.
    const double fileTime = FileTimeToDateTime(DateTimeToFileTime(dt + 0.25 / 86400));
    EXPECT_NEAR(fileTime, dt + 0.25 / 86400, 1e-9);
    const double now = Now();
    // Now and the C clock may differ by up to two seconds.
    EXPECT_NEAR(DateTimeFromTimeT(std::time(nullptr)), now, 2.0 / 86400);
    // Date is Now with the time fraction dropped.
    EXPECT_EQ(Date(), std::floor(now));
}

// Each pattern token is checked: m after h means minutes; quoted text is literal; an unquoted "/"
// becomes the date separator; ddddd and dddddd give the short and long date; c, or an empty
// pattern, gives the short date plus the long time.
TEST(Regional, FormatDateTimePatterns) {
    const double dt = EncodeDateTime(2011, 3, 5, 14, 7, 9, 42);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"dd.mm.yyyy", "05.03.2011"},
        {"yyyymmdd", "20110305"},
        {"hh:nn:ss", "14:07:09"},
        {"hh:mm", "14:07"},  // m after h is the minute
        {"yyyy\"-\"mm\"-\"dd", "2011-03-05"},
        {"d\".\" mmmm yyyy", "5. März 2011"},
        {"dd\".\"mm\".\"yyyy hh:nn", "05.03.2011 14:07"},
        {"d\".\"m\".\"yy", "5.3.11"},
        {"mm\"/\"dd\"/\"yyyy hh:nn am/pm", "03/05/2011 02:07 pm"},
        {"m\"/\"d\"/\"yyyy", "3/5/2011"},
        {"m/d/yy", "3.5.11"},  // unquoted "/" is the date separator
        {"ddd dddd mmm", "Sa Samstag Mär"},
        {"ddddd", "05.03.2011"},
        {"dddddd", "Samstag, 5. März 2011"},
        {"c", "05.03.2011 14:07:09"},
        {"", "05.03.2011 14:07:09"},
        {"t | tt", "14:07 | 14:07:09"},
        {"h:n:s.zzz z", "14:7:9.042 42"},
        {"H AM/PM a/p A/P ampm", "2 PM p P PM"},
        {"'dd' \"mm\" x", "dd mm x"},
        {"yyyyddmmhhnnss", "20110503140709"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, dt), c.expected) << c.pattern;
    // For c, a serial with no time fraction drops the time part.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2011, 3, 5)), "05.03.2011");
    // On the 12-hour clock, 00:30 shows the hour as 12.
    EXPECT_EQ(FormatDateTime("hh am/pm", EncodeTime(0, 30, 0)), "12 am");
    // Leading literal text is kept, and serial 0 formats as 1899-12-30.
    EXPECT_EQ(FormatDateTime(" yyyymmdd", 0), " 18991230");
}

// A pattern may have positive;negative;zero sections. The zero section applies after rounding to
// the shown decimals, so 0.001 under "0.00" prints "null". An empty negative section falls back to
// the first section with a minus sign. Rounding uses the decimal digits, so 1.005 gives 1,01 even
// though its binary value is just below.
TEST(Regional, FormatFloatPatterns) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"0.00", 1234.5, "1234,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0", 999, "999"},
        {"#,##0", 1000, "1.000"},
        {"0.00", 1.005, "1,01"},  // rounds on the decimal digits the user sees
        {"0.00", 2.675, "2,68"},
        {"0.00", -0.001, "0,00"},  // no negative zero
        {"0", 0.5, "1"},
        {"#", 0, ""},
        {"#.##", 0.5, ",5"},
        {"0.##", 1, "1"},
        {"0.0#", 1.25, "1,25"},
        {"000", 7, "007"},
        {"0", 123456, "123456"},
        {".00", 12.5, "12,50"},
        {"0-00", 123, "1-23"},
        {"\"EUR \"0.00", 3, "EUR 3,00"},
        {"0.00;(0.00)", -5, "(5,00)"},
        {"0.00;(0.00);\"null\"", 0.001, "null"},
        {"0.00;;\"null\"", -2, "-2,00"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"0.0E-0", 12000, "1,2E4"},
        {"", 1.5, "1,5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
    // NaN prints as "NAN" whatever the pattern, and a large value is written in full unless the
    // pattern asks for an exponent.
    EXPECT_EQ(FormatFloat("0", NAN), "NAN");
    EXPECT_EQ(FormatFloat("0.0", 1e20), "100000000000000000000,0");
}

// FloatToStr keeps at most 15 significant digits. Fifteen integer digits stay plain, while 1E15
// and 1,5E-7 switch to exponent form. Each text must parse back within a relative 1e-14.
TEST(Regional, FloatToStrAndBack) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {1.5, "1,5"},
        {-0.1, "-0,1"},
        {1234567.125, "1234567,125"},
        {1e20, "1E20"},
        {1.5e-7, "1,5E-7"},
        {0.00001, "0,00001"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.0 / 3, "0,333333333333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStr(c.value), c.text);
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(c.text, back)) << c.text;
        // The tolerance is 0 for the value 0, so "0" must parse exactly.
        EXPECT_NEAR(back, c.value, std::fabs(c.value) * 1e-14) << c.text;
    }
    double v = 0;
    // Surrounding spaces are skipped, so -12,5 times 10^2 gives -1250.
    EXPECT_TRUE(TryStrToFloat("  -12,5e2 ", v));
    EXPECT_EQ(v, -1250);
    // Rejected inputs: a dot as the decimal point, thousands separators, trailing text, a missing
    // mantissa or exponent, a doubled sign, and overflow.
    for (const char* bad : {"", " ", "1.5", "1.000,5", ",", "1,5x", "e5", "1e", "--1", "1e999"})
        EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
    EXPECT_THROW(StrToFloat("abc"), EConvertError);
    EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::Number, 15, 2), "1.234,50");
    // With precision 4, 1234.5 rounds to 1,235, and the exponent is padded to three digits.
    EXPECT_EQ(FloatToStrF(-1234.5, FloatFormat::Exponent, 4, 3), "-1,235E+003");
}

TEST(Regional, Integers) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(FormatNumber(0), "0");
    EXPECT_EQ(FormatNumber(999), "999");
    EXPECT_EQ(FormatNumber(1234567), "1.234.567");
    EXPECT_EQ(FormatNumber(-1234), "-1.234");
    // INT64_MIN has no positive counterpart in int64, yet it must format in full.
    EXPECT_EQ(FormatNumber(INT64_MIN), "-9.223.372.036.854.775.808");
    std::int64_t v = 0;
    EXPECT_TRUE(TryStrToInt(" +17 ", v));
    EXPECT_EQ(v, 17);
    // Rejected inputs: empty text, decimals, trailing letters, values past int64 and doubled
    // signs.
    for (const char* bad : {"", "1.0", "12a", "99999999999999999999", "+-1"}) EXPECT_FALSE(TryStrToInt(bad, v)) << bad;
    EXPECT_EQ(StrToIntDef("x", 5), 5);
    EXPECT_THROW(StrToInt("x"), EConvertError);
}

TEST(Regional, ReadsGermanDates) {
    double v = 0;
    ASSERT_TRUE(TryStrToDateTime("05.03.2011 14:07:09", v));
    EXPECT_EQ(FormatDateTime("yyyymmddhhnnss", v), "20110305140709");
    // Two-digit years are expanded: 11 becomes 2011 and 99 becomes 1999.
    ASSERT_TRUE(TryStrToDate("5.3.11", v));
    EXPECT_EQ(v, EncodeDate(2011, 3, 5));
    ASSERT_TRUE(TryStrToDate("1.1.99", v));
    EXPECT_EQ(v, EncodeDate(1999, 1, 1));
    // Rejected inputs: empty text, 31 February, slashes, trailing text, hour 25 and an empty date
    // field.
    for (const char* bad : {"", "31.02.2011", "05/03/2011", "5.3.2011x", "05.03.2011 25:00", "1..2011"})
        EXPECT_FALSE(TryStrToDateTime(bad, v)) << bad;
    EXPECT_THROW(StrToDateTime("morgen"), EConvertError);
    // A four-digit year passes through unchanged.
    EXPECT_EQ(ExpandTwoDigitYear(2011), 2011);
}

}  // namespace
}  // namespace vk
