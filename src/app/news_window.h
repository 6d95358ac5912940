#pragma once
// The window of the news and update check ("Verfügbare News" / "Verfügbare Updates"): one panel
// per visible entry with its date, caption and text, the caption opening the entry's link.
//
// Every text comes from a server and is shown as plain text. A link is offered (hand cursor,
// hint, click, "Link in Zwischenablage kopieren") only when BrowserAddress() accepts it.
#include <QDialog>
#include <string>

#include "common/date_time.h"

class QCheckBox;
class QMenu;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace vk {
class TCustomNewsUpdateList;
class TModuleList;
class TNewsList;
class TUpdateList;
}  // namespace vk

namespace vk::app {

class TNewsWindow : public QDialog {
    Q_OBJECT
public:
    // News: the check box "Nur News ab dem …" switches the list's date filter.
    TNewsWindow(TNewsList& news, TDateTime since, QWidget* parent = nullptr);
    // Updates: `addId` goes into the links that ask for it; `contactLink` is the link of the
    // warning shown for an update whose prerequisite is missing.
    TNewsWindow(TUpdateList& updates, const std::string& addId, const std::string& contactLink,
                QWidget* parent = nullptr);
    // Updates with the installed and offered versions of their modules; `queryFailed`: a line says
    // that the installed versions could not be read.
    TNewsWindow(TUpdateList& updates, const TModuleList& modules, bool queryFailed, const std::string& addId,
                const std::string& contactLink, QWidget* parent = nullptr);

    QCheckBox* OnlyNewBox() const { return onlyNew_; }
    QPushButton* CloseButton() const { return close_; }
    // The link of the last right click on an entry (what the popup menu copies).
    const std::string& RememberedLink() const { return rememberedLink_; }
    void CopyRememberedLink();
    // Opens the link of an entry in the browser (only an address BrowserAddress() accepts).
    static void OpenLink(const std::string& link);
    QScrollArea* ScrollBox() const { return scroll_; }

protected:
    // The mouse wheel with Shift held scrolls the panels sideways.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNewsWindow(TCustomNewsUpdateList& list, bool news, QWidget* parent);
    void Fill();
    void AdjustHeight();
    QWidget* EntryPanel(int index);
    QWidget* EmptyPanel();
    void ShowLinkMenu(const std::string& link, const QPoint& globalPos);
    std::string LinkOf(int index) const;

    TCustomNewsUpdateList& list_;
    bool news_;
    const TModuleList* modules_ = nullptr;
    bool queryFailed_ = false;
    std::string addId_;
    std::string contactLink_;
    std::string rememberedLink_;
    QScrollArea* scroll_;
    QWidget* entries_;
    QVBoxLayout* entriesLayout_;
    QCheckBox* onlyNew_;
    QPushButton* close_;
    QMenu* linkMenu_;

    friend class TEntryPanel;
};

}  // namespace vk::app
