// velorand-konverter: the window program of the Velorand-Konverter.
//
//   velorand-konverter [/CFG=file] [/EXECUTE] [--filter] [--out=DEST] [--save-cfg=FILE]
//                      [REGKEYPREFIX=level] [DELIVERY...]
//
// Exit status 0, 1 when an unattended run ("/EXECUTE") failed, 2 for a command line it cannot read;
// 128 + the signal's number when SIGINT, SIGTERM or SIGHUP ended the program (a running export is
// cancelled first).
#include <exception>
#include <memory>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <string>
#include <vector>

#include "app/guarded.h"
#include "app/program.h"
#include "common/file_utils.h"
#include "common/stop_signals.h"

int main(int argc, char** argv) {
    vk::RaiseOpenFileLimit();
    vk::app::TKonverterApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velorand-Konverter"));
    std::vector<std::string> parameters;
    for (int i = 1; i < argc; ++i) parameters.emplace_back(argv[i]);
    // Before the program: an unattended export runs while it starts.
    vk::InstallStopSignals();
    try {
        vk::app::TProgram program(parameters, QCoreApplication::applicationFilePath().toStdString());
        QObject::connect(&program.Window(), &vk::app::TMainWindow::UnattendedFinished, &application,
                         [] { QCoreApplication::exit(0); });
        // A stop signal cancels a running step (its progress sees it); once the session is idle
        // the program ends with the signal's exit status.
        QTimer stopTimer;
        stopTimer.setInterval(50);
        QObject::connect(&stopTimer, &QTimer::timeout, &application, [&] {
            if (!program.Session().Busy()) QCoreApplication::exit(vk::StopExitStatus(vk::StopSignal()));
        });
        std::unique_ptr<QSocketNotifier> stopNotifier;
        if (vk::StopSignalDescriptor() >= 0) {
            stopNotifier = std::make_unique<QSocketNotifier>(vk::StopSignalDescriptor(), QSocketNotifier::Read);
            QObject::connect(stopNotifier.get(), &QSocketNotifier::activated, &application, [&] {
                stopNotifier->setEnabled(false);
                stopTimer.start();
            });
        }
        program.Window().show();
        const int status = application.exec();
        return status != 0 ? status : program.ExitStatus();
    } catch (const vk::app::EStartOptionsError&) {
        vk::app::ShowCurrentException();
        return 2;
    } catch (...) {
        vk::app::ShowStartFailure();
        return 1;
    }
}
