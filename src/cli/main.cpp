// velorand-cli: the conversions of the Velorand-Konverter without windows.
//
//   velorand-cli --stat [--json] SOURCE...  statistics of the source files
//   velorand-cli --news | --updates         the manual news or update check
//   velorand-cli /CFG=FILE /EXECUTE ...     the unattended export (and the other export calls)
//   velorand-cli --list-formats | --help | --version
//
// Exit codes: 0 success, 1 failed run (message on standard error), 2 wrong call (one line naming
// the problem; without arguments the usage text); 129, 130, 143 when SIGHUP, SIGINT or SIGTERM
// stopped the run (128 + the signal's number).
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_app.h"
#include "cli/commands.h"
#include "cli/export_command.h"
#include "common/error_texts.h"
#include "common/file_utils.h"
#include "common/stop_signals.h"

namespace {

using vk::TArgument;

int PrintText(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? vk::cli::kExitOk : vk::cli::kExitFailed;
}

struct Command {
    std::string_view option;
    int (*run)(const std::vector<TArgument>& arguments);
};

// Commands are added here, each with its own file; the first one named runs.
const Command kCommands[] = {
    {vk::cli::kHelpOption, [](const std::vector<TArgument>&) { return PrintText(vk::cli::HelpText()); }},
    {"-h", [](const std::vector<TArgument>&) { return PrintText(vk::cli::HelpText()); }},
    {vk::cli::kVersionOption, [](const std::vector<TArgument>&) { return PrintText(vk::cli::VersionText()); }},
    {vk::cli::kListFormatsOption, &vk::cli::RunListFormats},
    {vk::cli::kStatOption, &vk::cli::RunStat},
    {vk::cli::kNewsOption, &vk::cli::RunNews},
    {vk::cli::kUpdatesOption, &vk::cli::RunUpdates},
};

const Command* FindCommand(const std::vector<TArgument>& arguments) {
    for (const Command& command : kCommands)
        if (vk::cli::HasOption(arguments, command.option)) return &command;
    return nullptr;
}

}  // namespace

namespace {

int Run(int argc, char** argv) {
    const std::vector<std::string> parameters(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (parameters.empty()) {
        std::fputs(vk::cli::UsageText().c_str(), stderr);
        return vk::cli::kExitUsage;
    }
    std::vector<TArgument> arguments;
    std::string error;
    if (!vk::SplitArguments(parameters, vk::cli::CliOptionSpecs(), arguments, error)) return vk::cli::UsageError(error);
    try {
        if (const Command* command = FindCommand(arguments)) return command->run(arguments);
        if (vk::cli::IsExportCall(arguments)) return vk::cli::RunExportCall(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", vk::UserErrorText(e).c_str());
        return vk::cli::kExitFailed;
    }
    const std::vector<std::string> operands = vk::cli::Operands(arguments);
    return vk::cli::UsageError(operands.empty() ? "Es fehlt, was zu tun ist."
                                                : "Unerwartetes Argument \"" + operands.front() + "\".");
}

}  // namespace

int main(int argc, char** argv) {
    vk::RaiseOpenFileLimit();
    vk::InstallStopSignals();
    const int status = Run(argc, argv);
    // A stop signal ended the run the way a cancel does; the exit status names the signal.
    if (const int signal = vk::StopSignal(); signal != 0) return vk::StopExitStatus(signal);
    return status;
}
