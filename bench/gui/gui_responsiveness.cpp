// The longest time the window program's event loop does not turn while the main window computes
// the statistics of a delivery and exports it (format 1). A 0-ms timer fires at every turn of the
// event loop, also inside the loops that let pending events run; the longest gap between two of
// its firings is the longest time the windows would not react.
//   vk_gui_responsiveness DELIVERY DESTINATION      (offscreen platform, private settings folder)
#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <string>

#include "app/guarded.h"
#include "app/program.h"

namespace {

struct GapMeter {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    void Start() {
        clock.start();
        last = 0;
        longest = 0;
    }
    void Tick() {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
    qint64 Finish() {
        Tick();
        return longest;
    }
};

}  // namespace

int main(int argc, char** argv) {
    vk::app::TKonverterApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: vk_gui_responsiveness LIEFERDATEI ZIEL\n");
        return 2;
    }
    const std::string delivery = argv[1];
    const std::string destination = argv[2];
    vk::app::TProgram program({}, QCoreApplication::applicationDirPath().toStdString() + "/velorand-konverter");
    vk::app::TMainWindow& window = program.Window();
    window.show();

    GapMeter meter;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] { meter.Tick(); });

    QTimer::singleShot(50, [&] {
        window.SourceEdit()->setText(QString::fromStdString(delivery));
        program.Session().Converter().ExportInfo.ExportFormat = 1;
        window.DestinationEdit()->setText(QString::fromStdString(destination));
        ticker.start();

        QElapsedTimer wall;
        meter.Start();
        wall.start();
        window.ComputeStatistics();
        const qint64 statisticsGap = meter.Finish();
        const qint64 statisticsTime = wall.elapsed();

        meter.Start();
        wall.restart();
        window.StartExport();
        const qint64 exportGap = meter.Finish();
        const qint64 exportTime = wall.elapsed();
        ticker.stop();

        std::printf("Statistik: %lld ms, längste Pause der Ereignisschleife %lld ms\n",
                    static_cast<long long>(statisticsTime), static_cast<long long>(statisticsGap));
        std::printf("Export:    %lld ms, längste Pause der Ereignisschleife %lld ms\n",
                    static_cast<long long>(exportTime), static_cast<long long>(exportGap));
        std::printf("Statistik: %s\n", window.StatisticsLine()->text().toUtf8().constData());
        QCoreApplication::exit(std::max(statisticsGap, exportGap) <= 100 ? 0 : 1);
    });
    const int status = application.exec();
    window.hide();
    return status;
}
