// A scene recall to the mixer view repainted: the editor's whole main window
// (MainWindow in the mixer view: tool area, strips, DAW and master strips,
// scroll bar) on the real driver component against a real kx460-vdev, and two scenes stored in the
// scene memory that differ in as many mixer parameters as the device lets a client change. Each
// recall (SceneMemory::recallScene, as the scene buttons call it) is timed from the call until the
// last repaint it caused has ended: the notifications of the changed values reach their controls
// and the view is painted again. The end is found by quiet: nothing painted and no value delivered
// for 100 ms (not counted). The floor, in the same run: one snapshot round trip through the same
// driver (GetSnapshot: the whole mixer state from the device and back). Display: DISPLAY when set,
// else offscreen. Each recall is then undone and redone through the undo history, timed the same
// way. Prints figures; never fails.
//   kx460-bench-recall [recalls]      (default 40)

// The device model uses `signals` as a name: include it before Qt.
#include "DeviceLinkWait.h"
#include "ParamMemory.h"
#include "ParamTable.h"

#include "BenchSandbox.h"
#include "ProcessStats.h"
#include "Samples.h"

#include "app/AreaManager.h"
#include "app/MainWindow.h"
#include "device/CustomEventTypes.h"
#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "device/TaskBuffer.h"
#include "history/EditHistory.h"
#include "scenes/SceneMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

constexpr int kQuietMs = 100;
constexpr int kSlotA = 1;
constexpr int kSlotB = 2;

// Counts what the recall makes the user-interface thread do.
class ActivityWatch : public QObject
{
public:
    int paints = 0;
    int passes = 0; // repaints of the window, each painting its widgets
    int notifications = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        else if (event->type() == QEvent::UpdateRequest)
            ++passes;
        else if (event->type() == CustomEventTypes::kParamChange)
            ++notifications;
        return false;
    }
};

// Changes every mixer parameter a client may write to another value in its
// range; answers how many took.
int changeEverything(kxdriver::IMemoryApi *memory)
{
    int changed = 0;
    for (const kxvdev::ParamAddress &address : kxvdev::ParamMemory::snapshotAddresses()) {
        const kxvdev::ParamInfo *info = kxvdev::ParamTable::info(address.id);
        if (!info || info->readOnly || info->max <= info->min)
            continue;
        int32_t before = 0;
        if (memory->GetParam(address.id, address.channel, &before, 0) < 0)
            continue;
        int32_t value = info->min + (info->max - info->min) / 2;
        if (value == before)
            value = before == info->min ? info->max : info->min;
        if (memory->SetParam(address.id, address.channel, value, 0, 0, 1) < 0)
            continue;
        int32_t after = 0;
        if (memory->GetParam(address.id, address.channel, &after, 0) >= 0 && after != before)
            ++changed;
    }
    return changed;
}

} // namespace

int main(int argc, char **argv)
{
    const bool offscreen = qEnvironmentVariableIsEmpty("DISPLAY");
    if (offscreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int recalls = BenchSandbox::countArgument(40);

    BenchSandbox sandbox;
    if (!sandbox.open({"kx460-vdev", "kx460-vdevctl", "libkx460mixer.so"}, offscreen))
        return 0;
    sandbox.applyToThisProcess(); // the driver finds the daemon's socket

    // As the program builds it, without the arbitration (not needed with one
    // client) and without the remote-control servers.
    MainWindow window(SetupData::installedDriverFactory());
    SetupData &setup = *window.areaManager()->setupData();
    kxdriver::IMemoryApi *memory = setup.memoryApi();
    if (!waitForDeviceLink(memory, 10000) || !setup.sceneMemory()) {
        std::printf("the driver component does not reach kx460-vdev; no figures\n");
        return 0;
    }
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())
           && waited.elapsed() < 10000)
        app.processEvents(QEventLoop::AllEvents, 20);
    const auto settle = [&app] {
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 300)
            app.processEvents(QEventLoop::AllEvents, 20);
    };
    settle();

    SceneMemory *scenes = setup.sceneMemory();
    scenes->storeScene(kSlotA, QStringLiteral("A"));
    const int differing = changeEverything(memory);
    settle();
    scenes->storeScene(kSlotB, QStringLiteral("B"));
    settle();

    ActivityWatch watch;
    app.installEventFilter(&watch);
    Samples recall;
    Samples paints;
    Samples passes;
    Samples notifications;
    Samples floor;
    Samples undo;
    Samples redo;
    EditHistory *history = setup.history();
    // Microseconds from `act` until the last repaint or delivered value it caused.
    const auto timeToQuiet = [&](const std::function<void()> &act) {
        watch.paints = 0;
        watch.passes = 0;
        watch.notifications = 0;
        QElapsedTimer timer;
        timer.start();
        act();
        qint64 lastActivityNs = timer.nsecsElapsed();
        int seen = 0;
        while (timer.nsecsElapsed() - lastActivityNs < qint64(kQuietMs) * 1000000) {
            app.processEvents();
            const int now = watch.paints + watch.notifications;
            if (now != seen) {
                seen = now;
                lastActivityNs = timer.nsecsElapsed();
            }
        }
        return double(lastActivityNs) / 1000.0;
    };
    for (int run = 0; run < recalls; ++run) {
        // The floor first, in the same quiet state.
        {
            QElapsedTimer timer;
            timer.start();
            TaskBuffer<uint8_t> block;
            uint32_t size = 0;
            if (memory->GetSnapshot(block.out(), &size, 0) == 0)
                floor.add(double(timer.nsecsElapsed()) / 1000.0);
        }
        recall.add(timeToQuiet([&] { scenes->recallScene(run % 2 ? kSlotB : kSlotA); }));
        paints.add(watch.paints);
        passes.add(watch.passes);
        notifications.add(watch.notifications);
        // The recall undone and done again, each to the view repainted.
        undo.add(timeToQuiet([&] { history->undo(); }));
        redo.add(timeToQuiet([&] { history->redo(); }));
    }
    app.removeEventFilter(&watch);

    std::printf("scene recall to the mixer view repainted: the main window on the driver component "
                "against kx460-vdev, platform \"%s\", %d recalls between two scenes that differ in "
                "%d parameters (load average %.1f)\n",
                qPrintable(QGuiApplication::platformName()), recalls, differing,
                ProcessStats::loadAverage());
    std::printf("  floor, one snapshot round trip: median %8.1f us   p90 %8.1f us\n",
                floor.median(), floor.percentile(0.9));
    std::printf("  recall:                         median %8.1f us   p90 %8.1f us   ratio %.1fx\n",
                recall.median(), recall.percentile(0.9),
                Samples::ratio(recall.median(), floor.median()));
    std::printf("  per recall: %.0f value notifications delivered, %.0f paint events in %.0f "
                "repaints of the window (medians)\n",
                notifications.median(), paints.median(), passes.median());
    std::printf("  undo of the recall:             median %8.1f us   p90 %8.1f us   %.2fx the "
                "recall (goal: within 2x)\n",
                undo.median(), undo.percentile(0.9),
                Samples::ratio(undo.median(), recall.median()));
    std::printf("  redo of the recall:             median %8.1f us   p90 %8.1f us   %.2fx the "
                "recall\n",
                redo.median(), redo.percentile(0.9),
                Samples::ratio(redo.median(), recall.median()));
    return 0;
}
