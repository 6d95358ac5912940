#pragma once
// The program's message boxes and the questions whose answer the user may ask to be remembered.
// They prepare a MessageBoxRequest and show it through UserInteraction() (common/user_interaction.h).
//
// Text rules (convertBars): every "|" starts a new line, "\|" shows a literal "|". Line breaks
// in the request are "\n" only ("\r\n" from messages becomes "\n", a lone "\r" is dropped).
// An "&" stays as it is: the views show the text literally (no accelerator characters).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/format.h"
#include "common/user_interaction.h"

namespace vk {

// The check box of the remembered-answer questions.
inline constexpr std::string_view kRememberCheckCaption = "Diesen Dialog künftig nicht mehr anzeigen.";
// The settings section of the remembered answers (ID = dialog number, value = modal result).
inline constexpr std::string_view kRememberSection = "Dlgs";

// The text of a box as the views receive it.
std::string MessageBoxText(std::string_view text, bool convertBars);
// `text` (a file name, a value) for a place in a box text where it is shown whole: every "|"
// becomes "\|". The Fmt functions below do this with their text arguments.
std::string KeepBars(std::string_view text);
// The buttons of a box given without buttons: warning OK+Cancel, error and information OK,
// confirmation Yes+No+Cancel, custom none.
MsgButtons DefaultButtons(DialogType type);
// The button kind of a modal result (results without a button of their own count as Help).
MsgButtons ButtonKindOf(int modalResult);

int ShowMessageBoxEx(const std::string& text, const std::string& checkCaption, bool& checked, bool convertBars,
                     bool showCheck, const std::vector<ButtonCaption>& captions, int defaultResult, MsgButtons buttons,
                     DialogType type);

int ShowMessageBox(const std::string& text, DialogType type = DialogType::Information, MsgButtons buttons = 0,
                   bool convertBars = true, int defaultResult = mrNone);
// ShowMessageBoxFmt("Die Datei \"%s\" ...", {name}, DialogType::Error)
int ShowMessageBoxFmt(std::string_view format, std::initializer_list<FormatArg> args,
                      DialogType type = DialogType::Information, MsgButtons buttons = 0, bool convertBars = true,
                      int defaultResult = mrNone);

// The remembered answer "Dlgs"/number of a question; 0 when none is remembered (or there is no
// settings store).
int RememberedAnswer(int number);
// Asks unless the settings hold a remembered answer "Dlgs"/number (then that answer comes back
// without a box). With the check box ticked and an answer of `rememberSet` (0: Yes, No, OK,
// Ignore, All, NoToAll, YesToAll) the answer is remembered, otherwise 0 is written. Without a
// settings store nothing is shown and 0 returned.
int AskRemembered(int number, const std::string& text, DialogType type, MsgButtons buttons, int defaultResult = mrNone,
                  MsgButtons rememberSet = 0, bool checkedByDefault = false);
int AskRememberedButtons(int number, const std::string& text, DialogType type, MsgButtons buttons,
                         const std::vector<ButtonCaption>& captions, int defaultResult = mrNone,
                         MsgButtons rememberSet = 0, bool checkedByDefault = false);
int AskRememberedFmt(int number, std::string_view format, std::initializer_list<FormatArg> args, DialogType type,
                     MsgButtons buttons, int defaultResult = mrNone, MsgButtons rememberSet = 0,
                     bool checkedByDefault = false);

}  // namespace vk
