#pragma once
// The program's help: HTML pages of our own, one per help context number (100000.html, index.html
// for the contents) in the program's help folder (HelpFolderOf). Before a topic is shown the notice
// of the help (a remembered-answer information box) is given. The window program supplies the
// viewer that shows pages.
#include <memory>
#include <string>

namespace vk {

class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    virtual void ShowPage(const std::string& page) = 0;  // full path of an HTML page
    virtual void CloseAll() = 0;
};

enum class HelpCommand { Context, ContextPopup, Contents, Finder, Key, Quit };

class TovHelp {
public:
    // Installs itself as the program's help handler (ApplicationHelp()); a second instance while
    // one lives raises Exception "Multiple instances of THTMLCoolHelp are not allowed".
    explicit TovHelp(std::unique_ptr<IHelpViewer> viewer = nullptr);
    ~TovHelp();
    TovHelp(const TovHelp&) = delete;
    TovHelp& operator=(const TovHelp&) = delete;

    // The help pages of the program `file` are in HelpFolderOf(file).
    void SetHelpFile(const std::string& file);
    void SetNoticeText(const std::string& text) { NoticeText = text; }
    void SetNoticeDialogNumber(int number) { NoticeDialogNumber = number; }
    void SetViewer(std::unique_ptr<IHelpViewer> viewer) { Viewer = std::move(viewer); }

    const std::string& HelpFolder() const { return helpFolder_; }
    // The page a command shows ("" for Quit): <folder>/<context>.html, <folder>/index.html for
    // the contents and search, <folder>/keywords.html for the index.
    std::string PageOf(HelpCommand command, int context) const;
    // A help request: for a context topic the notice comes first, then pending messages run;
    // then the viewer (when there is one) shows the page. True when it was passed to a viewer.
    bool Request(HelpCommand command, int context = 0);

    std::unique_ptr<IHelpViewer> Viewer;
    std::string NoticeText;
    int NoticeDialogNumber = 0;

private:
    std::string helpFolder_;
};

// The folder of the help pages of `programFile` (PREFIX/bin/NAME): PREFIX/share/NAME/help where
// that folder exists (an installation, or the build folder), else the program file's name with the
// extension ".html" beside it.
std::string HelpFolderOf(const std::string& programFile);

// The program's help object, or nullptr (none created, or its creation failed).
TovHelp* ApplicationHelp();

}  // namespace vk
