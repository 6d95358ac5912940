/*
 * Tests the option texts of two field formatters. TDatetimeUtils reads "version|mode|format" and
 * formats a date with it, while TKonstanteUtils reads "version|text" and yields the text. Both
 * store options equal to their DefaultOptions as an empty text.
 */
#include "fields/field_formatters.h"

#include <gtest/gtest.h>

#include "common/date_time.h"

namespace vk {
namespace {

struct DateCase {
    const char* options;
    std::uint8_t mode;
    const char* dateFormat;
    const char* formatted;  // 5 March 2011, 14:07
};

class DateOptionsTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateOptionsTest, ReadsOptionTextAndFormats) {
    const DateCase& c = GetParam();
    TDatetimeUtils f;
    f.SetOptions(c.options);
    EXPECT_EQ(f.Mode, c.mode);
    EXPECT_EQ(f.DateFormat, c.dateFormat);
    EXPECT_EQ(f.FormatDate(EncodeDateTime(2011, 3, 5, 14, 7, 0)), c.formatted);
}

// Mode 1 is the fixed "dd.mm.yyyy", and mode 2 is a long German form with weekday and month name
// that has no format text. Mode 3 uses the given format, with quoted literals and am/pm 12-hour
// time. Fields after the format are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateOptionsTest,
    ::testing::Values(
        DateCase{"", 1, "dd.mm.yyyy", "05.03.2011"}, DateCase{"1|2|", 2, "", "Samstag, 5. März 2011"},
        DateCase{"1|3|dd.mm.yyyy", 3, "dd.mm.yyyy", "05.03.2011"},
        DateCase{"1|3|yyyy\"-\"mm\"-\"dd", 3, "yyyy\"-\"mm\"-\"dd", "2011-03-05"},
        DateCase{"1|3|mm\"/\"dd\"/\"yyyy hh:nn am/pm", 3, "mm\"/\"dd\"/\"yyyy hh:nn am/pm", "03/05/2011 02:07 pm"},
        DateCase{"1|3|d\".\" mmmm yyyy|extra", 3, "d\".\" mmmm yyyy", "5. März 2011"},
        // unreadable or foreign texts fall back to the defaults
        DateCase{"2|3|yyyy", 1, "dd.mm.yyyy", "05.03.2011"}, DateCase{"1|x|dd", 1, "dd.mm.yyyy", "05.03.2011"},
        DateCase{"1||dd", 1, "dd.mm.yyyy", "05.03.2011"}, DateCase{"garbage", 1, "dd.mm.yyyy", "05.03.2011"},
        // a mode outside 1..3 is kept but formats nothing
        DateCase{"1|7|dd", 7, "dd", ""}, DateCase{"1|0", 0, "", ""}));

TEST(DateOptions, DefaultsAreStoredAsEmptyText) {
    TDatetimeUtils f;
    EXPECT_EQ(f.GetOptions(), "");
    EXPECT_EQ(f.DefaultOptions, "1|1|dd.mm.yyyy");
    f.SetOptions("1|1|dd.mm.yyyy");
    EXPECT_EQ(f.GetOptions(), "");
    f.SetOptions("1|3|d.m.yy");
    EXPECT_EQ(f.GetOptions(), "1|3|d.m.yy");
    // Changing Mode alone keeps the format text read before.
    f.Mode = 2;
    EXPECT_EQ(f.GetOptions(), "1|2|d.m.yy");
    f.SetOptions("");
    EXPECT_EQ(f.GetOptions(), "");
}

TEST(DateOptions, AssignCopiesOnlyFromSameClass) {
    TDatetimeUtils source;
    source.SetOptions("1|3|yyyy");
    TDatetimeUtils target;
    target.Assign(source);
    EXPECT_EQ(target.GetOptions(), "1|3|yyyy");

    TKonstanteUtils other;
    other.SetOptions("1|abc");
    // Assign from a different formatter class leaves the target unchanged.
    target.Assign(other);
    EXPECT_EQ(target.GetOptions(), "1|3|yyyy");
}

TEST(ConstantOptions, ReadsWritesAndChecks) {
    TKonstanteUtils f;
    EXPECT_EQ(f.GetText(), "");
    EXPECT_EQ(f.GetOptions(), "");
    EXPECT_EQ(f.DefaultOptions, "1|");

    // Only the second field is the text: later fields are dropped and trailing blanks kept. A
    // version other than 1 leaves the text empty, and "1|" equals the default and so is stored as
    // empty.
    f.SetOptions("1|A|B");
    EXPECT_EQ(f.GetText(), "A");
    f.SetOptions("1|Straße  ");
    EXPECT_EQ(f.GetText(), "Straße  ");
    EXPECT_EQ(f.GetOptions(), "1|Straße  ");
    f.SetOptions("2|A");
    EXPECT_EQ(f.GetText(), "");
    f.SetOptions("1|");
    EXPECT_EQ(f.GetOptions(), "");

    TKonstanteUtils copy;
    f.SetOptions("1|xyz");
    copy.Assign(f);
    EXPECT_EQ(copy.GetText(), "xyz");
}

TEST(ConstantOptions, CheckTextRejectsTheBar) {
    TKonstanteUtils f;
    f.Text = "a;b";
    EXPECT_EQ(f.CheckText(), "");
    // A semicolon passes, but the pipe, the option text's separator, is reported.
    f.Text = "a|b";
    EXPECT_EQ(f.CheckText(),
              "Das Zeichen \"\\|\" Pipe ist für interne Zwecke reserviert und kann deshalb nicht "
              "verwendet werden.");
}

}  // namespace
}  // namespace vk
