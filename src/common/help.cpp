/*
 * Keeps the single help handler and turns help commands into page paths for a viewer. Constructing
 * TovHelp registers it in g_help, and destroying it deregisters it. SetHelpFile must run before
 * pages can be shown, because an empty folder makes Request refuse. Request shows the notice
 * first, then delegates to the viewer.
 */
#include "common/help.h"

#include <filesystem>

#include "common/exception.h"
#include "common/message_box.h"
#include "common/shell.h"

namespace vk {
namespace {
TovHelp* g_help = nullptr;
}

TovHelp* ApplicationHelp() { return g_help; }

TovHelp::TovHelp(std::unique_ptr<IHelpViewer> viewer) : Viewer(std::move(viewer)) {
    // Only one handler may be registered. A second instance throws before it touches g_help.
    if (g_help) throw Exception("Multiple instances of THTMLCoolHelp are not allowed");
    g_help = this;
}

TovHelp::~TovHelp() {
    // The check keeps a failed or stale instance from clearing a newer registration.
    if (g_help == this) g_help = nullptr;
}

void TovHelp::SetHelpFile(const std::string& file) { helpFolder_ = HelpFolderOf(file); }

std::string HelpFolderOf(const std::string& programFile) {
    namespace fs = std::filesystem;
    const fs::path program(programFile);
    // An installed program keeps its data apart from the binaries: <prefix>/bin/NAME finds its
    // pages in <prefix>/share/NAME/help.
    const fs::path shared = program.parent_path().parent_path() / "share" / program.stem() / "help";
    std::error_code error;
    // Any filesystem error counts as "not a folder" and leads to the fallback: "/usr/bin/vk" gives
    // "/usr/bin/vk.html".
    if (fs::is_directory(shared, error)) return shared.lexically_normal().string();
    return fs::path(programFile).replace_extension(".html").string();
}

std::string TovHelp::PageOf(HelpCommand command, int context) const {
    const std::filesystem::path folder(helpFolder_);
    switch (command) {
    case HelpCommand::Context:
    case HelpCommand::ContextPopup:
        return (folder / (std::to_string(context) + ".html")).string();
    case HelpCommand::Contents:
    case HelpCommand::Finder:
        return (folder / "index.html").string();
    case HelpCommand::Key:
        return (folder / "keywords.html").string();
    case HelpCommand::Quit:
        break;
    }
    return {};
}

bool TovHelp::Request(HelpCommand command, int context) {
    if (command == HelpCommand::Context || command == HelpCommand::ContextPopup) {
        // An empty notice would be an empty box: nothing to tell.
        if (!NoticeText.empty()) AskRemembered(NoticeDialogNumber, NoticeText, DialogType::Information, mbOK);
        // Pending messages run after the notice, so the notice box is closed and repainted before
        // the viewer opens.
        ProcessMessages();
    }
    if (!Viewer) return false;
    if (command == HelpCommand::Quit) {
        Viewer->CloseAll();
        return true;
    }
    // A help file that was never set means no page can be built, so the request is not passed on.
    if (helpFolder_.empty()) return false;
    Viewer->ShowPage(PageOf(command, context));
    return true;
}

}  // namespace vk
