/*
 * Holds the table of options velorand-cli accepts, plus small queries over arguments that are
 * already split: the last occurrence of an option, whether it occurs, the operands in order, and
 * whether only allowed options appear. UsageError prints the one-line complaint on standard error
 * and yields kExitUsage.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <cstdio>

#include "cli/cli_app.h"
#include "cli/commands.h"
#include "common/format.h"

namespace vk::cli {

namespace {

// The second field is true for options that take a value; the third is set only for
// kSaveCfgOption.
constexpr TOptionSpec kOptions[] = {
    {kHelpOption, false},         {"-h", false},         {kVersionOption, false}, {kListFormatsOption, false},
    {kStatOption, false},         {kJsonOption, false},  {kNewsOption, false},    {kUpdatesOption, false},
    {kRedirectOption, true},      {kCfgOption, true},    {kFilterOption, false},  {kOutOption, true},
    {kSaveCfgOption, true, true}, {kFormatOption, true}, {kOptionsOption, true},  {kDescriptionOption, false},
    {kNoOverwriteOption, false},
};

constexpr const char* kSeeHelp = "%s Die Aufrufe zeigt \"velorand-cli --help\".\n";
constexpr const char* kNotInThisCall = "Die Option \"%s\" passt nicht zu diesem Aufruf.";

}  // namespace

std::span<const TOptionSpec> CliOptionSpecs() { return kOptions; }

int UsageError(const std::string& reason) {
    std::fputs(Format(kSeeHelp, reason).c_str(), stderr);
    return kExitUsage;
}

const TArgument* FindOption(const std::vector<TArgument>& arguments, std::string_view name) {
    // Searches from the end, so for an option given twice the later occurrence is returned.
    const auto found = std::find_if(arguments.rbegin(), arguments.rend(),
                                    [name](const TArgument& argument) { return argument.Name == name; });
    return found == arguments.rend() ? nullptr : &*found;
}

bool HasOption(const std::vector<TArgument>& arguments, std::string_view name) {
    return FindOption(arguments, name) != nullptr;
}

std::vector<std::string> Operands(const std::vector<TArgument>& arguments) {
    std::vector<std::string> operands;
    for (const TArgument& argument : arguments)
        if (argument.IsOperand()) operands.push_back(argument.Value);
    return operands;
}

bool OnlyOptions(const std::vector<TArgument>& arguments, std::initializer_list<std::string_view> allowed,
                 std::string& error) {
    for (const TArgument& argument : arguments) {
        // Operands and kRegKeyPrefixOption are passed over. The first other option not found in
        // `allowed` ends the check and is named in the error.
        if (argument.IsOperand() || argument.Name == kRegKeyPrefixOption) continue;
        if (std::find(allowed.begin(), allowed.end(), argument.Name) != allowed.end()) continue;
        error = Format(kNotInThisCall, argument.Name);
        return false;
    }
    return true;
}

}  // namespace vk::cli
