/*
 * Tests the option editors that show a date or constant formatter's option text in a field-options
 * dialog, along with two date-page helpers. A scripted dialog installed through
 * SetFieldOptionsDialog records the settings it was opened with and then overwrites them. An
 * accepted edit must rebuild the option string from the changed formatter. A cancel, or having no
 * dialog installed, must return false and leave the string untouched. DatePatternList and
 * DatePreview are checked against fixed patterns and one fixed moment.
 */
#include "fields/field_option_editors.h"

#include <gtest/gtest.h>

#include "fields/field_formatters.h"

namespace vk {
namespace {

// Plays the user: checks what the dialog is opened with, then accepts or cancels with new settings.
class ScriptedDialog : public IFieldOptionsDialog {
public:
    // Both Edit methods return this value, so true acts as the accept and false as a cancel. The
    // formatter is changed in either case, which lets the cancel test show that the editor drops
    // those changes.
    bool accept = true;
    std::string seenDateFormat, seenText;
    bool EditDate(TWindowRef, TDatetimeUtils& f) override {
        seenDateFormat = f.DateFormat;
        f.Mode = TDatetimeUtils::ModeUser;
        f.DateFormat = "yyyy";
        return accept;
    }
    bool EditConstant(TWindowRef, TKonstanteUtils& f) override {
        seenText = f.Text;
        f.Text = "neu";
        return accept;
    }
};

class OptionEditors : public ::testing::Test {
protected:
    // The installed dialog is the fixture member `dialog`, so the hook is cleared here before that
    // member is destroyed.
    void TearDown() override { SetFieldOptionsDialog(nullptr); }
    ScriptedDialog dialog;
};

TEST_F(OptionEditors, AcceptedEditStoresTheFormatterOptions) {
    SetFieldOptionsDialog(&dialog);
    std::string options = "1|3|dd";
    // The text "1|3|dd" reaches the dialog as a formatter whose DateFormat is "dd". After the
    // accept, only the pattern part of the stored text changes.
    EXPECT_TRUE(EditDateOptions(TWindowRef(), options, 0));
    EXPECT_EQ(dialog.seenDateFormat, "dd");
    EXPECT_EQ(options, "1|3|yyyy");

    options = "1|alt";
    EXPECT_TRUE(EditConstantOptions(TWindowRef(), options, 0));
    EXPECT_EQ(dialog.seenText, "alt");
    EXPECT_EQ(options, "1|neu");
}

TEST_F(OptionEditors, CancelOrNoDialogLeavesTheTextAlone) {
    std::string options = "1|3|dd";
    // No dialog has been installed in this test, so the editor returns false before the text is
    // parsed or written.
    EXPECT_FALSE(EditDateOptions(TWindowRef(), options, 0));
    EXPECT_EQ(options, "1|3|dd");

    // The dialog still writes "neu" into the formatter, but because it returns false that change
    // must not reach the string.
    dialog.accept = false;
    SetFieldOptionsDialog(&dialog);
    EXPECT_FALSE(EditConstantOptions(TWindowRef(), options, 0));
    EXPECT_EQ(options, "1|3|dd");
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(DatePage, PatternListSelectsOrInsertsTheFormattersPattern) {
    struct Case {
        const char* pattern;
        int selected;
        std::size_t size;
    };
    // A pattern matching one of the ten built-in patterns, ignoring case, selects that pattern's
    // index and keeps the size at ten. Any other pattern is inserted at the front, which gives
    // eleven entries with index 0 selected.
    const Case cases[] = {
        {"dd\".\"mm\".\"yyyy", 2, 10},
        {"DD\".\"MM\".\"YYYY", 2, 10},  // ignoring case
        {"dd.mm.yyyy", 0, 11},  // the short system format is none of the ten
        {"yy", 0, 11},
    };
    for (const Case& c : cases) {
        int selected = -1;
        const std::vector<std::string> list = DatePatternList(c.pattern, selected);
        EXPECT_EQ(selected, c.selected) << c.pattern;
        EXPECT_EQ(list.size(), c.size) << c.pattern;
        // Only when a pattern was inserted must the list begin with it.
        if (c.size == 11) {
            EXPECT_EQ(list.front(), c.pattern);
        }
    }
}

TEST(DatePage, PreviewByMode) {
    // The whole part counts days. 14 * 60 + 7 = 847 minutes, and 847 / 1440 is that time as a
    // fraction of one day.
    const double moment = 40607 + (14 * 60 + 7) / 1440.0;  // 5 March 2011, 14:07
    // The short and long modes ignore the pattern passed in. Only user mode formats with it, and
    // there 14:07 prints as 02:07 pm.
    EXPECT_EQ(DatePreview(TDatetimeUtils::ModeShort, "yyyy", moment), "05.03.2011");
    EXPECT_EQ(DatePreview(TDatetimeUtils::ModeLong, "yyyy", moment), "Samstag, 5. März 2011");
    EXPECT_EQ(DatePreview(TDatetimeUtils::ModeUser, "d\".\" mmmm yyyy", moment), "5. März 2011");
    EXPECT_EQ(DatePreview(TDatetimeUtils::ModeUser, "mm\"/\"dd\"/\"yyyy hh:nn am/pm", moment), "03/05/2011 02:07 pm");
}

}  // namespace
}  // namespace vk
