// velorand-cli: the conversions of the Velorand-Konverter without windows.
//
//   velorand-cli                      the program's version
//   velorand-cli --stat SOURCE...     statistics of the source files
//
// Exit codes: 0 success, 1 failed run (message on standard error), 2 wrong call (usage text).
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/commands.h"
#include "cli/export_command.h"  // export calls (export-run)
#include "common/text_utils.h"
#include "common/version_info.h"

namespace {

using vk::cli::TCliApp;

struct Command {
    const char* name;
    const char* usage;  // arguments after the switch
    const char* help;   // one line, German
    int (*run)(TCliApp& app, const std::vector<std::string>& args);
    bool needsArguments;
};

// Commands are added here, each with its own file.
const Command kCommands[] = {
    {"--stat", "QUELLE...", "Statistik der Quelldateien ausgeben", &vk::cli::RunStat, true},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "Aufruf:\n");
    for (const Command& c : kCommands) std::fprintf(out, "  velorand-cli %s %s\n", c.name, c.usage);
    std::fprintf(out, "\n");
    for (const Command& c : kCommands) std::fprintf(out, "  %-10s %s\n", c.name, c.help);
    std::fprintf(out, "\nQUELLE: Velorand-Datei (.txt, .csv, .xml) oder ZIP-Archiv. Ohne Argumente wird die "
                      "Programmversion ausgegeben.\n");
    std::fprintf(out, "\n%s", vk::cli::ExportUsage().c_str());  // export calls (export-run)
}

int Usage() {
    PrintUsage(stderr);
    return vk::cli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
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
        std::fprintf(stderr, "%s\n", e.what());
        return vk::cli::kExitFailed;
    }
}
