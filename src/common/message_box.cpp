/*
 * Turns a caller's text, buttons and answers into a MessageBoxRequest, shows it through
 * UserInteraction() and returns the modal result. Every Show and Ask variant ends in
 * ShowMessageBoxEx, which converts the text with MessageBoxText, fills in default buttons and the
 * default answer, and copies the check box state back. The Fmt variants first escape bars in their
 * text arguments with KeepBars, so those bars survive the later conversion. The remembered
 * questions read and write one integer per dialog number in the settings, and return early when an
 * answer is stored or there is no settings store.
 */
#include "common/message_box.h"

#include <span>

#include "common/settings.h"

namespace vk {
namespace {

// Pairs a button flag with the modal result its click gives.
struct ButtonResult {
    MsgButton button;
    int result;
};
// In the order in which a default answer is chosen when the caller names none.
constexpr ButtonResult kButtons[] = {
    {mbOK, mrOk},           {mbYes, mrYes},           {mbRetry, mrRetry},   {mbNo, mrNo},
    {mbCancel, mrCancel},   {mbAbort, mrAbort},       {mbIgnore, mrIgnore}, {mbAll, mrAll},
    {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}, {mbHelp, mrHelp},
};

// The answers that may be remembered when the caller passes an empty remember set.
constexpr MsgButtons kDefaultRememberSet = mbYes | mbNo | mbOK | mbIgnore | mbAll | mbNoToAll | mbYesToAll;

// The answer a box gives when confirmed at once (and the one a view without a user takes).
int ResolveDefault(int defaultResult, const std::vector<ButtonCaption>& captions, MsgButtons buttons) {
    // An explicit default wins, then the first custom caption's result, then the first button of
    // the set in kButtons order: mbNo | mbCancel gives mrNo, because No comes before Cancel in the
    // table. With no buttons and no captions the result is mrNone.
    if (defaultResult != mrNone) return defaultResult;
    if (!captions.empty()) return captions.front().result;
    for (const auto& b : kButtons)
        if (buttons & b.button) return b.result;
    return mrNone;
}

// The arguments are data: a bar inside one is shown, it does not start a line.
std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args) {
    std::vector<std::string> texts;
    // Without this reservation a later push_back could reallocate and leave the earlier views
    // dangling.
    texts.reserve(args.size());  // the views below point into it
    std::vector<FormatArg> shown;
    shown.reserve(args.size());
    for (const FormatArg& arg : args) {
        const auto* text = std::get_if<std::string_view>(&arg.Value());
        // Only text arguments that hold a bar are copied; numbers and bar-free text pass through
        // unchanged. For example "a|b" becomes "a\|b", which MessageBoxText later shows as "a|b".
        if (text && text->find('|') != std::string_view::npos) {
            texts.push_back(KeepBars(*text));
            shown.emplace_back(std::string_view(texts.back()));
        } else {
            shown.push_back(arg);
        }
    }
    return FormatV(format, shown);
}

}  // namespace

