// velorand-cli --stat [--json] SOURCE...
//
// Output (UTF-8): the statistics line of the main window; then per filter, in list order, its
// caption followed by ":" and one line per value in the filter's order:
// value TAB count TAB description.
// With --json one object in the same order: {"records": N, "attributes": [{"value", "description",
// "count"}...], "ids": [{"value", "count"}...], "sources": [file names]}.
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/cli_app.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "velorand/vl_converter_texts.h"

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
    std::string& Text() { return text_; }

private:
    static constexpr std::size_t kPiece = 64 * 1024;
    std::string text_;
};

std::string Number(int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, static_cast<std::size_t>(end - digits));
}

void WriteText(TfcCustomManager& manager, LineWriter& out) {
    out.Line({manager.GetStatisticsInfo()});
    for (int i = 0; i < manager.Filters.Count(); ++i) {
        const TfcCustomFilter& filter = manager.Filters[i];
        out.Line({filter.Caption, ":"});
        for (int v = 0; v < filter.Values.Count(); ++v) {
            const TfcFilterValue& value = filter.Values[v];
            out.Line({value.Value, "\t", Number(value.Count), "\t", value.Description});
        }
    }
}

// The values of the filter `key` as a JSON list (empty without such a filter).
void AppendJsonValues(std::string& out, const TfcCustomManager& manager, const char* key, bool withDescription) {
    out.push_back('[');
    const int index = manager.Filters.IndexOfKey(key);
    const int count = index < 0 ? 0 : manager.Filters[index].Values.Count();
    for (int v = 0; v < count; ++v) {
        const TfcFilterValue& value = manager.Filters[index].Values[v];
        if (v > 0) out.push_back(',');
        out += "{\"value\":";
        AppendJsonString(out, value.Value);
        if (withDescription) {
            out += ",\"description\":";
            AppendJsonString(out, value.Description);
        }
        out += ",\"count\":" + Number(value.Count) + "}";
    }
    out.push_back(']');
}

// The sources as the user named them: an archive once, not its extracted members.
void AppendJsonSources(std::string& out, const TfcSourceFiles& files) {
    out.push_back('[');
    std::string previous;
    for (int i = 0; i < files.Count(); ++i) {
        const TfcSourceFile& file = files.Items(i);
        const std::string& name = file.ArchiveName.empty() ? file.FileName : file.ArchiveName;
        if (i > 0 && name == previous) continue;
        if (!previous.empty()) out.push_back(',');
        AppendJsonString(out, name);
        previous = name;
    }
    out.push_back(']');
}

void WriteJson(TfcCustomManager& manager, LineWriter& out) {
    std::string& text = out.Text();
    text += "{\"records\":" + Number(manager.StatisticsRecordCount()) + ",\"attributes\":";
    AppendJsonValues(text, manager, vl_texts::kFilterAdrMerkKey, true);
    text += ",\"ids\":";
    AppendJsonValues(text, manager, vl_texts::kFilterVelRndIDKey, false);
    text += ",\"sources\":";
    AppendJsonSources(text, manager.Loader->Files);
    out.Line({"}"});
}

}  // namespace

int RunStat(const std::vector<TArgument>& arguments) {
    std::string error;
    if (!OnlyOptions(arguments, {kStatOption, kJsonOption}, error)) return UsageError(error);
    const std::vector<std::string> sources = Operands(arguments);
    if (sources.empty()) return UsageError("Bei --stat fehlt die Quelldatei.");
    TCliApp app(StartOptionsOf(arguments));
    if (!app.AddSources(sources)) return kExitFailed;
    TfcCustomManager& manager = *app.Converter().Manager;
    manager.CalcStatistics();
    if (!manager.Succeeded()) {
        app.Converter().TakeResult(manager);
        return app.Fail(app.Converter().ErrorText);
    }
    LineWriter out;
    if (HasOption(arguments, kJsonOption))
        WriteJson(manager, out);
    else
        WriteText(manager, out);
    out.Flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return app.Fail("Fehler beim Schreiben der Ausgabe.");
    return kExitOk;
}

}  // namespace vk::cli
