#include "fields/field_option_editors.h"

#include <gtest/gtest.h>

#include "fields/field_formatters.h"

namespace vk {
namespace {

// Plays the user: checks what the dialog is opened with, then accepts or cancels with new settings.
class ScriptedDialog : public IFieldOptionsDialog {
public:
    bool accept = true;
    std::string seenDateFormat, seenText;
    bool EditDate(void*, TDatetimeUtils& f) override {
        seenDateFormat = f.DateFormat;
        f.Mode = TDatetimeUtils::ModeUser;
        f.DateFormat = "yyyy";
        return accept;
    }
    bool EditConstant(void*, TKonstanteUtils& f) override {
        seenText = f.Text;
        f.Text = "neu";
        return accept;
    }
};

class OptionEditors : public ::testing::Test {
protected:
    void TearDown() override { SetFieldOptionsDialog(nullptr); }
    ScriptedDialog dialog;
};

TEST_F(OptionEditors, AcceptedEditStoresTheFormatterOptions) {
    SetFieldOptionsDialog(&dialog);
    std::string options = "1|3|dd";
    EXPECT_TRUE(EditDateOptions(nullptr, options, 0));
    EXPECT_EQ(dialog.seenDateFormat, "dd");
    EXPECT_EQ(options, "1|3|yyyy");

    options = "1|alt";
    EXPECT_TRUE(EditConstantOptions(nullptr, options, 0));
    EXPECT_EQ(dialog.seenText, "alt");
    EXPECT_EQ(options, "1|neu");
}

TEST_F(OptionEditors, CancelOrNoDialogLeavesTheTextAlone) {
    std::string options = "1|3|dd";
    EXPECT_FALSE(EditDateOptions(nullptr, options, 0));
    EXPECT_EQ(options, "1|3|dd");

    dialog.accept = false;
    SetFieldOptionsDialog(&dialog);
    EXPECT_FALSE(EditConstantOptions(nullptr, options, 0));
    EXPECT_EQ(options, "1|3|dd");
}

}  // namespace
}  // namespace vk
