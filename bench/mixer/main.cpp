// The user-interface thread's cost of absorbing meter frames in the mixer
// view: the 24 input strip meters, the DAW and master meters (type 1) and the
// hidden meter overview (24 type-2 meters, attached as in the program). A
// driver thread delivers each frame to every meter observer, as the driver
// component's receive thread does; the user-interface thread then handles
// the posted meter events and the repaints they cause, and that time is
// measured per frame. Four frame sources:
//   changing  - every meter's level and peak counts change on every frame;
//   steady    - the words move but no LED count changes (no repaint may happen);
//   device    - the in-process device's own frames from music-like signals.
//   silent    - the same words on every frame (a device whose inputs are silent).
// Each source runs at 60 frames a second, paced by the clock, the event loop
// running between frames as in the program, once the window is on the screen
// (exposed). The floor, measured in the same run and paced the same way: a
// frame that is one event posted from another thread to an object that does
// nothing with it. Figures are printed; the program never fails on them. The
// whole run is made
// twice, at 100 % and at 200 % (QT_SCALE_FACTOR=2, where the meters draw the
// sharp twins of their LED rows), each in a process of its own; "--scale N"
// runs one of them.

// The device model uses `signals` as a name: include it before Qt.
#include "local/LocalMixerApi.h"

#include "device/CustomEventTypes.h"
#include "device/DriverRef.h"
#include "device/IDeviceApi.h"
#include "device/SetupData.h"
#include "mixer/ChStrip.h"
#include "mixer/MeterArea.h"
#include "mixer/MeterController.h"
#include "mixer/MixerArea.h"

#include "controls/SkinPixmaps.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kFrames = 600;

// A device interface whose only job is to hand frames to meter observers from
// its own thread, one frame per request.
class FrameSource final : public kxdriver::IDeviceApi
{
public:
    FrameSource() : m_thread([this] { run(); }) {}
    ~FrameSource()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // Delivers one frame on the source's thread and returns when every
    // observer has been called.
    void deliver(const std::array<uint32_t, kxdriver::kMeterWords> &frame)
    {
        std::unique_lock lock(m_mutex);
        m_frame = frame;
        m_pending = true;
        m_wake.notify_all();
        m_done.wait(lock, [this] { return !m_pending; });
    }

    int32_t QueryInterface(const kxdriver::Guid &, void **out) override
    {
        if (out)
            *out = nullptr;
        return kxdriver::kErrNoInterface;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32_t AdviseMeter(kxdriver::IMeterObserver *observer) override
    {
        std::lock_guard lock(m_mutex);
        m_observers.push_back(observer);
        return kxdriver::kOk;
    }
    int32_t UnadviseMeter(kxdriver::IMeterObserver *observer) override
    {
        std::lock_guard lock(m_mutex);
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                          m_observers.end());
        return kxdriver::kOk;
    }
    int32_t End() override { return kxdriver::kOk; }
    int32_t Begin() override { return kxdriver::kOk; }
    int32_t SendCommand(int32_t, const uint8_t *, uint32_t) override { return kxdriver::kOk; }
    int32_t AdviseStatus(kxdriver::IStatusObserver *) override { return kxdriver::kOk; }
    int32_t UnadviseStatus(kxdriver::IStatusObserver *) override { return kxdriver::kOk; }
    int32_t GetSampleRate(int32_t *hz) override
    {
        *hz = 48000;
        return kxdriver::kOk;
    }
    int32_t IsDeviceMissing() override { return 0; }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                return;
            for (kxdriver::IMeterObserver *observer : m_observers)
                observer->Notify(m_frame.data(), int32_t(m_frame.size()));
            m_pending = false;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<kxdriver::IMeterObserver *> m_observers;
    std::array<uint32_t, kxdriver::kMeterWords> m_frame{};
    bool m_pending = false;
    bool m_stop = false;
    std::thread m_thread;
};

// The floor's receiver: takes its posted events and does nothing.
class IdleReceiver final : public QObject
{
public:
    bool event(QEvent *event) override
    {
        return event->type() == CustomEventTypes::kMeter || QObject::event(event);
    }
};

// Counts the meter events the user-interface thread delivers.
class MeterEventCount final : public QObject
{
public:
    quint64 count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == CustomEventTypes::kMeter)
            ++count;
        return false;
    }
};

