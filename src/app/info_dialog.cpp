/*
 * Builds the modal "Info" dialog in its constructor. The top row has the program icon beside
 * plain-text lines for product name, version, publisher and producer. Below come the liability
 * note and the read-only terms of use, and at the bottom two clickable web addresses beside the
 * default OK button, which accepts the dialog. The helpers in the anonymous namespace only create
 * and return widgets and keep no state of their own.
 */
#include "app/info_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_images.h"
#include "app/app_texts.h"
#include "app/click_label.h"
#include "common/error_texts.h"
#include "common/message_box.h"
#include "common/shell.h"
#include "common/version_info.h"
#include "converter/session.h"

namespace vk::app {

namespace {

// Plain text format keeps markup characters in product or company names from being read as rich
// text. Bold is used for the title and also scales the font by 1.3, so 9 pt becomes 11.7 pt.
QLabel* Plain(const QString& text, bool bold = false) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        label->setFont(font);
    }
    return label;
}

TClickLabel* Address(const char* url) {
    auto* label = new TClickLabel;
    label->setText(QString::fromUtf8(url));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x1A, 0x4F, 0xB0));
    label->setPalette(palette);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    // The address is copied into a std::string that the click handler owns. If it cannot be
    // opened, an error box is shown and the exception does not leave the handler.
    const std::string target = url;
    label->OnClick = [target] {
        try {
            OpenURL(target);
        } catch (const std::exception& e) {
            ShowMessageBox(UserErrorText(e), DialogType::Error);
        }
    };
    return label;
}

std::string VersionText(const std::string& programFile) {
    // A version that cannot be read gives an empty line, so the dialog still opens.
    try {
        return ProgramVersionText(programFile);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

TInfoDialog::TInfoDialog(const TProductInfo& product, const std::string& programFile, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(app_texts::kInfoCaption));
    // Removes the title-bar context help button; the dialog has no "What's this" mode.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* icon = new QLabel;
    icon->setPixmap(ProgramIcon().pixmap(48, 48));
    auto* head = new QVBoxLayout;
    head->addWidget(Plain(QString::fromStdString(product.ProductName), true));
    head->addWidget(Plain(QString::fromStdString(VersionText(programFile))));
    head->addWidget(Plain(QString::fromUtf8(app_texts::kPublisher) + QString::fromStdString(product.CompanyName)));
    head->addWidget(Plain(QString::fromUtf8(app_texts::kProducer) + QString::fromUtf8(app_texts::kProducerName)));
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(head, 1);

    auto* terms = new QPlainTextEdit(QString::fromUtf8(app_texts::kTermsOfUse));
    terms->setReadOnly(true);
    terms->setMinimumHeight(180);

    auto* ok = new QPushButton(QString::fromUtf8(app_texts::kOk));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    auto* addresses = new QVBoxLayout;
    addresses->addWidget(Address(app_texts::kInfoUrlService));
    addresses->addWidget(Address(app_texts::kInfoUrlProducer));
    bottom->addLayout(addresses);
    bottom->addStretch(1);
    bottom->addWidget(ok, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Plain(QString::fromUtf8(app_texts::kLiability)));
    // The terms take all the extra height (stretch 1, at least 180 pixels); 520 by 480 is only the
    // starting size.
    layout->addWidget(terms, 1);
    layout->addLayout(bottom);
    resize(520, 480);
}

}  // namespace vk::app
