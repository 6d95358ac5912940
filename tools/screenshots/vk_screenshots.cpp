// Saves a PNG of every window and dialog of the window program into the folder given:
//   vk_screenshots FOLDER [DELIVERY]
// Run it on the offscreen platform with a private settings folder (tools/screenshots.sh does).
#include <cstdio>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <string>

#include "app/file_dialogs.h"
#include "app/guarded.h"
#include "app/help_viewer.h"
#include "app/info_dialog.h"
#include "app/message_box_dialog.h"
#include "app/news_window.h"
#include "app/options_dialog.h"
#include "app/program.h"
#include "app/progress_window.h"
#include "app/proxy_dialog.h"
#include "app/source_list_editor.h"
#include "app/wait_window.h"
#include "common/message_box.h"
#include "common/regional.h"
#include "conversion_dialog_shots.h"
#include "converter/session.h"
#include "news/news_items.h"

namespace {

// Set once in main from the first argument, and every shot's path is built under it.
QString g_folder;
// Counts shots that could not be saved, plus a missing help viewer or help window; main returns 1
// when this is not zero.
int g_failures = 0;

// Runs the event queue five times, so that events posted while earlier ones are handled (layout,
// resize, queued slots) are also done before a widget is grabbed.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Shows the widget, lets it settle, grabs it into FOLDER/name.png, and prints the path on success
// or counts a failure. It hides the widget at the end, so the same widget can be saved again after
// changes (the help window is saved three times) and the next dialog is not covered by it.
void Save(QWidget& widget, const char* name) {
    widget.show();
    Settle();
    const QString path = g_folder + "/" + name + ".png";
    if (widget.grab().save(path)) {
        std::printf("%s\n", path.toLocal8Bit().constData());
    } else {
        std::fprintf(stderr, "Konnte %s nicht speichern\n", path.toLocal8Bit().constData());
        ++g_failures;
    }
    widget.hide();
}

// The dialog lives only for this call, so each message box shot is built fresh from its request
// and destroyed after saving.
void SaveBox(const vk::MessageBoxRequest& request, const char* name, QWidget* parent) {
    vk::app::TMessageBoxDialog box(request, parent);
    Save(box, name);
}

// The help window on the main window's topic, on the filter dialog's topic with the keyword index
// at "Velo", and with the results of a search.
void SaveHelpWindows(const vk::TfcSession& session) {
    vk::TovHelp* help = vk::ApplicationHelp();
    // A viewer of any other type, or no help at all, counts one failure and skips all three help
    // shots.
    auto* viewer = help ? dynamic_cast<vk::app::THelpViewer*>(help->Viewer.get()) : nullptr;
    if (!viewer) {
        ++g_failures;
        return;
    }
    help->Request(vk::HelpCommand::Context, session.Product().MainHelpContext);
    // The window is fetched only after the first topic request; a null window also counts as one
    // failure.
    vk::app::THelpWindow* window = viewer->Window();
    if (!window) {
        ++g_failures;
        return;
    }
    Save(*window, "help_window");
    help->Request(vk::HelpCommand::Context, 100080);
    if (auto* index = window->findChild<QLineEdit*>(QStringLiteral("HelpIndexText"))) {
        index->setText(QStringLiteral("Velo"));
        // QLineEdit emits textEdited only for user edits, not for setText, so the signal is
        // emitted by hand to make the index react as if the word had been typed.
        emit index->textEdited(index->text());
    }
    Save(*window, "help_window_filter");
    // Switches to the second tab before searching; without a tab widget the search is still sent
    // on the current page.
    if (auto* tabs = window->findChild<QTabWidget*>()) tabs->setCurrentIndex(1);
    if (auto* search = window->findChild<QLineEdit*>(QStringLiteral("HelpSearchText"))) {
        search->setText(QStringLiteral("Flattersatz"));
        // Emitted by hand so the search runs as it would when Enter is pressed.
        emit search->returnPressed();
    }
    Save(*window, "help_window_search");
    window->close();
}

// Qt's own file dialog in the delivery's folder, as it looks where the desktop offers none of its own.
void SaveGermanFileDialog(QWidget* parent, const std::string& delivery) {
    QFileDialog dialog(parent, QString(), QFileInfo(QString::fromStdString(delivery)).absolutePath());
    // Forces Qt's widget-based dialog on every platform, so the grab shows this dialog and not a
    // desktop one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The filter is given in the description|pattern form and converted by QtFileFilter.
    dialog.setNameFilter(vk::app::QtFileFilter("Velorand-Dateien (*.txt)|*.txt"));
    // A fixed size keeps the shot independent of the dialog's default size.
    dialog.resize(720, 440);
    Save(dialog, "file_dialog");
}

// The news and update windows with sample entries as a server might send them.
void SaveNewsWindows(QWidget* parent) {
    vk::TNewsList news("Velorand-Konverter");
    // Appends an entry through the reference that Add returns and fills in its date, caption, text
    // and link.
    const auto add = [&news](int y, int m, int d, const char* caption, const char* text, const char* link) {
        vk::TNews& entry = news.Add();
        entry.Date = vk::EncodeDate(y, m, d);
        entry.Caption = caption;
        entry.Text = text;
        entry.Link = link;
    };
    add(2024, 4, 18, "Neue Version 1.2 verfügbar",
        "Die Version 1.2 liest auch Lieferdateien im neuen XML-Format.\r\nDetails finden Sie auf unserer "
        "Internetseite.",
        "https://www.tarvenia.example/velorand/news/12");
    add(2024, 3, 2, "Wartungsarbeiten am 9. März",
        "Am Samstag, 9. März, ist der Velorand-Dienst zwischen 6:00 und 10:00 Uhr nicht erreichbar.", "");
    add(2024, 2, 12, "Neue Produktvarianten <ab April>",
        "Ab April werden die Produktvarianten 31 und 32 geliefert. Der Konverter zeigt sie ab Version 1.1 an.",
        "www.tarvenia.example/velorand/varianten");
    // This entry is dated before the cut-off passed to the window below.
    add(2023, 11, 20, "Alte Meldung", "Diese Meldung ist älter als die letzte Überprüfung.", "");
    const vk::TDateTime since = vk::EncodeDate(2024, 1, 1);
    news.SetShowSince(since);
    {
        // Each window lives in its own block, so it is destroyed before the next one is built.
        vk::app::TNewsWindow window(news, since, parent);
        Save(window, "news_window");
    }
    // A server's long list, after unticking "Nur News ab dem ...": the newest 200 panels and a line.
    vk::TNewsList many("Velorand-Konverter");
    // Builds 260 entries, each one step earlier than the one before. The captions count down, so i
    // = 0 is "Meldung 260" with the newest date and i = 259 is "Meldung 1".
    for (int i = 0; i < 260; ++i) {
        vk::TNews& entry = many.Add();
        entry.Date = vk::EncodeDate(2024, 4, 18) - i;
        entry.Caption = "Meldung " + std::to_string(260 - i);
        entry.Text = "Kurzer Text der Meldung.";
    }
    many.SetShowSince(vk::EncodeDate(2024, 4, 1));
    {
        vk::app::TNewsWindow window(many, vk::EncodeDate(2024, 4, 1), parent);
        // The window is shown before its box is unticked, so the change is made on a displayed
        // window.
        window.show();
        window.OnlyNewBox()->setChecked(false);
        Save(window, "news_window_long");
    }

    // The update list takes only pointers to the two updates, so modules must outlive the update
    // window built below.
    vk::TModuleList modules;
    vk::TUpdate& update = modules.AddUpdate();
    update.Caption = "Velorand-Konverter 1.2";
    update.Date = vk::EncodeDate(2024, 4, 18);
    update.Text = "Neue Version mit dem XML-Format der Lieferungen ab April 2024.";
    // The link holds a %s placeholder, and LinkTakesId is set to go with it.
    update.Link = "https://www.tarvenia.example/velorand/download?id=%s";
    update.LinkTakesId = true;
    vk::TUpdate& data = modules.AddUpdate();
    data.Caption = "Postleitzahlen-Daten 2024/2";
    data.Date = vk::EncodeDate(2024, 3, 28);
    data.Text = "Aktualisierte Postleitzahlen-Daten.";
    data.Link = "https://www.tarvenia.example/velorand/plz";
    // The second update is marked as not meeting its requirement, with "1.1" as the required
    // caption.
    data.RequirementMet = false;
    data.RequiredCaption = "1.1";
    vk::TUpdateList updates;
    updates.Add(&update);
    updates.Add(&data);
    {
        vk::app::TNewsWindow window(updates, "", "https://www.tarvenia.example/kontakt", parent);
        Save(window, "update_window");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The application object has to exist before any widget, so it is created even before the
    // arguments are checked.
    vk::app::TKonverterApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velorand-Konverter"));
    // Missing folder argument: exit code 2, kept apart from 1, which means some shots failed.
    if (argc < 2) {
        std::fprintf(stderr, "Aufruf: vk_screenshots ORDNER [LIEFERDATEI]\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // Creates nested folders as needed; the result is not checked, so a folder that cannot be made
    // shows up as failed saves.
    QDir().mkpath(g_folder);
    const std::string delivery = argc > 2 ? argv[2] : std::string();
    // The program path next to this tool's own binary; it goes to TProgram and later to the info
    // dialog.
    const std::string program = (QCoreApplication::applicationDirPath() + "/velorand-konverter").toStdString();

    vk::app::TProgram run({}, program);
    vk::TfcSession& session = run.Session();
    vk::app::TMainWindow& window = run.Window();
    window.show();
    Settle();
    // With a delivery file the session loads it, computes statistics and sets an export target in
    // the home folder. RefreshDisplay then makes the main window show that loaded state.
    if (!delivery.empty()) {
        session.ChooseSources({delivery});
        std::string error;
        session.ComputeStatistics(true, error);
        session.TakeOverFields({}, QDir::homePath().toStdString() + "/velorand_export.txt");
        window.RefreshDisplay();
    }
    Save(window, "main_window");
    // Save hid the main window, and the dialogs below use it as their parent, so it is shown
    // again.
    window.show();

    vk::MessageBoxRequest question;
    question.text =
        "Möchten Sie die in der Liste enthaltene Datei durch die ausgewählte Datei\n\"" + delivery + "\" ersetzen?";
    question.type = vk::DialogType::Confirmation;
    question.buttons = vk::mbYes | vk::mbNo | vk::mbCancel;
    // Relabels the three results; Yes stays the default.
    question.captions = {{vk::mrYes, "Ersetzen"}, {vk::mrNo, "Erweitern"}, {vk::mrCancel, "Abbrechen"}};
    question.defaultResult = vk::mrYes;
    question.showCheck = true;
    question.checkCaption = std::string(vk::kRememberCheckCaption);
    SaveBox(question, "message_box_replace_sources", &window);

    vk::MessageBoxRequest overwrite;
    overwrite.text =
        "Die Datei \"/home/anwender/export <3 Dateien ausgewählt>.txt\" existiert bereits.\n"
        "Möchten Sie die Datei überschreiben?";
    overwrite.type = vk::DialogType::Confirmation;
    overwrite.buttons = vk::mbYes | vk::mbNo;
    overwrite.defaultResult = vk::mrYes;
    SaveBox(overwrite, "message_box_overwrite", &window);

    vk::MessageBoxRequest error;
    error.text = "Fehler beim automatischen Exportieren:\nDas Ziel \"export.txt\" ist ungültig.";
    error.type = vk::DialogType::Error;
    error.buttons = vk::mbOK;
    error.defaultResult = vk::mrOk;
    SaveBox(error, "message_box_error", &window);

    vk::MessageBoxRequest notice;
    notice.text = session.Product().HelpNotice;
    notice.type = vk::DialogType::Information;
    notice.buttons = vk::mbOK;
    notice.defaultResult = vk::mrOk;
    notice.showCheck = true;
    notice.checkCaption = std::string(vk::kRememberCheckCaption);
    SaveBox(notice, "message_box_help_notice", &window);

    {
        vk::app::TProgressWindow progress(&window);
        progress.SetTitle("Export");
        progress.SetText("Datensätze werden exportiert ...");
        progress.SetBar(200000, 83000);
        progress.SetTimes("Bisher benötigt: 3 Sekunden", "Restdauer: 4 Sekunden");
        Save(progress, "progress_window");
    }
    {
        vk::app::TWaitWindow wait(&window);
        wait.SetTitle("Bitte warten");
        wait.SetText("Die Excel-Datei wird gespeichert ...");
        Save(wait, "wait_window");
    }
    {
        // The edit is ended with false after the shot, while the unique_ptr still holds it, and is
        // destroyed at the end of the block.
        std::unique_ptr<vk::TfcSourceListEdit> edit = session.BeginSourceEdit();
        vk::app::TSourceListEditor editor(*edit, session.Converter().GetSourceDescription(),
                                          session.Converter().GetSourceFilter(), 100011, &window);
        Save(editor, "source_list_editor");
        session.EndSourceEdit(*edit, false);
    }
    {
        vk::app::TOptionsDialog options(session, vk::app::TOptionsDialog::General, &window);
        Save(options, "options_dialog");
    }
    {
        // The Internet page gets the news manager only when the program has a news check;
        // otherwise it gets null.
        vk::app::TOptionsDialog options(session, vk::app::TOptionsDialog::Internet, &window,
                                        run.NewsCheck() ? &run.NewsCheck()->Manager() : nullptr);
        Save(options, "options_dialog_internet");
    }
    SaveNewsWindows(&window);
    {
        // Host with port, user name and password. The second dialog is built from the same request
        // after refused is set.
        vk::ProxyCredentialsRequest request{"proxy.example:3128", "anwender", "geheim"};
        vk::app::TProxyAuthorizationDialog proxy(request, &window);
        Save(proxy, "proxy_authorization");
        request.refused = true;
        vk::app::TProxyAuthorizationDialog refused(request, &window);
        Save(refused, "proxy_authorization_refused");
    }
    {
        vk::app::TInfoDialog info(session.Product(), program, &window);
        Save(info, "info_dialog");
    }
    // Passes Save itself, so the conversion dialogs are written to the same folder and their
    // failures count in g_failures.
    vk::screenshots::SaveConversionDialogs(session, &window, Save);
    SaveHelpWindows(session);
    SaveGermanFileDialog(&window, delivery);
    window.hide();
    // Exit code 0 only when every shot was saved.
    return g_failures == 0 ? 0 : 1;
}
