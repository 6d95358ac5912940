// velorand-cli: the conversions of the Velorand-Konverter without windows.
//
//   velorand-cli                      the program's version
//   velorand-cli --stat SOURCE...     statistics of the source files
//   velorand-cli --news | --updates   the manual news or update check
//   velorand-cli /CFG=FILE /EXECUTE   the unattended export (and the other export calls)
//
// Exit codes: 0 success, 1 failed run (message on standard error), 2 wrong call (usage text);
// 129, 130, 143 when SIGHUP, SIGINT or SIGTERM stopped the run (128 + the signal's number).
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/commands.h"
#include "cli/export_command.h"
#include "common/error_texts.h"
#include "common/stop_signals.h"
#include "common/text_utils.h"
#include "common/version_info.h"

namespace {

using vk::cli::TCliApp;

struct Command {
    const char* name;
    int (*run)(TCliApp& app, const std::vector<std::string>& args);
    bool needsArguments;
};

// Commands are added here, each with its own file.
const Command kCommands[] = {
    {"--stat", &vk::cli::RunStat, true},
    {"--news", &vk::cli::RunNews, false},
    {"--updates", &vk::cli::RunUpdates, false},
};

void PrintUsage(std::FILE* out) { std::fputs(vk::cli::UsageText().c_str(), out); }

int Usage() {
    PrintUsage(stderr);
    return vk::cli::kExitUsage;
}

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
    vk::InstallStopSignals();
    const int status = Run(argc, argv);
    // A stop signal ended the run the way a cancel does; the exit status names the signal.
    if (const int signal = vk::StopSignal(); signal != 0) return vk::StopExitStatus(signal);
    return status;
}

namespace {

int Run(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (!vk::cli::IsProgramSwitch(argv[i])) args.emplace_back(argv[i]);
    }
    if (args.empty()) {
        std::cout << "Velorand-Konverter " << vk::ProgramVersionText("/proc/self/exe") << std::endl;
        return vk::cli::kExitOk;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        PrintUsage(stdout);
        return vk::cli::kExitOk;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (vk::SameText(args[0], c.name)) command = &c;
    }
    // Export calls are recognised by their switches, which may stand anywhere (export_command.h).
    if (!command && vk::cli::IsExportCall(args)) return vk::cli::RunExportCall(argc, argv, args);
    if (!command) return Usage();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command->needsArguments && rest.empty()) return Usage();
    try {
        TCliApp app(argc, argv);
        return command->run(app, rest);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", vk::UserErrorText(e).c_str());
        return vk::cli::kExitFailed;
    }
}

}  // namespace
