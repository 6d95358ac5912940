#pragma once
// The commands of velorand-cli. Each takes the program set-up and the arguments after its own
// switch, writes its result to standard output and returns the exit code.
#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace vk::cli {

// --stat SOURCE...: the statistics of the sources as the main window shows them, then every
// filter's values with their counts.
int RunStat(TCliApp& app, const std::vector<std::string>& args);

// --news [--redirect=ADDRESS], --updates [--redirect=ADDRESS]: the manual news or update check,
// printed as plain text; a failed check prints its message on standard error.
int RunNews(TCliApp& app, const std::vector<std::string>& args);
int RunUpdates(TCliApp& app, const std::vector<std::string>& args);

// The German usage text of every call.
std::string UsageText();

}  // namespace vk::cli
