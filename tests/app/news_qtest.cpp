// The windows of the news and update check on the offscreen platform: the options page
// "Internet" (load, refuse, save, the manual check's error), the news window (server texts as
// plain text, only web links opened) and the proxy credentials dialog.
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "app/click_label.h"
#include "app/internet_options_page.h"
#include "app/news_window.h"
#include "app/options_dialog.h"
#include "app/program.h"
#include "app/proxy_dialog.h"
#include "app/qt_user_interaction.h"
#include "app/wait_window.h"
#include "app_test_support.h"
#include "common/regional.h"
#include "common/settings.h"
#include "news/news_items.h"
#include "news/news_settings.h"
#include "news/news_texts.h"
#include "news/proxy.h"

using namespace vk;
namespace ns = news_settings;
namespace nt = news_texts;

namespace {

// Passes the length explicitly, so a string_view that is not null-terminated converts correctly
// from UTF-8.
QString T(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The program's user interaction, recording what would be opened instead of opening it.
class RecordingUserInteraction : public app::TQtUserInteraction {
public:
    // Only records the target; the error string is left untouched.
    int OpenDocument(const std::string& target, std::string&) override {
        opened.push_back(target);
        return 0;
    }
    // Targets in the order they would have been opened.
    std::vector<std::string> opened;
};

// Clicks at the label's own centre, so the click lands inside it whatever its size.
void ClickLabel(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center()); }

}  // namespace

// Each slot runs with a fresh program, and Store() reads and writes that program's settings.
class NewsWindowsTest : public QObject, apptest::ProgramFixture {
    Q_OBJECT
private:
    TCustomSettings& Store() { return *Settings(); }
    // "<fehlt>" marks an absent entry, so the tests can tell "never written" from "written empty".
    std::string Read(const std::string& id) { return Store().ReadString(ns::kSection, id, "<fehlt>"); }

private slots:
    void init() { SetUpProgram(); }
    void cleanup() { TearDownProgram(); }

    void optionsPageLoadsRefusesAndSaves() {
        const std::uint8_t state = ns::PersistState(Store());
        Store().WriteInteger(ns::kSection, ns::kCheckUpdateInterval, state, 12);
        Store().WriteBool(ns::kSection, ns::kUseSystemProxy, state, false);
        // Only the last news check gets a date, so the update-check label must show the no-check
        // text.
        Store().WriteFloat(ns::kSection, ns::kLastNewsCheck, state, EncodeDateTime(2024, 4, 19, 12, 0, 0));
        QVERIFY(program->NewsCheck() != nullptr);

        app::TOptionsDialog dialog(program->Session(), app::TOptionsDialog::Internet, &program->Window(),
                                   &program->NewsCheck()->Manager());
        dialog.show();
        app::TInternetOptionsPage& page = *dialog.InternetPage();
        QCOMPARE(dialog.Pages()->currentIndex(), int(app::TOptionsDialog::Internet));
        QCOMPARE(page.UpdateIntervalEdit()->value(), 12);
        // No news interval was written, so 7 comes from the page's own default.
        QCOMPARE(page.NewsIntervalEdit()->value(), 7);
        // The stored "no system proxy" selects the own-proxy button.
        QVERIFY(page.OwnProxyButton()->isChecked());
        QCOMPARE(page.LastUpdateCheckLabel()->text(), T(nt::kNoCheckYet));
        QCOMPARE(page.LastNewsCheckLabel()->text(), QStringLiteral("(Letzte Überprüfung: 19.04.2024 12:00:00)"));
        QCOMPARE(page.SystemProxyButton()->text(), T(nt::kUseSystemProxy));

        // Enabling follows the check boxes and radio buttons.
        QVERIFY(page.UseProxyBox()->isEnabled());
        // The port field is enabled only while the use-proxy box is checked; choosing the system
        // proxy disables the own-proxy fields.
        QVERIFY(!page.ProxyPortEdit()->isEnabled());
        page.UseProxyBox()->setChecked(true);
        QVERIFY(page.ProxyPortEdit()->isEnabled());
        page.SystemProxyButton()->setChecked(true);
        QVERIFY(!page.UseProxyBox()->isEnabled());
        QVERIFY(!page.ProxyServerEdit()->isEnabled());
        page.OwnProxyButton()->setChecked(true);
        page.NewsCheckBox()->setChecked(false);
        QVERIFY(!page.NewsIntervalEdit()->isEnabled());

        // A port out of range is refused with its message; the dialog stays open, nothing is written.
        page.ProxyServerEdit()->setText("proxy.test");
        // Above the range, zero and empty are each refused.
        for (const char* port : {"70000", "0", ""}) {
            page.ProxyPortEdit()->setText(port);
            boxes->Answer("OK");
            // Switching to General first shows that a refusal brings the Internet page back.
            dialog.Pages()->setCurrentIndex(app::TOptionsDialog::General);
            dialog.accept();
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(dialog.Pages()->currentIndex(), int(app::TOptionsDialog::Internet));
            QCOMPARE(boxes->Texts().last(), T(nt::kInvalidPort));
        }
        // One box for each of the three refused ports, and no setting written.
        QCOMPARE(boxes->Texts().size(), 3);
        QCOMPARE(Read(ns::kProxyPort), std::string("<fehlt>"));

        // A server entry with a port is refused with its own message.
        page.ProxyServerEdit()->setText("proxy.test:3128");
        page.ProxyPortEdit()->setText("3128");
        boxes->Answer("OK");
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(boxes->Texts().last(), T(nt::kProxyServerWithPort));
        page.ProxyServerEdit()->setText("proxy.test");
        QVERIFY(page.ProxyUsernameEdit()->isEnabled());
        QCOMPARE(page.ProxyPasswordEdit()->echoMode(), QLineEdit::Password);
        page.ProxyUsernameEdit()->setText("anna");
        page.ProxyPasswordEdit()->setText("geheim");
        // No box is queued and none comes: the count stays at 4 and the values are written.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(boxes->Texts().size(), 4);
        QCOMPARE(Read(ns::kProxyPort), std::string("3128"));
        QCOMPARE(Read(ns::kProxyUsername), std::string("anna"));
        // The password is stored encoded, and decoding gives back what was typed.
        QCOMPARE(DecodeProxyPassword(Read(ns::kProxyPassword)), std::string("geheim"));
        QCOMPARE(Read(ns::kProxyServer), std::string("proxy.test"));
        QCOMPARE(Read(ns::kUseProxy), std::string("1"));
        QCOMPARE(Read(ns::kUseSystemProxy), std::string("0"));
        QCOMPARE(Read(ns::kCheckForNews), std::string("0"));
        QCOMPARE(Read(ns::kCheckUpdateInterval), std::string("12"));
    }

