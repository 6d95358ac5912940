#pragma once
// Helpers of the window program's Qt tests: a private settings and temporary folder, and an
// answerer that clicks the buttons of the message boxes the windows show.
#include <deque>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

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

}  // namespace vk::apptest
