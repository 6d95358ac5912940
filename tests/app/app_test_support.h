#pragma once
// Helpers of the window program's Qt tests: a private settings and temporary folder, an
// answerer that clicks the buttons of the message boxes the windows show, and the fixture that
// starts the program with both.
#include <deque>
#include <memory>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <string>
#include <vector>

#include "app/program.h"

namespace vk::apptest {

// VELORAND_CONFIG_DIR and XDG_RUNTIME_DIR in a fresh folder for the object's lifetime.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString Path(const QString& name) const { return dir_.filePath(name); }
    std::string PathS(const QString& name) const { return Path(name).toStdString(); }

private:
    QTemporaryDir dir_;
};

// Watches for message boxes and answers them in order with the button of the given caption
// (an empty caption closes the box without a button). Every shown text is recorded.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer();
    void Answer(const QString& caption, bool check = false) { answers_.push_back({caption, check}); }
    const QStringList& Texts() const { return texts_; }
    int PendingAnswers() const { return static_cast<int>(answers_.size()); }

private:
    void Poll();
    struct Queued {
        QString caption;
        bool check;
    };
    std::deque<Queued> answers_;
    QStringList texts_;
    QTimer timer_;
};

// The example delivery of the project.
std::string ExampleDelivery();

// The set-up the window tests share: a fresh TestEnvironment, a BoxAnswerer and the program (its
// main window not shown). A test class derives from it, calls SetUpProgram from its init() slot and
// TearDownProgram from its cleanup() slot.
class ProgramFixture {
protected:
    // Without `start` the test starts the program itself (StartProgram), with its own arguments.
    void SetUpProgram(bool start = true);
    void StartProgram(const std::vector<std::string>& parameters = {});
    // The program first, then the answerer, then the folder the program's settings live in.
    void TearDownProgram();

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<BoxAnswerer> boxes;
    std::unique_ptr<app::TProgram> program;
};

}  // namespace vk::apptest