    void manualCheckShowsItsErrorAndKeepsTheStoredProxy() {
        // No redirect table is configured in the test: the check ends in its German message.
        app::TOptionsDialog dialog(program->Session(), app::TOptionsDialog::Internet, &program->Window(),
                                   &program->NewsCheck()->Manager());
        dialog.show();
        app::TInternetOptionsPage& page = *dialog.InternetPage();
        page.OwnProxyButton()->setChecked(true);
        page.UseProxyBox()->setChecked(true);
        page.ProxyServerEdit()->setText("proxy.test");
        QVERIFY(page.CheckNewsButton()->isEnabled());
        boxes->Answer("OK");
        // The check ends in its error before any request is sent, and the click returns after the
        // box.
        page.CheckNewsButton()->click();
        QCOMPARE(boxes->Texts(), QStringList{T(nt::kNoServerAddress)});
        // The proxy typed for the check is not stored, because the dialog was never accepted.
        QCOMPARE(Read(ns::kUseProxy), std::string("<fehlt>"));
        QCOMPARE(page.LastNewsCheckLabel()->text(), T(nt::kNoCheckYet));

        // Without a manager (unattended start) the buttons are off.
        app::TOptionsDialog without(program->Session(), app::TOptionsDialog::Internet, &program->Window());
        QVERIFY(!without.InternetPage()->CheckUpdatesButton()->isEnabled());
        QVERIFY(!without.InternetPage()->CheckNewsButton()->isEnabled());
    }

