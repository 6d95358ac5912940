#pragma once
// The options editors of the configurable export columns (franking date, filler field).
// The core prepares a formatter from the column's option text; the dialog that edits it belongs to
// the window program, which installs it here. Without an installed dialog nothing is edited.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/user_interaction.h"

namespace vk {

class TDatetimeUtils;
class TKonstanteUtils;

// The field options dialog: one page per formatter kind. Each call shows the dialog modally on the
// page for the formatter, and on OK writes the user's settings into it and returns true.
class IFieldOptionsDialog {
public:
    virtual ~IFieldOptionsDialog() = default;
    virtual bool EditDate(TWindowRef owner, TDatetimeUtils& formatter) = 0;
    virtual bool EditConstant(TWindowRef owner, TKonstanteUtils& formatter) = 0;
};

// Installs the dialog (not owned); nullptr removes it.
void SetFieldOptionsDialog(IFieldOptionsDialog* dialog);
IFieldOptionsDialog* FieldOptionsDialog();

// Options editors with the signature of TDataFieldDef::OnEditOptions. On acceptance `options`
// becomes the formatter's GetOptions (empty for the defaults) and the result is true; otherwise
// `options` stays unchanged. `userData` is ignored.
bool EditDateOptions(TWindowRef owner, std::string& options, std::intptr_t userData);
bool EditConstantOptions(TWindowRef owner, std::string& options, std::intptr_t userData);

// The date patterns offered by the date page, in display order (double quotes enclose literals).
inline constexpr std::array<const char*, 10> kDatePatterns = {
    "yyyy\"-\"mm\"-\"dd", "d\".\" mmmm yyyy", "dd\".\"mm\".\"yyyy", "dd\".\"mm\".\"yyyy hh:nn",
    "d\".\"m\".\"yy",     "d\".\"m\".\"yyyy", "mm\"/\"dd\"/\"yyyy", "mm\"/\"dd\"/\"yyyy hh:nn am/pm",
    "m\"/\"d\"/\"yy",     "m\"/\"d\"/\"yyyy",
};

// The pattern list of the date page for a formatter's pattern: the ten patterns, the given one
// first when it is none of them (ignoring case); `selected` is the position of the given one.
std::vector<std::string> DatePatternList(const std::string& dateFormat, int& selected);
// The date page's preview: `moment` in the short or long system format or in `pattern`
// (TDatetimeUtils modes); empty when the pattern cannot be used.
std::string DatePreview(std::uint8_t mode, const std::string& pattern, double moment);

// Window titles, help context and captions of the field options dialog.
inline constexpr const char* kFieldOptionsDateTitle = "Format des Datums";
inline constexpr const char* kFieldOptionsConstantTitle = "Format der Konstanten";
inline constexpr int kFieldOptionsHelpContext = 204030;

}  // namespace vk
