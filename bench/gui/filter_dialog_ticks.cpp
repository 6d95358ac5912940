// How long the filter dialog takes to clear and then tick again every value of a filter with
// 100,000 values (a delivery with a Velorand-ID per record), including the repaint after each.
// Goal: both clicks together under 1,000 ms.
//   vk_filter_dialog_ticks [VALUES]      (offscreen platform)
#include <cstdio>
#include <cstdlib>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <string>

#include "app/filter_dialog.h"
#include "converter/converter_dialogs.h"

namespace {

// An address attribute filter of two values and an ID filter of `ids` values, as the statistics
// of a large delivery fill them.
void FillManyValues(vk::TFilterEditRequest& request, int ids) {
    vk::TfcCustomFilter& attribute = request.Filters.AddFilter("AdrMerk", "Adressmerkmal", vk::CompareNumeric, "00",
                                                               true, "Nummer des Adressmerkmals", "Adressmerkmale");
    for (int i = 1; i <= 2; ++i) attribute.Values.Add(std::to_string(i), "Merkmal", i);
    vk::TfcCustomFilter& id = request.Filters.AddFilter("VelRID", "Velorand-ID", vk::CompareNumeric, "", false,
                                                        "Nummerisch eindeutige Velorand-ID", "Velorand-IDs");
    for (int i = 0; i < ids; ++i) id.Values.Add(std::to_string(100000 + i), "", 1);
    request.SortFields.Add("Velorand-ID", 1);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int ids = argc > 1 ? std::atoi(argv[1]) : 100000;
    vk::TFilterEditRequest request;
    FillManyValues(request, ids);
    vk::app::TFilterDialog dialog(request);
    dialog.show();
    dialog.Pages()->setCurrentIndex(1);
    dialog.ActivateBox(1)->setChecked(true);
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    dialog.ClearButton(1)->click();
    QApplication::processEvents();
    const qint64 cleared = clock.elapsed();
    dialog.SelectAllButton(1)->click();
    QApplication::processEvents();
    const qint64 total = clock.elapsed();

    const int ticked = dialog.Edit().TickedCount(1);
    std::printf("%d Werte: alle abwählen %lld ms, alle auswählen %lld ms, zusammen %lld ms\n", ids,
                static_cast<long long>(cleared), static_cast<long long>(total - cleared),
                static_cast<long long>(total));
    if (ticked != ids) {
        std::printf("Fehler: %d von %d Werten ausgewählt\n", ticked, ids);
        return 2;
    }
    return total < 1000 ? 0 : 1;
}
