/*
 * Builds the OK/Abbrechen row. OK is connected through the virtual QDialog::accept, so a dialog
 * that overrides accept runs its own checks before closing.
 */
#include "app/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "app/app_texts.h"

namespace vk::app {

QHBoxLayout* NewOkCancelRow(QDialog& dialog) {
    auto* ok = new QPushButton(QString::fromUtf8(app_texts::kOk));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* cancel = new QPushButton(QString::fromUtf8(app_texts::kCancel));
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

}  // namespace vk::app
