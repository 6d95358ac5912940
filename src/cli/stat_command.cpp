// velorand-cli --stat SOURCE...
//
// Output (UTF-8): the statistics line of the main window; then per filter, in list order, its
// caption followed by ":" and one line per value in the filter's order:
// value TAB count TAB description.
#include <cstdio>
#include <string>

#include "cli/commands.h"

namespace vk::cli {

namespace {

void WriteLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int RunStat(TCliApp& app, const std::vector<std::string>& args) {
    if (!app.AddSources(args)) return kExitFailed;
    TfcCustomManager& manager = *app.Converter().Manager;
    manager.CalcStatistics();
    if (!manager.Succeeded()) {
        app.Converter().ErrorText = manager.ErrorText;
        return app.Fail(app.Converter().ErrorText);
    }
    WriteLine(manager.GetStatisticsInfo());
    for (int i = 0; i < manager.Filters.Count(); ++i) {
        const TfcCustomFilter& filter = manager.Filters[i];
        WriteLine(filter.Caption + ":");
        for (int v = 0; v < filter.Values.Count(); ++v) {
            const TfcFilterValue& value = filter.Values[v];
            WriteLine(value.Value + "\t" + std::to_string(value.Count) + "\t" + value.Description);
        }
    }
    if (std::fflush(stdout) != 0) return app.Fail("Fehler beim Schreiben der Ausgabe.");
    return kExitOk;
}

}  // namespace vk::cli