    void newsWindowShowsPlainTextAndOpensOnlyWebLinks() {
        RecordingUserInteraction ui;
        // Routes OpenDocument calls to the recorder until the reset at the end.
        SetUserInteraction(&ui);
        TNewsList list("Velorand-Konverter");
        TNews& markup = list.Add();
        markup.Caption = "<b>fett</b> & <a href=\"http://x.de\">hier</a>";
        markup.Text = "Zeile 1\r\n<i>Zeile 2</i>";
        // A non-web link that must never be opened.
        markup.Link = "javascript:alert(1)";
        markup.Date = EncodeDate(2024, 4, 10);
        TNews& web = list.Add();
        web.Caption = "Neue Version";
        web.Link = "www.tarvenia.example/news";
        web.Date = EncodeDate(2024, 4, 18);
        TNews& old = list.Add();
        old.Caption = "Alt";
        // Dated before the show-since date, so it is hidden while the only-new box is checked.
        old.Date = EncodeDate(2023, 1, 1);
        const TDateTime since = EncodeDate(2024, 1, 1);
        list.SetShowSince(since);

        app::TNewsWindow window(list, since, nullptr);
        window.show();
        QCOMPARE(window.windowTitle(), T(nt::kCaptionNews));
        QVERIFY(window.OnlyNewBox()->isVisible());
        QVERIFY(window.OnlyNewBox()->isChecked());
        QCOMPARE(window.OnlyNewBox()->text(), QStringLiteral("Nur News ab dem 01.01.2024 anzeigen."));
        QList<QLabel*> captions = window.findChildren<QLabel*>("EntryCaption");
        QCOMPARE(captions.size(), 2);
        // Newest first; the markup stays literal.
        QCOMPARE(captions[0]->text(), QStringLiteral("Neue Version"));
        QCOMPARE(captions[1]->text(), QString::fromStdString(markup.Caption));
        for (QLabel* label : window.findChildren<QLabel*>()) QCOMPARE(label->textFormat(), Qt::PlainText);
        // Entries are sorted newest first, so index 1 is the markup entry. "\r\n" becomes "\n" and
        // the tags stay literal.
        QCOMPARE(window.findChildren<QLabel*>("EntryText")[1]->text(), QStringLiteral("Zeile 1\n<i>Zeile 2</i>"));

        // The javascript link is neither opened nor offered as a hint.
        ClickLabel(captions[1]);
        QVERIFY(ui.opened.empty());
        QVERIFY(captions[1]->toolTip().isEmpty());
        ClickLabel(captions[0]);
        QCOMPARE(ui.opened, std::vector<std::string>{"http://www.tarvenia.example/news"});

        // The check box switches the date filter: the old entry comes in.
        window.OnlyNewBox()->setChecked(false);
        QCOMPARE(window.findChildren<QLabel*>("EntryCaption").size(), 3);
        SetUserInteraction(nullptr);
    }

    void longNewsListFillsTheNewestPanelsAndSaysHowManyMore() {
        TNewsList list("Velorand-Konverter");
        for (int i = 0; i < 250; ++i) {
            TNews& news = list.Add();
            news.Caption = "Meldung " + std::to_string(i);
            news.Text = "Text";
            // Each higher i gets a later date, so "Meldung 249" is the newest.
            news.Date = EncodeDate(2024, 1, 1) + i;
        }
        const TDateTime since = EncodeDate(2024, 3, 1);
        list.SetShowSince(since);
        app::TNewsWindow window(list, since, nullptr);
        window.show();
        // After SetShowSince, Count() is taken as the number of entries shown with the date filter
        // on. Each gets a panel, and no "more" note appears.
        const int visible = list.Count();
        QCOMPARE(window.findChildren<QLabel*>("EntryCaption").size(), visible);
        QVERIFY(window.findChildren<QLabel*>("MoreEntries").isEmpty());

        window.OnlyNewBox()->setChecked(false);
        const QList<QLabel*> captions = window.findChildren<QLabel*>("EntryCaption");
        // Without the filter, 250 entries give only 200 panels, and the note reports the remaining
        // 250 − 200 = 50.
        QCOMPARE(captions.size(), 200);
        QCOMPARE(captions.first()->text(), QStringLiteral("Meldung 249"));  // the newest
        const QList<QLabel*> more = window.findChildren<QLabel*>("MoreEntries");
        QCOMPARE(more.size(), 1);
        QCOMPARE(more[0]->text(), QStringLiteral("50 weitere, ältere Einträge werden hier nicht angezeigt."));
        QCOMPARE(window.height(), 550);  // at most 550, also after the click
        QCOMPARE(window.minimumHeight(), 550);
    }

