#include "converter/start_options.h"

#include <algorithm>
#include <string_view>

#include "common/text_utils.h"

namespace vk {

namespace {

constexpr std::string_view kCfgSwitch = "/CFG=";
constexpr std::string_view kExecuteSwitch = "/EXECUTE";
constexpr std::string_view kRegKeyPrefixSwitch = "REGKEYPREFIX";

std::string WithoutQuotes(std::string text) {
    std::erase(text, '"');
    return text;
}

}  // namespace

bool LongOptionValue(const std::string& parameter, std::string_view name, std::string& value) {
    if (parameter.size() <= name.size() || parameter[name.size()] != '=' ||
        !SameText(std::string_view(parameter).substr(0, name.size()), name))
        return false;
    value = parameter.substr(name.size() + 1);
    return true;
}

bool IsConfigSwitch(const std::string& parameter, std::string& value) {
    const std::size_t at = FastPos(kCfgSwitch, parameter, 0, false);
    if (at != std::string::npos) {
        value = WithoutQuotes(parameter.substr(0, at) + parameter.substr(at + kCfgSwitch.size()));
        return true;
    }
    if (LongOptionValue(parameter, "--cfg", value)) {
        value = WithoutQuotes(value);
        return true;
    }
    return false;
}

bool IsExecuteSwitch(const std::string& parameter) {
    return FastPos(kExecuteSwitch, parameter, 0, false) != std::string::npos || SameText(parameter, "--execute");
}

bool IsRegKeyPrefixSwitch(const std::string& parameter) {
    std::string_view rest = parameter;
    if (rest.starts_with("--"))
        rest.remove_prefix(2);
    else if (!rest.empty() && (rest.front() == '/' || rest.front() == '-'))
        rest.remove_prefix(1);
    return rest.size() >= kRegKeyPrefixSwitch.size() &&
           SameText(rest.substr(0, kRegKeyPrefixSwitch.size()), kRegKeyPrefixSwitch);
}

TStartOptions ParseStartOptions(const std::vector<std::string>& parameters) {
    TStartOptions options;
    bool prefixFound = false;
    for (const std::string& parameter : parameters) {
        std::string value;
        if (IsConfigSwitch(parameter, value)) {
            options.HasConfig = true;
            options.ConfigFile = value;
        } else if (IsExecuteSwitch(parameter)) {
            options.Execute = true;
        } else if (!prefixFound && IsRegKeyPrefixSwitch(parameter)) {
            // The first one counts, as the shared switch lookup finds it.
            prefixFound = true;
            const std::size_t eq = parameter.find('=');
            options.RegKeyPrefix = eq == std::string::npos ? std::string() : parameter.substr(eq + 1);
        }
    }
    return options;
}

}  // namespace vk
