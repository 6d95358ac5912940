#pragma once
// The commands of velorand-cli. Each takes the split command line, writes its result to standard
// output and returns the exit code.
#include <string>
#include <string_view>
#include <vector>

#include "converter/start_options.h"

namespace vk::cli {

inline constexpr std::string_view kHelpOption = "--help";
inline constexpr std::string_view kVersionOption = "--version";
inline constexpr std::string_view kListFormatsOption = "--list-formats";
inline constexpr std::string_view kStatOption = "--stat";
inline constexpr std::string_view kJsonOption = "--json";
inline constexpr std::string_view kNewsOption = "--news";
inline constexpr std::string_view kUpdatesOption = "--updates";
inline constexpr std::string_view kRedirectOption = "--redirect";
inline constexpr std::string_view kFormatOption = "--format";
inline constexpr std::string_view kOptionsOption = "--options";
inline constexpr std::string_view kDescriptionOption = "--description";
inline constexpr std::string_view kNoOverwriteOption = "--no-overwrite";

// --stat [--json] SOURCE...: the statistics of the sources as the main window shows them, then
// every filter's values with their counts; with --json as one JSON object.
int RunStat(const std::vector<TArgument>& arguments);

// --news [--redirect=ADDRESS], --updates [--redirect=ADDRESS]: the manual news or update check,
// printed as plain text; a failed check prints its message on standard error.
int RunNews(const std::vector<TArgument>& arguments);
int RunUpdates(const std::vector<TArgument>& arguments);

// --list-formats: one line per export format: id, name, extension, record limit, TAB-separated.
int RunListFormats(const std::vector<TArgument>& arguments);

// The German usage text of every call (no arguments: on standard error).
std::string UsageText();
// --help: the usage, every format with its option text, the exit codes.
std::string HelpText();
// --version: "velorand-cli VERSION".
std::string VersionText();

}  // namespace vk::cli