std::string MessageBoxText(std::string_view text, bool convertBars) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;  // "\r\n" -> "\n"
            // A lone "\r" separates a name from the rest of its sentence ("%s\rends unexpectedly.")
            // and becomes a blank; at the start of a line it is dropped.
            if (!out.empty() && out.back() != '\n' && out.back() != ' ') out.push_back(' ');
            continue;
        }
        // With convertBars a bar starts a line, unless the previous output character is a
        // backslash, which the bar then replaces: "x|y" gives "x\ny" and "x\|y" gives "x|y".
        // Without convertBars both characters stay.
        if (c == '|' && convertBars) {
            if (!out.empty() && out.back() == '\\')
                out.back() = '|';
            else
                out.push_back('\n');
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string KeepBars(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (const char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

MsgButtons DefaultButtons(DialogType type) {
    switch (type) {
    case DialogType::Warning:
        return mbOK | mbCancel;
    case DialogType::Error:
    case DialogType::Information:
        return mbOK;
    case DialogType::Confirmation:
        return mbYes | mbNo | mbCancel;
    case DialogType::Custom:
        return 0;
    }
    return 0;
}

MsgButtons ButtonKindOf(int modalResult) {
    switch (modalResult) {
    case mrOk:
        return mbOK;
    case mrCancel:
        return mbCancel;
    case mrAbort:
        return mbAbort;
    case mrRetry:
        return mbRetry;
    case mrIgnore:
        return mbIgnore;
    case mrYes:
        return mbYes;
    case mrNo:
        return mbNo;
    case mrAll:
        return mbAll;
    default:
        // NoToAll, YesToAll, Help and every other value come out as mbHelp.
        return mbHelp;
    }
}

int ShowMessageBoxEx(const std::string& text, const std::string& checkCaption, bool& checked, bool convertBars,
                     bool showCheck, const std::vector<ButtonCaption>& captions, int defaultResult, MsgButtons buttons,
                     DialogType type) {
    MessageBoxRequest request;
    request.text = MessageBoxText(text, convertBars);
    request.type = type;
    // A zero button set takes the type's defaults, and the default answer is chosen from that
    // resolved set.
    request.buttons = buttons ? buttons : DefaultButtons(type);
    request.captions = captions;
    request.defaultResult = ResolveDefault(defaultResult, captions, request.buttons);
    request.showCheck = showCheck;
    request.checkCaption = checkCaption;
    // The check box state goes in, and it comes back only when a check box is shown, so a caller
    // without one keeps its flag.
    request.checked = checked;
    const int result = UserInteraction().ShowMessageBox(request);
    if (showCheck) checked = request.checked;
    return result;
}

int ShowMessageBox(const std::string& text, DialogType type, MsgButtons buttons, bool convertBars, int defaultResult) {
    bool checked = false;
    return ShowMessageBoxEx(text, std::string(), checked, convertBars, false, {}, defaultResult, buttons, type);
}

int ShowMessageBoxFmt(std::string_view format, std::initializer_list<FormatArg> args, DialogType type,
                      MsgButtons buttons, bool convertBars, int defaultResult) {
    return ShowMessageBox(FormatList(format, args), type, buttons, convertBars, defaultResult);
}

int RememberedAnswer(int number) {
    // The key is the dialog number in decimal. A missing entry reads as 0, which means that no
    // answer is remembered.
    TCustomSettings* settings = Settings();
    return settings ? settings->ReadInteger(std::string(kRememberSection), std::to_string(number), 0) : 0;
}

int AskRememberedButtons(int number, const std::string& text, DialogType type, MsgButtons buttons,
                         const std::vector<ButtonCaption>& captions, int defaultResult, MsgButtons rememberSet,
                         bool checkedByDefault) {
    TCustomSettings* settings = Settings();
    // Without a settings store no box is shown and 0 is returned.
    if (!settings) return 0;
    const std::string section(kRememberSection);
    const std::string id = std::to_string(number);
    // A stored non-zero result is returned without asking.
    if (const int remembered = RememberedAnswer(number); remembered != 0) return remembered;

    bool checked = checkedByDefault;
    // Bars are always converted and the check box is always shown; it starts ticked only when
    // checkedByDefault is set.
    const int result = ShowMessageBoxEx(text, std::string(kRememberCheckCaption), checked, true, true, captions,
                                        defaultResult, buttons, type);
    const MsgButtons set = rememberSet ? rememberSet : kDefaultRememberSet;
    // An answer is stored only when the box was ticked and its button kind from ButtonKindOf lies
    // in the set. Otherwise 0 overwrites any entry, so the question is asked again next time.
    const bool remember = checked && (ButtonKindOf(result) & set) != 0;
    auto* persistent = dynamic_cast<TPersistentSettings*>(settings);
    // The state passed with the write comes from MapState when the store is a TPersistentSettings,
    // and is psTemporary as it stands otherwise.
    const std::uint8_t state = persistent ? persistent->MapState(psTemporary) : std::uint8_t{psTemporary};
    settings->WriteInteger(section, id, state, remember ? result : 0);
    return result;
}

int AskRemembered(int number, const std::string& text, DialogType type, MsgButtons buttons, int defaultResult,
                  MsgButtons rememberSet, bool checkedByDefault) {
    return AskRememberedButtons(number, text, type, buttons, {}, defaultResult, rememberSet, checkedByDefault);
}

int AskRememberedFmt(int number, std::string_view format, std::initializer_list<FormatArg> args, DialogType type,
                     MsgButtons buttons, int defaultResult, MsgButtons rememberSet, bool checkedByDefault) {
    return AskRemembered(number, FormatList(format, args), type, buttons, defaultResult, rememberSet, checkedByDefault);
}

}  // namespace vk
