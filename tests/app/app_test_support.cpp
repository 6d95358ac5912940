/*
 * Sets up the test helpers declared in the header. The environment points the program's settings
 * folder and runtime folder into a temporary directory. The answerer polls every 5 ms for visible
 * message boxes and answers each one once, taking answers from its queue in order. The fixture
 * creates the environment, the answerer and the program in that order, and tears them down in
 * reverse.
 */
#include "app_test_support.h"

#include <cstdlib>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/message_box_dialog.h"

namespace vk::apptest {

TestEnvironment::TestEnvironment() {
    // Passing 1 as the overwrite flag replaces any value inherited from the calling shell, so the
    // program only sees the temporary folder.
    setenv("VELORAND_CONFIG_DIR", Path("config").toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.path().toLocal8Bit().constData(), 1);
}

TestEnvironment::~TestEnvironment() = default;

BoxAnswerer::BoxAnswerer() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
}

void BoxAnswerer::Poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<app::TMessageBoxDialog*>(widget);
        // The "answered" property marks a box once it has been handled. A box still visible on the
        // next 5 ms tick is then neither answered nor recorded a second time.
        if (!box || !box->isVisible() || box->property("answered").toBool()) continue;
        box->setProperty("answered", true);
        texts_ << box->TextLabel()->text();
        if (answers_.empty()) {
            box->close();  // unexpected: close it without a button
            continue;
        }
        const Queued answer = answers_.front();
        answers_.pop_front();
        // The check box is ticked before the button is clicked, so the dialog reads the ticked
        // state when it is closed by that button.
        if (answer.check && box->CheckBox()) box->CheckBox()->setChecked(true);
        if (answer.caption.isEmpty()) {
            box->close();
            continue;
        }
        bool clicked = false;
        for (QPushButton* button : box->Buttons()) {
            if (button->text() == answer.caption) {
                button->click();
                clicked = true;
                break;
            }
        }
        // A caption that matches no button is treated like an empty caption: the box is closed
        // rather than left open.
        if (!clicked) box->close();
    }
}

std::string ExampleDelivery() { return std::string(VK_SOURCE_DIR) + "/examples/lieferung/velorand_beispiel.txt"; }

void ProgramFixture::SetUpProgram(bool start) {
    env = std::make_unique<TestEnvironment>();
    boxes = std::make_unique<BoxAnswerer>();
    if (start) StartProgram();
}

void ProgramFixture::StartProgram(const std::vector<std::string>& parameters) {
    program = std::make_unique<app::TProgram>(parameters, env->PathS("bin/velorand-konverter"));
}

void ProgramFixture::TearDownProgram() {
    program.reset();
    boxes.reset();
    env.reset();
}

}  // namespace vk::apptest
