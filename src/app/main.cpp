// velorand-konverter: the window program of the Velorand-Konverter.
//
//   velorand-konverter [/CFG=file] [/EXECUTE] [--filter] [--out=DEST] [--save-cfg=FILE]
//                      [REGKEYPREFIX=level] [DELIVERY...]
//
// Exit status 0, 1 when an unattended run ("/EXECUTE") failed, 2 for a command line it cannot read.
#include <exception>
#include <QCoreApplication>
#include <string>
#include <vector>

#include "app/guarded.h"
#include "app/program.h"
#include "common/file_utils.h"

int main(int argc, char** argv) {
    vk::RaiseOpenFileLimit();
    vk::app::TKonverterApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velorand-Konverter"));
    std::vector<std::string> parameters;
    for (int i = 1; i < argc; ++i) parameters.emplace_back(argv[i]);
    try {
        vk::app::TProgram program(parameters, QCoreApplication::applicationFilePath().toStdString());
        QObject::connect(&program.Window(), &vk::app::TMainWindow::UnattendedFinished, &application,
                         [] { QCoreApplication::exit(0); });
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
