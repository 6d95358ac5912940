/*
 * Parses the shared start command line in two steps: SplitArguments turns the raw parameters into
 * TArgument entries (classic switches, operands, GNU options read by ReadOption, with "--" ending
 * the options), and StartOptionsOf folds those entries, left to right, into one TStartOptions.
 * ParseStartOptions chains the two steps. When splitting fails it returns default options with
 * only Error set, so arguments read before the error are dropped.
 */
#include "converter/start_options.h"

#include <algorithm>
#include <string_view>

#include "common/format.h"
#include "common/text_utils.h"

namespace vk {

namespace {

// Matched as a prefix, ignoring letter case, so the file name follows it in the same parameter.
constexpr std::string_view kCfgSwitch = "/CFG=";
constexpr std::string_view kExecuteSwitch = "/EXECUTE";
constexpr std::string_view kConfigExtension = ".cfg";

constexpr const char* kUnknownOption = "Unbekannte Option \"%s\".";
constexpr const char* kMissingValue = "Bei der Option \"%s\" fehlt der Wert.";
constexpr const char* kUnexpectedValue = "Die Option \"%s\" erwartet keinen Wert.";

// Only --cfg and --out may take their value from the next parameter. --save-cfg takes one only
// after "=". --execute and --filter refuse any value.
constexpr TOptionSpec kStartOptions[] = {
    {kCfgOption, true}, {kExecuteOption, false},      {kFilterOption, false},
    {kOutOption, true}, {kSaveCfgOption, true, true},
};

// Removes every double quote, not only the enclosing pair: "\"C:\\My Files\\a.cfg\"" becomes C:\My
// Files\a.cfg.
std::string WithoutQuotes(std::string text) {
    std::erase(text, '"');
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// The first spec whose name equals `name` ignoring letter case, or null when none does.
const TOptionSpec* FindOption(std::span<const TOptionSpec> options, std::string_view name) {
    const auto found =
        std::find_if(options.begin(), options.end(), [name](const TOptionSpec& o) { return SameText(o.Name, name); });
    return found == options.end() ? nullptr : &*found;
}

// The classic switches, which stand alone in their parameter; false for any other parameter.
bool ClassicSwitch(const std::string& parameter, TArgument& argument) {
    std::string value;
    if (IsConfigSwitch(parameter, value)) {
        argument = {std::string(kCfgOption), value};
    } else if (IsExecuteSwitch(parameter)) {
        argument = {std::string(kExecuteOption), std::string()};
    } else if (IsRegKeyPrefixSwitch(parameter)) {
        // The value is everything after the first "=": "/REGKEYPREFIX=a=b" gives "a=b", and a bare
        // "REGKEYPREFIX" gives an empty value. HasValue stays false for all classic switches.
        const std::size_t eq = parameter.find('=');
        argument = {std::string(kRegKeyPrefixOption),
                    eq == std::string::npos ? std::string() : parameter.substr(eq + 1)};
    } else {
        return false;
    }
    return true;
}

// The option in parameters[i]: "--name", "--name=value" or "--name value" (then i moves on).
bool ReadOption(const std::vector<std::string>& parameters, std::size_t& i, std::span<const TOptionSpec> options,
                TArgument& argument, std::string& error) {
    const std::string& parameter = parameters[i];
    const std::size_t eq = parameter.find('=');
    // With no "=", substr(0, npos) keeps the whole parameter as the name.
    const TOptionSpec* option = FindOption(options, std::string_view(parameter).substr(0, eq));
    if (!option) {
        error = Format(kUnknownOption, parameter.substr(0, eq));
        return false;
    }
    argument.Name = std::string(option->Name);
    if (eq != std::string::npos) {
        if (!option->TakesValue) {
            error = Format(kUnexpectedValue, option->Name);
            return false;
        }
        argument.Value = parameter.substr(eq + 1);
        argument.HasValue = true;
    } else if (option->TakesValue && !option->OptionalValue) {
        if (i + 1 >= parameters.size()) {
            error = Format(kMissingValue, option->Name);
            return false;
        }
        // The next parameter is taken as written, even when it starts with "-": "--out --filter"
        // makes "--filter" the destination.
        argument.Value = parameters[++i];
        argument.HasValue = true;
    }
    if (argument.Name == kCfgOption) argument.Value = WithoutQuotes(argument.Value);
    return true;
}

// At least one character must come before the extension: "A.CFG" counts, ".cfg" alone is a source.
bool IsConfigFileName(std::string_view operand) {
    return operand.size() > kConfigExtension.size() &&
           SameText(operand.substr(operand.size() - kConfigExtension.size()), kConfigExtension);
}

}  // namespace

std::span<const TOptionSpec> StartOptionSpecs() { return kStartOptions; }

bool LongOptionValue(const std::string& parameter, std::string_view name, std::string& value) {
    // The size check keeps parameter[name.size()] in range. "--out=" is true with an empty value,
    // while "--out" and "--outx=1" are false.
    if (parameter.size() <= name.size() || parameter[name.size()] != '=' ||
        !SameText(std::string_view(parameter).substr(0, name.size()), name))
        return false;
    value = parameter.substr(name.size() + 1);
    return true;
}

bool IsConfigSwitch(const std::string& parameter, std::string& value) {
    if (!StartsWithNoCase(parameter, kCfgSwitch)) return false;
    value = WithoutQuotes(parameter.substr(kCfgSwitch.size()));
    return true;
}

bool IsExecuteSwitch(const std::string& parameter) {
    // Quotes are removed only for the /EXECUTE form; "--execute" must match as written, ignoring
    // letter case.
    return SameText(WithoutQuotes(parameter), kExecuteSwitch) || SameText(parameter, kExecuteOption);
}

bool IsRegKeyPrefixSwitch(const std::string& parameter) {
    // Only one leading marker is stripped, "--" taking precedence over a single "/" or "-".
    // Anything that merely starts with REGKEYPREFIX also matches.
    std::string_view rest = parameter;
    if (rest.starts_with("--"))
        rest.remove_prefix(2);
    else if (!rest.empty() && (rest.front() == '/' || rest.front() == '-'))
        rest.remove_prefix(1);
    return StartsWithNoCase(rest, kRegKeyPrefixOption);
}

bool SplitArguments(const std::vector<std::string>& parameters, std::span<const TOptionSpec> options,
                    std::vector<TArgument>& arguments, std::string& error) {
    // On failure, `arguments` keeps the entries read before the bad parameter.
    arguments.clear();
    bool optionsEnded = false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& parameter = parameters[i];
        TArgument argument;
        // Classic switches are tried before the dash checks, because "/CFG=x" and "REGKEYPREFIX=1"
        // do not start with "-". After "--" they become operands.
        if (!optionsEnded && ClassicSwitch(parameter, argument)) {
            arguments.push_back(std::move(argument));
        } else if (optionsEnded || parameter == "-" || !parameter.starts_with('-')) {
            arguments.push_back({std::string(), parameter});
        } else if (parameter == "--") {
            // The "--" itself produces no argument.
            optionsEnded = true;
        } else if (ReadOption(parameters, i, options, argument, error)) {
            arguments.push_back(std::move(argument));
        } else {
            return false;
        }
    }
    return true;
}

TStartOptions StartOptionsOf(const std::vector<TArgument>& arguments) {
    TStartOptions options;
    bool prefixFound = false;
    for (const TArgument& argument : arguments) {
        // Operands naming a ".cfg" file and --cfg share ConfigFile, so whichever comes last wins.
        if (argument.IsOperand() && IsConfigFileName(argument.Value)) {
            options.HasConfig = true;
            options.ConfigFile = argument.Value;
        } else if (argument.IsOperand()) {
            options.Sources.push_back(argument.Value);
        } else if (argument.Name == kCfgOption) {
            options.HasConfig = true;
            options.ConfigFile = argument.Value;
        } else if (argument.Name == kExecuteOption) {
            options.Execute = true;
        } else if (argument.Name == kRegKeyPrefixOption && !prefixFound) {
            prefixFound = true;  // the first one counts, as the shared switch lookup finds it
            options.RegKeyPrefix = argument.Value;
        } else if (argument.Name == kFilterOption) {
            options.Filter = true;
        } else if (argument.Name == kOutOption) {
            options.Destination = argument.Value;
        } else if (argument.Name == kSaveCfgOption) {
            options.SaveConfig = argument.Value;
            // "--save-cfg=" gives HasValue true, so SaveToConfigFile stays false and SaveConfig
            // stays empty.
            options.SaveToConfigFile = !argument.HasValue;
        }
    }
    return options;
}

TStartOptions ParseStartOptions(const std::vector<std::string>& parameters) {
    std::vector<TArgument> arguments;
    std::string error;
    if (!SplitArguments(parameters, StartOptionSpecs(), arguments, error)) {
        TStartOptions options;
        options.Error = error;
        return options;
    }
    return StartOptionsOf(arguments);
}

}  // namespace vk
