#pragma once
// The export calls of velorand-cli:
//
//   velorand-cli /CFG=FILE /EXECUTE [--filter] [--save-cfg=FILE]
//       the unattended run of a configuration file, as the window program runs it with "/EXECUTE"
//       ("--cfg=FILE --execute" alike). With --filter the statistics are computed first, so the
//       filter and sort settings of the file take effect.
//   velorand-cli --format=ID [--options=TEXT] [--description] [--no-overwrite] --out=DEST
//                [--save-cfg=FILE] SOURCE...
//       an export with the default export fields, without a configuration file.
//
// --save-cfg saves the run's settings as a configuration file before the export (with --filter
// after the statistics, so that it holds the filter and sort settings in effect).
#include <string>
#include <vector>

namespace vk::cli {

// What the command line asks for.
struct TExportCall {
    bool HasConfig = false;  // "/CFG=" given
    std::string ConfigFile;  // its value: first "/CFG=" removed, double quotes removed
    bool Execute = false;  // "/EXECUTE"
    bool Filter = false;  // --filter
    bool HasFormat = false;
    int Format = 0;
    bool HasOptions = false;
    std::string Options;
    bool Description = false;
    bool NoOverwrite = false;
    std::string Destination;  // --out
    std::string SaveConfig;  // --save-cfg
    std::vector<std::string> Sources;
};

// True when the parameters hold a switch of the export calls.
bool IsExportCall(const std::vector<std::string>& args);
// Reads the parameters; false with a German reason in `error` for a wrong call.
bool ParseExportCall(const std::vector<std::string>& args, TExportCall& call, std::string& error);
// Runs the call; returns the exit code (usage errors print the usage text).
int RunExportCall(int argc, const char* const* argv, const std::vector<std::string>& args);

}  // namespace vk::cli
