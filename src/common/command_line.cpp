/*
 * Keeps the parameters in one function-local list that SetCommandLine replaces and the lookups
 * read. FindSwitch scans them in order and stops at the first match, so an earlier parameter hides
 * a later one with the same name.
 */
#include "common/command_line.h"

#include "common/text_utils.h"

namespace vk {
namespace {

std::vector<std::string>& Parameters() {
    static std::vector<std::string> parameters;
    return parameters;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> parameters;
    // A null argv entry becomes an empty parameter instead of being skipped, so each parameter
    // keeps the position it had in argv.
    for (int i = 1; i < argc; ++i) parameters.emplace_back(argv[i] != nullptr ? argv[i] : "");
    SetCommandLine(std::move(parameters));
}

void SetCommandLine(std::vector<std::string> parameters) { Parameters() = std::move(parameters); }

const std::vector<std::string>& CommandLineParameters() { return Parameters(); }

bool FindSwitch(std::string_view name, std::string& value) {
    value.clear();
    if (name.empty()) return false;
    for (const std::string& parameter : Parameters()) {
        std::string_view rest = parameter;
        if (StartsWithNoCase(rest, "--"))
            rest.remove_prefix(2);
        else if (!rest.empty() && (rest.front() == '/' || rest.front() == '-'))
            rest.remove_prefix(1);
        // The name is only a prefix test, so "/CFGFILE" also answers "CFG". Example: "--cfg=a.ini"
        // with "CFG" matches once "--" is removed, and the value is "a.ini".
        if (!StartsWithNoCase(parameter, name) && !StartsWithNoCase(rest, name)) continue;
        const std::size_t equals = parameter.find('=');
        if (equals != std::string::npos) value = parameter.substr(equals + 1);
        return true;
    }
    return false;
}

std::string SwitchValue(std::string_view name) {
    std::string value;
    FindSwitch(name, value);
    return value;
}

}  // namespace vk
