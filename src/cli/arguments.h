#pragma once
// velorand-cli's command line: its options, split as both programs split theirs
// (converter/start_options.h), and the one-line answer to a wrong call.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "converter/start_options.h"

namespace vk::cli {

// Every option velorand-cli knows, the start options of both programs included.
std::span<const TOptionSpec> CliOptionSpecs();

// Prints `reason` and where the calls are explained as one line on standard error; returns the
// exit code of a wrong call.
int UsageError(const std::string& reason);

// The last option `name` among the arguments, or nullptr.
const TArgument* FindOption(const std::vector<TArgument>& arguments, std::string_view name);
bool HasOption(const std::vector<TArgument>& arguments, std::string_view name);
std::vector<std::string> Operands(const std::vector<TArgument>& arguments);
// True when every option is one of `allowed` ("REGKEYPREFIX" is always allowed); else false with
// the German reason naming the first other one.
bool OnlyOptions(const std::vector<TArgument>& arguments, std::initializer_list<std::string_view> allowed,
                 std::string& error);

}  // namespace vk::cli
