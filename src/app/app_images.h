#pragma once
// The program's pictures, painted in code (no image files from elsewhere): the black header's
// caption and logo, the company image, the glyphs of the tool buttons, the program icon and the
// file-copy animation of the progress and wait windows.
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace vk::app {

enum class Glyph { OpenSource, Statistics, Format, Destination, Filter, Info, Help, Options, Load, Save };

QPixmap HeaderCaptionImage();
QPixmap HeaderLogoImage();
QPixmap CompanyImage();
QIcon GlyphIcon(Glyph glyph);
QIcon ProgramIcon();

// Sheets flying from one folder to another, as long as the widget is shown.
class TCopyAnimation : public QWidget {
public:
    explicit TCopyAnimation(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {272, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int frame_ = 0;
};

}  // namespace vk::app
