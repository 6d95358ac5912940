#pragma once
// The export calls of velorand-cli:
//
//   velorand-cli /CFG=FILE /EXECUTE [--filter] [--out=DEST] [--save-cfg[=FILE]] [SOURCE...]
//       the unattended run of a configuration file, as the window program runs it with "/EXECUTE"
//       ("--cfg=FILE --execute" alike). Sources and --out replace the file's sources and
//       destination for this run; the file stays as it is. With --filter the statistics are
//       computed first, so the filter and sort settings of the file take effect.
//   velorand-cli --format=ID [--options=TEXT] [--description] [--no-overwrite] --out=DEST
//                [--save-cfg=FILE] SOURCE...
//       an export with the default export fields, without a configuration file.
//
// --save-cfg saves the run's settings as a configuration file before the export (with --filter
// after the statistics, so that it holds the filter and sort settings in effect); a bare
// --save-cfg with /EXECUTE saves into the executed file. "--out=-" writes the text formats and
// XML to standard output.
#include <string>
#include <vector>

#include "converter/start_options.h"

namespace vk::cli {

// What the command line asks for.
struct TExportCall {
    TStartOptions Start;  // the configuration file, /EXECUTE, --filter, --out, --save-cfg, sources
    bool HasFormat = false;
    int Format = 0;
    bool HasOptions = false;
    std::string Options;
    bool Description = false;
    bool NoOverwrite = false;
    bool ToStandardOutput() const { return Start.Destination == "-"; }
};

// True when the arguments hold a switch of the export calls.
bool IsExportCall(const std::vector<TArgument>& arguments);
// Reads the arguments; false with a German reason in `error` for a wrong call.
bool ParseExportCall(const std::vector<TArgument>& arguments, TExportCall& call, std::string& error);
// Runs the call; returns the exit code.
int RunExportCall(const std::vector<TArgument>& arguments);

}  // namespace vk::cli
