#pragma once

// A main window over the recording in-process device, without the arbitration
// running (init() is not called): tests post the lock events themselves.

#include "InProcessDevice.h"

#include "BoxRecorder.h"
#include "RecordingDevice.h"
#include "app/AreaManager.h"
#include "app/MainWindow.h"

#include <QStringList>

#include <memory>

struct ShellFixture {
    explicit ShellFixture(bool plugged = true)
    {
        if (!plugged)
            device.device()->unplug();
        window = std::make_unique<MainWindow>(device.factory());
    }
    ~ShellFixture() { window.reset(); }

    AreaManager *areas() const { return window->areaManager(); }
    SetupData *setup() const { return window->areaManager()->setupData(); }
    QWidget *area(const char *name) const
    {
        return window->findChild<QWidget *>(QLatin1String(name));
    }

    // Both outlive the window.
    InProcessDevice local;
    RecordingDevice device{local.device(), RecordingDevice::Front::WholeDevice};
    std::unique_ptr<MainWindow> window;
};