    void newsWindowIsAsHighAsItsPanelsAndScrollsSidewaysWithShift() {
        TNewsList list("Velorand-Konverter");
        for (int i = 0; i < 3; ++i) {
            TNews& news = list.Add();
            news.Caption = "Meldung " + std::to_string(i);
            // Each text has a 400-letter and a 300-letter word with no break point, so wrapping
            // must break inside words.
            news.Text = std::string(400, 'a') + " Ende " + std::string(300, 'b');  // wraps
            news.Date = EncodeDate(2024, 1, 1) + i;
        }
        const TDateTime since = EncodeDate(2024, 1, 2);
        list.SetShowSince(since);
        app::TNewsWindow window(list, since, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // In both filter states the height stays between 150 and 550 and equals the minimum
        // height. Every panel fits without vertical scrolling.
        for (const bool onlyNew : {true, false}) {
            window.OnlyNewBox()->setChecked(onlyNew);
            QApplication::processEvents();
            QVERIFY2(window.height() > 150, qPrintable(QString::number(window.height())));
            QVERIFY(window.height() <= 550);
            QCOMPARE(window.minimumHeight(), window.height());
            QCOMPARE(window.ScrollBox()->verticalScrollBar()->maximum(), 0);  // every panel fits
        }
        QVERIFY(window.width() < 1000);  // long words wrap instead of widening the window

        // Content wider than the window makes the horizontal scroll bar usable.
        window.ScrollBox()->widget()->setMinimumWidth(3000);
        QApplication::processEvents();
        QWidget* viewport = window.ScrollBox()->viewport();
        // One wheel notch downward with Shift held; the window must turn it into horizontal
        // scrolling and leave the vertical bar at 0.
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QVERIFY(window.ScrollBox()->horizontalScrollBar()->value() > 0);
        QCOMPARE(window.ScrollBox()->verticalScrollBar()->value(), 0);
    }

    void linkHintsArePlainTextAndUpdatesShowTheirVersions() {
        TNewsList list("Velorand-Konverter");
        TNews& news = list.Add();
        news.Caption = "Neu";
        news.Link = "http://a.example/<b>fett</b>";
        news.Date = EncodeDate(2024, 4, 1);
        app::TNewsWindow window(list, 0, nullptr);
        const QString hint = window.findChildren<QLabel*>("EntryCaption")[0]->toolTip();
        // The hint is rich text, so the link's tags appear as escaped entities, not as formatting.
        QVERIFY2(hint.contains("&lt;b&gt;fett&lt;/b&gt;"), qPrintable(hint));
        QVERIFY(!hint.contains("<b>"));

        TModuleList modules;
        TUpdate& update = modules.AddUpdate();
        update.Caption = "Update 1.2";
        TModule& module = modules.AddModule();
        module.Update = &update;
        module.Name = "velorand-cli";
        // Raw integer versions, shown unformatted in the modules line.
        module.RequiredVersion = 10200000;
        module.FoundVersion = 10100000;
        TUpdateList updates;
        updates.Add(&update);
        // This window shows one VersionsUnknown note and a modules line with installed and
        // required versions.
        app::TNewsWindow withVersions(updates, modules, true, "", "", nullptr);
        QCOMPARE(withVersions.findChildren<QLabel*>("VersionsUnknown").size(), 1);
        QCOMPARE(withVersions.findChildren<QLabel*>("VersionsUnknown")[0]->text(), T(nt::kVersionsUnknown));
        QCOMPARE(withVersions.findChildren<QLabel*>("EntryModules")[0]->text(),
                 QStringLiteral("Modul velorand-cli: installiert 10100000, benötigt 10200000"));
        TUpdateList none;
        app::TNewsWindow unknownOnly(none, modules, true, "", "", nullptr);
        // With no updates, no entry text appears at all.
        QVERIFY(unknownOnly.findChildren<QLabel*>("EntryText").isEmpty());  // not "alle auf dem neuesten Stand"
    }

    void updateWindowAndEmptyLists() {
        RecordingUserInteraction ui;
        SetUserInteraction(&ui);
        TModuleList modules;
        TUpdate& update = modules.AddUpdate();
        update.Caption = "Update 1.2";
        // With LinkTakesId, only %s is replaced by the id, as the expected target shows; %d stays
        // as it is.
        update.Link = "https://a.example/?id=%s&x=%d";
        update.LinkTakesId = true;
        update.RequirementMet = false;
        update.RequiredCaption = "1.1 <b>";
        TUpdateList list;
        list.Add(&update);
        // The id "ABC" fills %s; the contact link is a file URL.
        app::TNewsWindow window(list, "ABC", "file:///etc/passwd", nullptr);
        window.show();
        QCOMPARE(window.windowTitle(), T(nt::kCaptionUpdates));
        QVERIFY(!window.OnlyNewBox()->isVisible());
        QList<QLabel*> warnings = window.findChildren<QLabel*>("EntryWarning");
        QCOMPARE(warnings.size(), 1);
        // RequiredCaption is inserted literally, tags included.
        QCOMPARE(warnings[0]->text(), QStringLiteral("Achtung!\nDieses Update setzt die Version \"1.1 <b>\" voraus. "
                                                     "Kontaktieren Sie zwecks Aktualisierung bitte die Hotline."));
        ClickLabel(warnings[0]);  // a contact link that is no web address is not opened
        QVERIFY(ui.opened.empty());
        ClickLabel(window.findChildren<QLabel*>("EntryCaption")[0]);
        // The caption opens the update link with the id filled in.
        QCOMPARE(ui.opened, std::vector<std::string>{"https://a.example/?id=ABC&x=%d"});

        TUpdateList none;
        // An empty update list shows the single no-updates text.
        app::TNewsWindow empty(none, "", "", nullptr);
        QCOMPARE(empty.findChildren<QLabel*>("EntryText")[0]->text(), T(nt::kNoUpdates));
        TNewsList noNews("Velorand-Konverter");
        app::TNewsWindow emptyNews(noNews, 0, nullptr);
        QCOMPARE(emptyNews.findChildren<QLabel*>("EntryText")[0]->text(), T(nt::kNoNews));
        // With no news there is nothing to filter, so the only-new box is hidden.
        QVERIFY(emptyNews.OnlyNewBox()->isHidden());
        SetUserInteraction(nullptr);
    }

    void waitWindowCancelEndsTheWait() {
        app::TWaitWindow wait;
        wait.SetText("Einen Moment bitte ...");
        QVERIFY(!wait.CancelButton()->isVisible());
        QTest::keyClick(&wait, Qt::Key_Escape);  // a wait without cancel cannot be closed
        QVERIFY(!wait.CancelRequested());
        QVERIFY(wait.isVisible());
        // Only after AllowCancel does the Cancel button show, and a click on it sets
        // CancelRequested.
        wait.AllowCancel();
        wait.show();
        QVERIFY(wait.CancelButton()->isVisible());
        QCOMPARE(wait.CancelButton()->text(), QStringLiteral("Abbrechen"));
        wait.CancelButton()->click();
        QVERIFY(wait.CancelRequested());
    }

    void proxyDialogSaysWhenTheLoginFailed() {
        for (const bool refused : {false, true}) {
            // The fourth member is the refused flag: the failure label shows only when it is true,
            // but its text always names the proxy address.
            ProxyCredentialsRequest request{"127.0.0.1:3128", "alt", "geheim", refused};
            app::TProxyAuthorizationDialog dialog(request, nullptr);
            dialog.show();
            QCOMPARE(dialog.LoginFailedLabel()->isVisible(), refused);
            QCOMPARE(dialog.LoginFailedLabel()->text(),
                     QStringLiteral("Die Anmeldung am Proxy 127.0.0.1:3128 ist fehlgeschlagen."));
        }
    }

    void proxyDialogReturnsWhatWasTypedOrCancel() {
        app::TQtUserInteraction ui;
        for (const bool ok : {true, false}) {
            ProxyCredentialsRequest request{"proxy.test:3128", "alt", "geheim"};
            // AskProxyCredentials runs the dialog modally, and this zero-delay timer fires inside
            // its event loop. Accepting copies the typed values into the request; rejecting keeps
            // the old ones.
            QTimer::singleShot(0, [ok] {
                auto* dialog = qobject_cast<app::TProxyAuthorizationDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QCOMPARE(dialog->windowTitle(), T(nt::kProxyAuthCaption));
                QCOMPARE(dialog->UsernameEdit()->text(), QStringLiteral("alt"));
                QCOMPARE(dialog->PasswordEdit()->echoMode(), QLineEdit::Password);
                dialog->UsernameEdit()->setText("neu");
                // A space, a pipe and an umlaut must come back unchanged.
                dialog->PasswordEdit()->setText("pass wort|ä");
                if (ok)
                    dialog->accept();
                else
                    dialog->reject();
            });
            const bool answer = ui.AskProxyCredentials(request);
            QCOMPARE(answer, ok);
            QCOMPARE(request.username, std::string(ok ? "neu" : "alt"));
            QCOMPARE(request.password, std::string(ok ? "pass wort|ä" : "geheim"));
        }
    }
};

QTEST_MAIN(NewsWindowsTest)
#include "news_qtest.moc"
