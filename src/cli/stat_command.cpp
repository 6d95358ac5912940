// velorand-cli --stat SOURCE...
//
// Output (UTF-8): the statistics line of the main window; then per filter, in list order, its
// caption followed by ":" and one line per value in the filter's order:
// value TAB count TAB description.
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "cli/commands.h"

namespace vk::cli {

namespace {

// Collects the output and hands it to stdout in large pieces: a delivery can have a filter value
// per record.
class LineWriter {
public:
    void Line(std::initializer_list<std::string_view> parts) {
        for (std::string_view part : parts) text_.append(part);
        text_.push_back('\n');
        if (text_.size() >= kPiece) Flush();
    }
    void Flush() {
        std::fwrite(text_.data(), 1, text_.size(), stdout);
        text_.clear();
    }

private:
    static constexpr std::size_t kPiece = 64 * 1024;
    std::string text_;
};

}  // namespace

int RunStat(TCliApp& app, const std::vector<std::string>& args) {
    if (!app.AddSources(args)) return kExitFailed;
    TfcCustomManager& manager = *app.Converter().Manager;
    manager.CalcStatistics();
    if (!manager.Succeeded()) {
        app.Converter().TakeResult(manager);
        return app.Fail(app.Converter().ErrorText);
    }
    LineWriter out;
    out.Line({manager.GetStatisticsInfo()});
    for (int i = 0; i < manager.Filters.Count(); ++i) {
        const TfcCustomFilter& filter = manager.Filters[i];
        out.Line({filter.Caption, ":"});
        for (int v = 0; v < filter.Values.Count(); ++v) {
            const TfcFilterValue& value = filter.Values[v];
            char count[16];
            const auto end = std::to_chars(count, count + sizeof count, value.Count).ptr;
            out.Line({value.Value, "\t", std::string_view(count, static_cast<std::size_t>(end - count)), "\t",
                      value.Description});
        }
    }
    out.Flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return app.Fail("Fehler beim Schreiben der Ausgabe.");
    return kExitOk;
}

}  // namespace vk::cli