// Runs the event loop until `deadline` (milliseconds of `clock`).
void runEventsUntil(const QElapsedTimer &clock, double deadline)
{
    const double remaining = deadline - double(clock.nsecsElapsed()) / 1e6;
    if (remaining <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(std::ceil(remaining)), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Figures {
    std::vector<double> microseconds;
    double eventMicroseconds = 0; // of which: handling the meter events
    quint64 repaintRequests = 0;
    quint64 paints = 0;
};

double meanOf(const Figures &f)
{
    double sum = 0;
    for (double us : f.microseconds)
        sum += us;
    return f.microseconds.empty() ? 0.0 : sum / double(f.microseconds.size());
}

void print(const char *name, Figures &f, int meters, double floorMean)
{
    std::sort(f.microseconds.begin(), f.microseconds.end());
    const size_t n = f.microseconds.size();
    const double mean = meanOf(f);
    const double p50 = n ? f.microseconds[n / 2] : 0.0;
    const double p99 = n ? f.microseconds[std::min(n - 1, n * 99 / 100)] : 0.0;
    const double seconds = double(n) / kFramesPerSecond;
    std::printf("%-9s %4zu frames, %2d meters: UI time per frame mean %7.1f us (events %6.1f us), "
                "median %7.1f us, p99 %7.1f us (%s 500 us); repaints asked %6.0f/s, meter paints "
                "%6.0f/s; mean %.1fx the floor's\n",
                name, n, meters, mean, n ? f.eventMicroseconds / double(n) : 0.0, p50, p99,
                mean < 500.0 ? "under" : "OVER", double(f.repaintRequests) / seconds,
                double(f.paints) / seconds, floorMean > 0 ? mean / floorMean : 0.0);
}

} // namespace

int runAtScale(int argc, char **argv)
{
    QApplication app(argc, argv);

    auto device = DriverRef<kxvdev::LocalMixerApi>::adopt(kxvdev::LocalMixerApi::create());
    auto setup =
        std::make_unique<SetupData>([device = device.get()]() -> kxdriver::IDriverUnknown * {
            static_cast<kxdriver::IMemoryApi *>(device)->AddRef();
            return static_cast<kxdriver::IMemoryApi *>(device);
        });

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *mixer = new MixerArea(&window, setup.get(), true);
    layout->addWidget(mixer);
    auto *strip = new QWidget(&window); // stands in for the DAW and master strips
    strip->setFixedSize(120, 100);
    layout->addWidget(strip);
    auto *overview = new MeterArea(&window, setup.get());
    layout->addWidget(overview);
    overview->hide(); // the mixer view: the overview exists, hidden, attached

    std::vector<MeterController *> meters;
    for (int slot = 0; slot < MixerArea::kUnitCount * 2; ++slot)
        meters.push_back(mixer->strip(slot)->meter());
    const QString small = QStringLiteral(":/images/kx_460_meter_led_s_on.png");
    const int dawMasterChannels[] = {28, 29, 30, 31};
    for (int i = 0; i < 4; ++i) {
        auto *meter = new MeterController(strip, QPoint(10 + 16 * i, 10), small, QString(), 1);
        meter->attach(quint16(dawMasterChannels[i]), device.get());
        meters.push_back(meter);
    }
    for (int n = 0; n < MeterArea::kMeterCount; ++n)
        meters.push_back(overview->meter(n));

    window.show();
    // Nothing is measured before the window is on the screen.
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())
           && waited.elapsed() < 10000)
        app.processEvents(QEventLoop::AllEvents, 20);
    if (!window.windowHandle() || !window.windowHandle()->isExposed()) {
        std::printf("the window is not exposed within 10 s; no figures\n");
        return 0;
    }
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    const auto measure = [&](const std::function<void(int)> &produce) {
        Figures figures;
        quint64 requests0 = 0;
        quint64 paints0 = 0;
        for (MeterController *meter : meters) {
            requests0 += meter->repaintRequests();
            paints0 += meter->paintCount();
        }
        QElapsedTimer clock;
        clock.start();
        for (int frame = 0; frame < kFrames; ++frame) {
            runEventsUntil(clock, frame * 1000.0 / kFramesPerSecond);
            produce(frame); // on the driver's thread; only posts events
            QElapsedTimer timer;
            timer.start();
            QCoreApplication::sendPostedEvents(nullptr, CustomEventTypes::kMeter);
            figures.eventMicroseconds += double(timer.nsecsElapsed()) / 1000.0;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            figures.microseconds.push_back(double(timer.nsecsElapsed()) / 1000.0);
        }
        for (MeterController *meter : meters) {
            figures.repaintRequests += meter->repaintRequests();
            figures.paints += meter->paintCount();
        }
        figures.repaintRequests -= requests0;
        figures.paints -= paints0;
        return figures;
    };

    // The floor: one event a frame, posted from another thread, taken by an
    // object that does nothing with it.
    IdleReceiver receiver;
    Figures floor = measure([&](int) {
        std::thread post([&receiver] {
            QCoreApplication::postEvent(&receiver, new QEvent(CustomEventTypes::kMeter));
        });
        post.join();
    });
    const double floorMean = meanOf(floor);

    // Crafted frames, delivered from the source's own thread.
    FrameSource source;
    for (MeterController *meter : meters)
        meter->attach(meter->channelIndex(), &source);

    // Two level sets three LEDs apart on both scales, alternating: every
    // count changes on every frame.
    Figures changing = measure([&](int frame) {
        std::array<uint32_t, kxdriver::kMeterWords> words{};
        const uint32_t level = frame % 2 ? 6963 : 5712;
        const uint32_t peak = frame % 2 ? 7555 : 6326;
        for (size_t k = 0; k + 1 < words.size(); k += 2) {
            words[k] = level;
            words[k + 1] = peak;
        }
        source.deliver(words);
    });
    // Words that move inside one LED step: no count changes.
    Figures steady = measure([&](int frame) {
        std::array<uint32_t, kxdriver::kMeterWords> words{};
        for (size_t k = 0; k + 1 < words.size(); k += 2) {
            words[k] = 6963 + uint32_t(frame % 3);
            words[k + 1] = 7555 + uint32_t(frame % 5);
        }
        source.deliver(words);
    });

    // Silence: the same words frame after frame, as from a device whose
    // inputs are all silent (no meter event may be posted).
    MeterEventCount silentEvents;
    app.installEventFilter(&silentEvents);
    Figures silent = measure([&](int) {
        std::array<uint32_t, kxdriver::kMeterWords> words{};
        source.deliver(words);
    });
    app.removeEventFilter(&silentEvents);

    // The in-process device's frames from music-like signals on every input
    // and the DAW, pumped on a thread of their own.
    for (MeterController *meter : meters)
        meter->attach(meter->channelIndex(), device.get());
    for (int channel = 0; channel < 28; ++channel)
        device->setSignal(channel, {kxvdev::SignalKind::Program, -10.0});
    device->setSignal(-1, {kxvdev::SignalKind::Program, -10.0});
    device->Begin();
    Figures program = measure([&](int) {
        std::thread pump([&device] { device->pumpMeters(1.0 / kFramesPerSecond); });
        pump.join();
    });

    const int count = int(meters.size());
    std::printf("Meter frames at %d frames/s on platform \"%s\" at device pixel ratio %.0f "
                "(pictures for ratio %d); %d meters attached (24 strip, 4 DAW/master, 24 "
                "overview hidden)\n",
                kFramesPerSecond, qPrintable(QGuiApplication::platformName()),
                window.devicePixelRatio(), SkinPixmaps::pictureRatio(), count);
    print("floor", floor, 0, floorMean);
    print("changing", changing, count, floorMean);
    print("steady", steady, count, floorMean);
    print("silent", silent, count, floorMean);
    print("device", program, count, floorMean);
    std::printf("steady frames: %llu repaints of meters whose counts did not change (want 0)\n",
                static_cast<unsigned long long>(steady.paints));
    std::printf("silent frames: %llu meter events posted for words that did not change (want 0 "
                "after each meter's first)\n",
                static_cast<unsigned long long>(silentEvents.count));

    for (MeterController *meter : meters)
        meter->detach();
    window.hide();
    delete mixer;
    delete overview;
    setup.reset();
    device.reset();
    return 0;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], "--scale") == 0) {
        qputenv("QT_SCALE_FACTOR", argv[2]);
        return runAtScale(argc, argv);
    }
    QCoreApplication app(argc, argv);
    for (const char *scale : {"1", "2"}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--scale"), QString::fromLatin1(scale)});
        run.waitForFinished(-1);
        std::fflush(stdout);
    }
    return 0;
}
