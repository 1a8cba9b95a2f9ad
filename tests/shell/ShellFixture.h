#pragma once

// A main window over the recording in-process device, without the arbitration
// running (init() is not called): tests post the lock events themselves.

#include "RecordingDevice.h"
#include "app/AreaManager.h"
#include "app/MainWindow.h"
#include "app/MyMessageBox.h"

#include <QStringList>

#include <memory>

struct ShellFixture {
    explicit ShellFixture(bool plugged = true)
    {
        if (!plugged)
            device.device()->unplug();
        window = std::make_unique<MainWindow>([this] { return device.create(); });
    }
    ~ShellFixture() { window.reset(); }

    AreaManager *areas() const { return window->areaManager(); }
    SetupData *setup() const { return window->areaManager()->setupData(); }
    QWidget *area(const char *name) const
    {
        return window->findChild<QWidget *>(QLatin1String(name));
    }

    RecordingDevice device; // outlives the window
    std::unique_ptr<MainWindow> window;
};

// Answers every modal box at once and keeps its text.
class BoxRecorder
{
public:
    explicit BoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        MyMessageBox::setAnswerHook([this, answer](MyMessageBox &box) {
            texts << box.text();
            return answer;
        });
    }
    ~BoxRecorder() { MyMessageBox::setAnswerHook({}); }
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    QStringList texts;
};
