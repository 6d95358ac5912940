// Round trips through the conversion dialogs on the offscreen platform: open, change, OK or
// "Abbrechen", and what the converter or the filter holds afterwards.
#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include "app/ascii_options_dialog.h"
#include "app/export_settings_dialog.h"
#include "app/field_options_dialog.h"
#include "app/field_selection_dialog.h"
#include "app/filter_dialog.h"
#include "app/program.h"
#include "app/xml_options_dialog.h"
#include "app_test_support.h"
#include "export/ascii_export_filter.h"
#include "export/xml_export_filter.h"
#include "fields/data_field_def.h"
#include "fields/field_formatters.h"
#include "fields/field_option_editors.h"

using namespace vk;

namespace {

// Builds two filters in a fixed order: index 0 is "AdrMerk" with values "1" to `attributes`, and
// index 1 is "VelRID" with `ids` values from 100000 upward (ids 3 gives 100000, 100001 and
// 100002). Two sort fields follow, Velorand-ID first. The dialog's tabs follow this order, with
// "Sortierung" after the filters.
void FillFilters(TFilterEditRequest& request, int attributes, int ids) {
    TfcCustomFilter& a = request.Filters.AddFilter("AdrMerk", "Adressmerkmal", CompareNumeric, "00", true,
                                                   "Nummer des Adressmerkmals", "Adressmerkmale");
    for (int i = 1; i <= attributes; ++i) a.Values.Add(std::to_string(i), "Merkmal", i);
    TfcCustomFilter& v = request.Filters.AddFilter("VelRID", "Velorand-ID", CompareNumeric, "", false,
                                                   "Nummerisch eindeutige Velorand-ID", "Velorand-IDs");
    for (int i = 0; i < ids; ++i) v.Values.Add(std::to_string(100000 + i), "", 1);
    request.SortFields.Add("Velorand-ID", 1);
    request.SortFields.Add("Adressmerkmal", 2);
}

// Runs `step` on the modal dialog of type D as soon as it is shown.
template <class D>
void OnDialog(std::function<void(D&)> step) {
    // The timer has no parent and polls every 10 ms because the step must run inside the dialog's
    // own modal loop. The caller therefore arms it before the call that opens the dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        // Until a modal widget of type D is active, a tick does nothing. The timer keeps polling
        // past other modal widgets, such as message boxes.
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            const std::function<void(D&)> run = step;  // the timer may be gone while the step runs
            timer->deleteLater();
            run(*dialog);
            if (QTest::currentTestFailed() && dialog->isVisible()) dialog->reject();  // a failed check ends the dialog
        }
    });
    timer->start();
}

}  // namespace

// init() and cleanup() run around each slot, so every test gets a fresh program and converter.
// Changes made by one test never reach the next.
class ConversionDialogsTest : public QObject, apptest::ProgramFixture {
    Q_OBJECT
private:
    TfcCustomConverter& Converter() { return program->Session().Converter(); }
    // These are the field definitions the converter's manager holds. Tests read them after
    // EditExportFormat to see what OK stored.
    TDataFieldDefs& ExportDefs() { return *Converter().Manager->ExportFields->Defs; }

private slots:
    void init() { SetUpProgram(); }
    void cleanup() { TearDownProgram(); }

