#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vk::app {

bool InstallGermanQtTexts() {
    const QString name = QStringLiteral("GermanQtTexts");
    if (qApp->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) return true;
    // Dates, sizes and numbers in Qt's own windows (the file dialog's columns) as a German reader
    // writes them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(name);
    if (!translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace vk::app