    void filterOneValueCannotBeActivated() {
        TFilterEditRequest request;
        FillFilters(request, 1, 3);
        request.Filters.Items(0).Active = true;
        app::TFilterDialog dialog(request);
        // With a single attribute value there is nothing to choose between. The activation box is
        // therefore disabled and unticked, even though the request marked the filter active.
        QVERIFY(!dialog.ActivateBox(0)->isEnabled());
        QVERIFY(!dialog.ActivateBox(0)->isChecked());
        QVERIFY(dialog.ActivateBox(1)->isEnabled());
        QCOMPARE(dialog.Pages()->tabText(0), QString("Adressmerkmal"));
        QCOMPARE(dialog.Pages()->tabText(2), QString("Sortierung"));
        QVERIFY(dialog.ValueList(1)->isColumnHidden(2));  // no description column for IDs
        // accept() sets the result even on a dialog never shown. The summary reports both filters
        // unfiltered, so the dialog wrote the one-value filter back as inactive.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(request.Filters.GetSummary()),
                 QString("Adressmerkmal (ungefiltert); Velorand-ID (ungefiltert)"));
    }

    void filterFourOfFive() {
        TFilterEditRequest request;
        FillFilters(request, 5, 2);
        app::TFilterDialog dialog(request);
        QAbstractItemModel* model = dialog.ValueList(0)->model();
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEnabled));  // rows disabled while unticked
        dialog.ActivateBox(0)->setChecked(true);
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEnabled);
        // Column 1 shows the third attribute value, 3, in two digits.
        QCOMPARE(model->data(model->index(2, 1)).toString(), QString("03"));
        // Unticking row 2 (value 3) leaves 4 of the 5 values selected, which is what the summary
        // reports.
        model->setData(model->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(request.Filters.GetSummary()),
                 QString("Adressmerkmal (4 von 5 ausgewählt); Velorand-ID (ungefiltert)"));
    }

    void filterOkRefusedWithoutValue() {
        TFilterEditRequest request;
        FillFilters(request, 3, 4);
        app::TFilterDialog dialog(request);
        dialog.show();
        // Starting on the sort page shows that a refused OK switches to the page of the filter at
        // fault, index 1.
        dialog.Pages()->setCurrentIndex(2);
        dialog.ActivateBox(1)->setChecked(true);
        // Clear unticks all four IDs, leaving the active ID filter with no value selected.
        dialog.ClearButton(1)->click();
        // The answer must be queued before accept(), because the warning box appears during
        // accept() and the answerer needs an answer waiting.
        boxes->Answer("OK");
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Pages()->currentIndex(), 1);
        QCOMPARE(boxes->Texts().last(),
                 QString("Sie haben noch keinen Wert für den Filter \"Velorand-ID\" ausgewählt."));
        QVERIFY(request.Filters.Items(1).Values.SelectedCount() == 4);  // nothing applied
        dialog.reject();
    }

    // How long these take is measured by bench/filter_dialog_bench.sh.
    void filterClearAndSelectAllWithManyValues() {
        TFilterEditRequest request;
        // 100000 IDs make Clear and Select all work on a long list. The processEvents calls let
        // queued updates run before each count is read.
        FillFilters(request, 2, 100000);
        app::TFilterDialog dialog(request);
        dialog.show();
        dialog.Pages()->setCurrentIndex(1);
        dialog.ActivateBox(1)->setChecked(true);
        QApplication::processEvents();
        dialog.ClearButton(1)->click();
        QApplication::processEvents();
        QCOMPARE(dialog.Edit().TickedCount(1), 0);
        dialog.SelectAllButton(1)->click();
        QApplication::processEvents();
        QCOMPARE(dialog.Edit().TickedCount(1), 100000);
    }

    void sortOrderThroughConverter() {
        // At least two sort fields are needed so that the first one can move down one place.
        QVERIFY(Converter().Manager->SortFields.Count() >= 2);
        const TfcSortField first = Converter().Manager->SortFields[0];
        OnDialog<app::TFilterDialog>([](app::TFilterDialog& dialog) {
            // The sort page is always the last tab, whatever the number of filters.
            dialog.Pages()->setCurrentIndex(dialog.Pages()->count() - 1);
            // The top row cannot move up. Down then moves the first sort field to index 1.
            QVERIFY(!dialog.UpButton()->isEnabled());
            dialog.DownButton()->click();
            dialog.accept();
        });
        // On OK, EditFilter returns true, stores the new order and marks the converter modified.
        QVERIFY(Converter().EditFilter());
        QCOMPARE(Converter().Manager->SortFields[1], first);
        QVERIFY(Converter().Modified);
        OnDialog<app::TFilterDialog>([](app::TFilterDialog& dialog) {
            dialog.Pages()->setCurrentIndex(dialog.Pages()->count() - 1);
            dialog.DownButton()->click();
            // The second round also moves a field but cancels. EditFilter returns false, and the
            // order stays as the first round left it.
            dialog.reject();
        });
        QVERIFY(!Converter().EditFilter());
        QCOMPARE(Converter().Manager->SortFields[1], first);
    }

    // The main window's "Filter:" row: statistics, the dialog, then the filter line.
    void filterLineFromMainWindow() {
        // The example delivery gives the first filter more than one value, so that filter can be
        // activated.
        program->Session().ChooseSources({apptest::ExampleDelivery()});
        app::TMainWindow& window = program->Window();
        int values = 0;
        OnDialog<app::TFilterDialog>([&values](app::TFilterDialog& dialog) {
            // The value count is captured by reference so the expected line can be built after the
            // dialog closes. For example, 7 values with one unticked gives "6 von 7 ausgewählt".
            values = dialog.Edit().RowCount(0);
            QVERIFY(values > 1);
            dialog.ActivateBox(0)->setChecked(true);
            dialog.ValueList(0)->model()->setData(dialog.ValueList(0)->model()->index(0, 0), Qt::Unchecked,
                                                  Qt::CheckStateRole);
            dialog.accept();
        });
        // SetFilter opens the filter dialog and blocks in its modal loop, which is why OnDialog
        // was armed first.
        window.SetFilter();
        QVERIFY(window.FilterLine()->text().startsWith(
            QString("Adressmerkmal (%1 von %2 ausgewählt)").arg(values - 1).arg(values)));
        // The format row works the same way: choosing XML and OK updates both the converter and
        // the format line.
        OnDialog<app::TExportSettingsDialog>([](app::TExportSettingsDialog& dialog) {
            dialog.FormatCombo()->setCurrentIndex(dialog.FormatCombo()->findData(kXmlFormatID));
            dialog.accept();
        });
        window.EditExportFormat();
        QCOMPARE(Converter().ExportInfo.ExportFormat, kXmlFormatID);
        QVERIFY(window.FormatLine()->text().contains("XML"));
    }

    // Format, option text, description flag and a width through the converter; a look at a
    // variable-width format keeps the width.
    void exportSettingsRoundTrip() {
        // Starting from fixed width enables the options button and shows the width column (3).
        Converter().ExportInfo.ExportFormat = kFixedWidthFormatID;
        OnDialog<app::TExportSettingsDialog>([](app::TExportSettingsDialog& dialog) {
            QCOMPARE(dialog.FormatCombo()->currentData().toInt(), kFixedWidthFormatID);
            QVERIFY(dialog.OptionsButton()->isEnabled());
            dialog.Pages()->setCurrentIndex(app::TExportSettingsDialog::FieldsPage);
            QVERIFY(dialog.FieldList()->topLevelItemCount() > 0);
            dialog.FieldList()->setCurrentItem(dialog.FieldList()->topLevelItem(0));
            // The width 17 is set while fixed width is chosen. Switching to CSV hides the width
            // column, and switching back shows 17 still in place.
            dialog.WidthEdit()->setValue(17);
            dialog.FormatCombo()->setCurrentIndex(dialog.FormatCombo()->findData(kCsvFormatID));
            QVERIFY(!dialog.OptionsButton()->isEnabled());
            QVERIFY(dialog.FieldList()->isColumnHidden(3));
            dialog.FormatCombo()->setCurrentIndex(dialog.FormatCombo()->findData(kFixedWidthFormatID));
            QCOMPARE(dialog.FieldList()->topLevelItem(0)->text(3), QString("17"));
            dialog.DescriptionBox()->setChecked(true);
            // This inner OnDialog is armed before the options button is clicked, because the ASCII
            // options dialog runs modally inside this step.
            OnDialog<app::TAsciiOptionsDialog>([](app::TAsciiOptionsDialog& options) {
                options.InfFileBox()->setChecked(false);  // on by default
                options.accept();
            });
            dialog.OptionsButton()->click();  // "Einstellungen..." opens the format's own dialog
            const TDataFieldDef* second = dialog.Model().Fields().Items(1);
            // DropRow(1, 0) moves the second field to the top. DropRow(0, 1) then moves it back,
            // so the order stored on OK is unchanged.
            dialog.DropRow(1, 0);  // what dropping a row on another does
            QCOMPARE(dialog.Model().Fields().Items(0), second);
            dialog.DropRow(0, 1);
            dialog.accept();
        });
        QVERIFY(Converter().EditExportFormat());
        // A fresh fixed-width filter reads the stored option text back. This shows that the
        // unticked InfFileBox reached FormatOptions.
        TASCIIFixExportFilter options("dummy");
        options.SetOptions(Converter().ExportInfo.FormatOptions);
        QVERIFY(!options.WriteInfFile());
        QVERIFY(!Converter().ExportInfo.FormatOptions.empty());
        QCOMPARE(Converter().ExportInfo.ExportFormat, kFixedWidthFormatID);
        QVERIFY(Converter().ExportInfo.WriteDescription);
        // The first field keeps its width of 17 after the look at CSV.
        QCOMPARE(ExportDefs().Items(0)->Size, 17);

        const int count = ExportDefs().Count();
        // The second round switches to XML and deletes a field, then cancels. Both the format and
        // the field count stay as before.
        OnDialog<app::TExportSettingsDialog>([](app::TExportSettingsDialog& dialog) {
            dialog.FormatCombo()->setCurrentIndex(dialog.FormatCombo()->findData(kXmlFormatID));
            dialog.Pages()->setCurrentIndex(app::TExportSettingsDialog::FieldsPage);
            dialog.Model().Fields().Delete(0);
            dialog.reject();
        });
        QVERIFY(!Converter().EditExportFormat());
        QCOMPARE(Converter().ExportInfo.ExportFormat, kFixedWidthFormatID);
        QCOMPARE(ExportDefs().Count(), count);
    }

    // A look at dBase shows its names without storing them; OK with dBase stores them and names
    // the changes in one box.
    void exportSettingsBrowsingKeepsNamesOkNamesChanges() {
        Converter().ExportInfo.ExportFormat = kFixedWidthFormatID;
        // Before any look at dBase, the first default field is named "UebgID".
        QCOMPARE(QString::fromStdString(ExportDefs().Items(0)->DisplayName()), QString("UebgID"));
        auto choose = [](app::TExportSettingsDialog& dialog, int format) {
            dialog.FormatCombo()->setCurrentIndex(dialog.FormatCombo()->findData(format));
        };
        OnDialog<app::TExportSettingsDialog>([choose](app::TExportSettingsDialog& dialog) {
            dialog.Pages()->setCurrentIndex(app::TExportSettingsDialog::FieldsPage);
            dialog.FieldList()->setCurrentItem(dialog.FieldList()->topLevelItem(0));
            choose(dialog, kDBaseFormatID);
            // With dBase chosen, the list and the name edit show the name in capitals without
            // changing the stored field.
            QCOMPARE(dialog.FieldList()->topLevelItem(0)->text(2), QString("UEBGID"));
            QCOMPARE(dialog.NameEdit()->text(), QString("UEBGID"));
            dialog.CommitNameEdit();  // the edit left unchanged: no rename
            choose(dialog, kXmlFormatID);
            // Back on XML the original name returns, so the capitals were only shown.
            QCOMPARE(dialog.FieldList()->topLevelItem(0)->text(2), QString("UebgID"));
            dialog.accept();
        });
        QVERIFY(Converter().EditExportFormat());
        QCOMPARE(QString::fromStdString(ExportDefs().Items(0)->DisplayName()), QString("UebgID"));
        // OK given with XML keeps the name and the size of 20, and shows no box.
        QCOMPARE(ExportDefs().Items(0)->Size, 20);
        QVERIFY(boxes->Texts().isEmpty());

        // This time OK is given with dBase chosen. That stores the capitalized names and shows one
        // box listing the changes, answered here with OK.
        OnDialog<app::TExportSettingsDialog>([this, choose](app::TExportSettingsDialog& dialog) {
            choose(dialog, kDBaseFormatID);
            boxes->Answer("OK");
            dialog.accept();
        });
        QVERIFY(Converter().EditExportFormat());
        QCOMPARE(boxes->Texts().size(), 1);
        const QString box = boxes->Texts()[0];
        QVERIFY(
            box.startsWith("Für das Dateiformat \"dBASE III,IV-Datei\" werden folgende Felder angepasst:\n"
                           "UebgID: Bezeichner \"UEBGID\"\n"));
        QCOMPARE(box.count('\n'), 21);  // the default fields: 20 named, then how many more
        QVERIFY(box.endsWith(" weitere Felder)"));
        QCOMPARE(QString::fromStdString(ExportDefs().Items(0)->DisplayName()), QString("UEBGID"));
    }

    // An empty field list is refused; a column whose field is gone is named before OK.
    void exportSettingsEmptyListAndDroppedColumns() {
        ExportDefs().Clear();
        // The only field left in the list is one with ids 77 and 77, named "Verschwunden". OK
        // names it in the first box.
        auto gone = std::make_unique<TDataFieldDef>(77, 77, "Verschwunden");
        ExportDefs().Add(std::move(gone));
        OnDialog<app::TExportSettingsDialog>([this](app::TExportSettingsDialog& dialog) {
            // Two answers are queued because a single accept() shows two boxes in turn: first the
            // gone column, then the empty list.
            boxes->Answer("OK");
            boxes->Answer("OK");
            dialog.accept();
            // OK is refused: the dialog stays open on the fields page, and "Abbrechen" then ends
            // it.
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.Pages()->currentIndex(), int(app::TExportSettingsDialog::FieldsPage));
            dialog.reject();
        });
        QVERIFY(!Converter().EditExportFormat());
        QCOMPARE(boxes->Texts().size(), 2);
        QVERIFY(boxes->Texts()[0].contains("Verschwunden"));
        QVERIFY(boxes->Texts()[1].startsWith("Die Liste der zu exportierenden Felder ist leer."));
        QCOMPARE(ExportDefs().Count(), 1);  // cancelled: restored
    }

    // Delete and Insert in the list; a name still in the edit when OK comes is validated and kept.
    void fieldListKeysAndPendingName() {
        Converter().ExportInfo.ExportFormat = kXmlFormatID;
        std::string suggestion;
        OnDialog<app::TExportSettingsDialog>([this, &suggestion](app::TExportSettingsDialog& dialog) {
            dialog.Pages()->setCurrentIndex(app::TExportSettingsDialog::FieldsPage);
            QTreeWidget* list = dialog.FieldList();
            const int count = list->topLevelItemCount();
            list->setFocus();
            list->setCurrentItem(list->topLevelItem(count - 1));
            // Delete asks for confirmation. "Ja" removes the last row and selects the row that is
            // now last.
            boxes->Answer("Ja");
            QTest::keyClick(list, Qt::Key_Delete);
            QVERIFY(boxes->Texts().last().startsWith("Möchten Sie das Feld \""));
            QCOMPARE(list->topLevelItemCount(), count - 1);
            QVERIFY(list->topLevelItem(count - 2)->isSelected());  // the new last row

            OnDialog<app::TFieldSelectionDialog>([](app::TFieldSelectionDialog& selection) {
                // Unless ItemOf(nullptr) already yields an item, the loop takes the first tree
                // item that has a check state and ticks it.
                QTreeWidgetItem* item = selection.ItemOf(nullptr);
                for (QTreeWidgetItemIterator it(selection.Tree()); *it && !item; ++it)
                    if ((*it)->data(0, Qt::CheckStateRole).isValid()) item = *it;
                item->setCheckState(0, Qt::Checked);
                selection.accept();
            });
            QTest::keyClick(list, Qt::Key_Insert);
            // The inserted field becomes the last row and is selected, restoring the original
            // count.
            QCOMPARE(list->topLevelItemCount(), count);
            QVERIFY(list->topLevelItem(count - 1)->isSelected());

            list->setCurrentItem(list->topLevelItem(0));
            dialog.NameEdit()->setFocus();
            dialog.NameEdit()->setText("1abc");
            std::string message;
            // The filter's own ValidateFieldName gives the suggestion the dialog is expected to
            // offer for "1abc". Answering "Ja" then stores that suggestion.
            TXMLExportFilter::ValidateFieldName("1abc", message, suggestion);
            boxes->Answer("Ja");
            dialog.accept();  // Return in the name edit
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        });
        QVERIFY(Converter().EditExportFormat());
        QVERIFY(!suggestion.empty());
        // OK committed the name still pending in the edit, so the first field now carries the
        // suggestion.
        QCOMPARE(ExportDefs().Items(0)->DisplayName(), suggestion);
        QVERIFY(boxes->Texts().last().contains("Möchten Sie den Namen in den gültigen Bezeichner"));
    }

    // Options edited in the field selection stay out of the catalogue, also after "Abbrechen".
    void fieldSelectionOptionsStayOutOfCatalogue() {
        TDataFieldDefsEx& catalogue = *Converter().Manager->DataFields->Defs;
        TDataFieldDef* date = catalogue.Find(-1, -1, "FrkDat");
        // FrkDat must have an options editor, so the edit-options button is visible for it.
        QVERIFY(date && date->HasOptionsEditor());
        const std::string before = date->Options;
        // `chosen` starts empty and receives the selected copies when the dialog is accepted with
        // OK.
        TDataFieldDefsEx chosen;
        app::TFieldSelectionDialog selection(catalogue, chosen);
        selection.Tree()->setCurrentItem(selection.ItemOf(date));
        QVERIFY(selection.EditOptionsButton()->isVisibleTo(&selection));
        OnDialog<app::TFieldOptionsDialog>([](app::TFieldOptionsDialog& dialog) {
            dialog.ModeGroup()->button(2)->click();
            dialog.accept();
        });
        // Editing the focused field's options here leaves the catalogue entry's Options as it was.
        selection.EditFocusedOptions();
        QCOMPARE(date->Options, before);
        selection.accept();  // nothing ticked: the focused field counts
        QCOMPARE(selection.result(), int(QDialog::Accepted));
        QCOMPARE(chosen.Count(), 1);
        // The chosen copy carries the edited options, while the catalogue keeps the old ones.
        QVERIFY(chosen.Items(0)->Options != before);
        QCOMPARE(date->Options, before);
    }

    void asciiOptionsReadBackAndBarRefused() {
        TASCIIExportFilter filter("dummy");
        {
            app::TAsciiOptionsDialog dialog(filter, false);
            dialog.WriteHeaderBox()->setChecked(false);
            dialog.SeparatorGroup()->button(int(TLineChoice::Other))->click();
            QVERIFY(dialog.SeparatorEdit()->isEnabled());
            dialog.SeparatorEdit()->setText("|");
            dialog.show();
            boxes->Answer("OK");
            dialog.accept();
            // The bar is refused as a separator: the dialog stays open, and WriteHeader still
            // being on shows nothing was applied.
            QVERIFY(dialog.isVisible());
            QVERIFY(filter.WriteHeader());
            dialog.SeparatorEdit()->setText(",");
            // A comma is accepted. Both the unticked header box and the separator are then written
            // to the filter.
            dialog.accept();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QVERIFY(!filter.WriteHeader());
        QCOMPARE(filter.Delimiter(), std::string(","));

        TASCIIFixExportFilter fixed("dummy");
        app::TAsciiOptionsDialog dialog(fixed, true);
        // The box is set to the opposite of the filter's default, so the check below shows the new
        // value was carried over.
        dialog.InfFileBox()->setChecked(!fixed.WriteInfFile());
        dialog.RaggedBox()->setChecked(true);
        dialog.FixedLineEndGroup()->button(int(TFixedLineEnd::None))->click();
        // Line end None disables the ragged box. The ticked but disabled box is not applied, so
        // RaggedLastField stays false.
        QVERIFY(!dialog.RaggedBox()->isEnabled());
        const bool inf = dialog.InfFileBox()->isChecked();
        dialog.accept();
        QCOMPARE(fixed.WriteInfFile(), inf);
        QVERIFY(!fixed.RaggedLastField());
        // Line end None is stored as an empty line end text.
        QCOMPARE(fixed.LineEnd(), std::string());
    }

    // Both pages offer "UTF-8" as a third character set, shown for a stored 2 and read back as 2.
    void asciiOptionsUtf8OnBothPages() {
        TASCIIExportFilter delimited("dummy");
        TASCIIFixExportFilter fixed("dummy");
        // The same check runs on the delimited and the fixed-width filter. The cast gives the
        // initializer list a single element type.
        for (TASCIIExportFilter* filter : {&delimited, static_cast<TASCIIExportFilter*>(&fixed)}) {
            const bool fixedWidth = filter == &fixed;
            {
                app::TAsciiOptionsDialog dialog(*filter, fixedWidth);
                QAbstractButton* utf8 = dialog.CharsetGroup()->button(kCharsetUtf8);
                QVERIFY(utf8);
                QCOMPARE(utf8->text().remove('&'), QString("UTF-8"));
                QCOMPARE(dialog.CharsetGroup()->buttons().size(), 3);
                utf8->click();
                dialog.accept();
            }
            QCOMPARE(filter->Charset(), kCharsetUtf8);
            // A second dialog on the same filter reads the stored value back and ticks UTF-8.
            app::TAsciiOptionsDialog again(*filter, fixedWidth);
            QVERIFY(again.CharsetGroup()->button(kCharsetUtf8)->isChecked());
        }
    }

    void xmlOptionsNames() {
        TXMLExportFilter filter("dummy");
        app::TXmlOptionsDialog dialog(filter);
        QCOMPARE(dialog.IndentationEdit()->maximum(), TXMLExportFilter::kMaxIndentation);
        dialog.show();
        dialog.RootEdit()->setText("a b");
        boxes->Answer("OK");  // no way out for a name that is not XML at all
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QVERIFY(boxes->Texts().last().contains("\"a b\" für das Wurzelelement"));
        dialog.RootEdit()->setText("Größe");
        dialog.RecordEdit()->setText("café");
        boxes->Answer("Nein");  // an XML name the program's rule does not know: the user decides
        dialog.IndentationEdit()->setValue(5);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // After "Nein", the non-ASCII names are stored exactly as typed, together with indentation
        // 5.
        QCOMPARE(filter.RootElement, std::string("Größe"));
        QCOMPARE(filter.RecordElement, std::string("café"));
        QCOMPARE(filter.Indentation, 5);
    }

    void fieldOptionsDateAndConstant() {
        OnDialog<app::TFieldOptionsDialog>([](app::TFieldOptionsDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QString("Format des Datums"));
            QCOMPARE(dialog.ModeGroup()->checkedId(), 1);
            QVERIFY(!dialog.PatternCombo()->isEnabled());
            QCOMPARE(dialog.PatternCombo()->itemText(0), QString("dd.mm.yyyy"));
            dialog.accept();
        });
        std::string options;
        // An empty options text opens with the defaults. OK with nothing changed stores the empty
        // text again.
        QVERIFY(EditDateOptions(TWindowRef(), options, 0));
        QCOMPARE(options, std::string());  // defaults are stored as an empty text

        OnDialog<app::TFieldOptionsDialog>([](app::TFieldOptionsDialog& dialog) {
            // Mode 3 enables a free pattern, and "yy" gives a two-character preview.
            dialog.ModeGroup()->button(3)->click();
            QVERIFY(dialog.PatternCombo()->isEnabled());
            dialog.PatternCombo()->setEditText("yy");
            QCOMPARE(dialog.PreviewEdit()->text().size(), 2);
            dialog.accept();
        });
        // The options now hold "yy", which the next dialog lists first.
        QVERIFY(EditDateOptions(TWindowRef(), options, 0));
        OnDialog<app::TFieldOptionsDialog>([](app::TFieldOptionsDialog& dialog) {
            QCOMPARE(dialog.PatternCombo()->itemText(0), QString("yy"));  // the user's pattern on top
            dialog.reject();
        });
        const std::string before = options;
        // "Abbrechen" makes EditDateOptions return false and leaves the options text as it was.
        QVERIFY(!EditDateOptions(TWindowRef(), options, 0));
        QCOMPARE(options, before);

        OnDialog<app::TFieldOptionsDialog>([this](app::TFieldOptionsDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QString("Format der Konstanten"));
            dialog.TextEdit()->setText(QString(1001, 'x'));
            // A 1001-character text leaves the length field at 1000.
            QCOMPARE(dialog.LengthEdit()->text(), QString("1000"));
            // "a|b" is refused with a box about a reserved character and the dialog stays open.
            // "Füller" is then accepted.
            dialog.TextEdit()->setText("a|b");
            boxes->Answer("OK");
            dialog.accept();
            QVERIFY(dialog.isVisible());
            dialog.TextEdit()->setText("Füller");
            dialog.accept();
        });
        std::string constant;
        QVERIFY(EditConstantOptions(TWindowRef(), constant, 0));
        QVERIFY(boxes->Texts().last().contains("reserviert"));
        // TKonstanteUtils reads the stored option text back, to check the constant's text.
        TKonstanteUtils read;
        read.SetOptions(constant);
        QCOMPARE(read.Text, std::string("Füller"));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, calling init() and
// cleanup() around each one.
QTEST_MAIN(ConversionDialogsTest)
#include "conversion_dialogs_qtest.moc"
