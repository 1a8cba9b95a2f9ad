// kx460-bench-midi: latency of a Mackie Control surface on the real editor,
// both ways, beside the driver's own write-to-notify in the same run. A
// private JACK server (dummy back end, 48 kHz, 64-frame periods: 1.3 ms), a
// private kx460-vdev, the real editor (ctrldesk-kx460, MIDI on, Mackie
// Control) and this program as the surface (a JACK MIDI client) and as a
// second driver client of the device:
//  - controller to device: a fader's pitch bend, queued on the surface's port,
//    until this program's driver hears the device report the level;
//  - device to controller: SetParam of that level through this program's
//    driver, until the surface's port receives the motor fader's pitch bend
//    (the editor hears the report, the surface follows it);
//  - the floor: SetParam until the writer's own observer hears of it.
// Then a flood: a fader swept with 20000 pitch bends as fast as the port takes
// them, and how long the editor needs until the device holds the last level.
// Prints figures only; never fails.
//   kx460-bench-midi [rounds]      (default 300)

#include "BenchSandbox.h"
#include "DeviceLinkWait.h"
#include "Samples.h"

#include "device/DriverLoader.h"
#include "device/DriverRef.h"
#include "device/IMemoryApi.h"
#include "device/UncountedObserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include <unistd.h>

using namespace kxdriver;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFaderId = 16;
constexpr int kPeriod = 64;
constexpr int kPerPeriod = 64;

int toFader(int value)
{
    return (value * 16383 * 2 + 127) / (2 * 127);
}

// The surface's two ports and what they carry, stamped on the process thread.
struct Surface {
    jack_client_t *client = nullptr;
    jack_port_t *out = nullptr;
    jack_port_t *in = nullptr;
    jack_ringbuffer_t *toPlay = nullptr;
    std::mutex mutex;
    std::condition_variable heard;
    int lastFader = -1; // strip 1's last pitch bend
    Clock::time_point lastAt;
    int messages = 0;
};

int process(jack_nframes_t frames, void *context)
{
    auto *surface = static_cast<Surface *>(context);
    void *inBuffer = jack_port_get_buffer(surface->in, frames);
    const jack_nframes_t count = jack_midi_get_event_count(inBuffer);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, inBuffer, i) != 0)
            continue;
        std::lock_guard lock(surface->mutex);
        ++surface->messages;
        if (event.size == 3 && event.buffer[0] == 0xE0) {
            surface->lastFader = event.buffer[1] | (event.buffer[2] << 7);
            surface->lastAt = Clock::now();
            surface->heard.notify_all();
        }
    }
    void *outBuffer = jack_port_get_buffer(surface->out, frames);
    jack_midi_clear_buffer(outBuffer);
    unsigned char message[3];
    // A fast controller's pace: up to kPerPeriod messages a period (some 46000 a second).
    for (int n = 0; n < kPerPeriod && jack_ringbuffer_read_space(surface->toPlay) >= 3; ++n) {
        jack_ringbuffer_peek(surface->toPlay, reinterpret_cast<char *>(message), 3);
        if (jack_midi_event_write(outBuffer, 0, message, 3) != 0)
            break; // the period's buffer is full: the rest goes next period
        jack_ringbuffer_read_advance(surface->toPlay, 3);
    }
    return 0;
}

bool playFader(Surface &surface, int value14)
{
    const unsigned char message[3] = {0xE0, static_cast<unsigned char>(value14 & 0x7F),
                                      static_cast<unsigned char>(value14 >> 7)};
    if (jack_ringbuffer_write_space(surface.toPlay) < 3)
        return false;
    jack_ringbuffer_write(surface.toPlay, reinterpret_cast<const char *>(message), 3);
    return true;
}

class LevelObserver final : public UncountedObserver<IMemObserver>
{
public:
    ~LevelObserver() = default;
    int32_t Notify(uint16_t, uint16_t, int32_t value, const char16_t *) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_value = value;
            m_at = Clock::now();
        }
        m_cv.notify_all();
        return 0;
    }
    bool waitFor(int32_t value, Clock::time_point *at, int timeoutMs = 1000)
    {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return m_value == value; }))
            return false;
        *at = m_at;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int32_t m_value = -1;
    Clock::time_point m_at;
};

double micros(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

void print(const char *what, const Samples &samples, int rounds)
{
    std::printf("%s: median %.0f us, p99 %.0f us (%zu of %d rounds)\n", what, samples.median(),
                samples.percentile(0.99), samples.size(), rounds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = BenchSandbox::countArgument(300);
    if (QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty()) {
        std::puts("kx460-bench-midi: jackd is not installed (jackd2); no figures");
        return 0;
    }
    BenchSandbox sandbox;
    if (!sandbox.open({"ctrldesk-kx460", "kx460-vdev", "libkx460mixer.so"}, false))
        return 0;

    const QByteArray server = "kx460-bench-" + QByteArray::number(::getpid());
    qputenv("JACK_DEFAULT_SERVER", server);
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    QProcess jackd;
    jackd.setStandardOutputFile(QProcess::nullDevice());
    jackd.setStandardErrorFile(QProcess::nullDevice());
    jackd.start(QStringLiteral("jackd"),
                {"--no-realtime", "-d", "dummy", "-r", "48000", "-p", QString::number(kPeriod)});
    Surface surface;
    for (int i = 0; i < 100 && !surface.client; ++i) {
        surface.client = jack_client_open("benchsurface", JackNoStartServer, nullptr);
        if (!surface.client)
            QThread::msleep(100);
    }
    if (!surface.client) {
        std::puts("kx460-bench-midi: the JACK server does not start; no figures");
        return 0;
    }
    surface.out =
        jack_port_register(surface.client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    surface.in =
        jack_port_register(surface.client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    surface.toPlay = jack_ringbuffer_create(1 << 18);
    jack_set_process_callback(surface.client, process, &surface);
    jack_activate(surface.client);

    sandbox.setPreference(QStringLiteral("MidiEnabled"), true);
    sandbox.setPreference(QStringLiteral("MidiSystem"), QStringLiteral("jack"));
    sandbox.setPreference(QStringLiteral("MidiProtocol"), QStringLiteral("mackie"));
    sandbox.setPreference(QStringLiteral("MidiInput"), QStringLiteral("benchsurface:out"));
    sandbox.setPreference(QStringLiteral("MidiOutput"), QStringLiteral("benchsurface:in"));
    QProcessEnvironment environment = sandbox.environment();
    environment.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QString::fromLatin1(server));
    QProcess editor;
    if (!sandbox.startEditor(editor, environment)) {
        std::puts("kx460-bench-midi: the editor does not start; no figures");
        return 0;
    }
    // The editor sends the surface the whole mixer once its ports are open.
    bool open = false;
    for (int i = 0; i < 200 && !open; ++i) {
        QThread::msleep(100);
        std::lock_guard lock(surface.mutex);
        open = surface.messages > 50;
    }

    sandbox.applyToThisProcess();
    DriverLoader loader;
    auto memory = DriverRef<IMemoryApi>::adopt(loader.createMemoryApi());
    if (!open || !memory || memory->Initialize() < 0 || !waitForDeviceLink(memory.get())) {
        std::printf("kx460-bench-midi: the editor's MIDI or the driver does not come up (%s); "
                    "no figures\n",
                    open ? "driver" : "MIDI");
        BenchSandbox::stop(editor);
        return 0;
    }
    LevelObserver level;
    memory->AdviseParam(kFaderId, 0, &level);
    std::printf("Mackie Control surface on ctrldesk-kx460 against kx460-vdev, %s; JACK dummy "
                "back end, %d frames at 48 kHz (%.2f ms a period); %d rounds each\n",
                qPrintable(sandbox.displayDescription()), kPeriod, kPeriod * 1000.0 / 48000,
                rounds);

    Samples toDevice;
    for (int i = 0; i < rounds; ++i) {
        const int value = i % 2 ? 20 : 100;
        const auto start = Clock::now();
        if (!playFader(surface, toFader(value)))
            continue;
        Clock::time_point at;
        if (level.waitFor(value, &at))
            toDevice.add(micros(start, at));
        QThread::msleep(5);
    }
    print("controller to device (pitch bend to the device's report)", toDevice, rounds);

    Samples toController;
    for (int i = 0; i < rounds; ++i) {
        const int value = i % 2 ? 30 : 90;
        const auto start = Clock::now();
        if (memory->SetParam(kFaderId, 0, value, 0, 0, 1) < 0)
            continue;
        std::unique_lock lock(surface.mutex);
        if (surface.heard.wait_for(lock, std::chrono::seconds(1),
                                   [&] { return surface.lastFader == toFader(value); }))
            toController.add(micros(start, surface.lastAt));
        lock.unlock();
        QThread::msleep(5);
    }
    print("device to controller (SetParam to the motor fader's pitch bend)", toController, rounds);

    Samples floor;
    for (int i = 0; i < rounds; ++i) {
        const int value = i % 2 ? 40 : 80;
        const auto start = Clock::now();
        if (memory->SetParam(kFaderId, 0, value, 0, 0, 1) < 0)
            continue;
        Clock::time_point at;
        if (level.waitFor(value, &at))
            floor.add(micros(start, at));
        QThread::msleep(2);
    }
    print("  beside: the driver's SetParam to its own Notify", floor, rounds);

    // A flood: a fader swept as fast as the port takes it, ending at 0 dB.
    constexpr int kFlood = 20000;
    const auto floodStart = Clock::now();
    int played = 0;
    for (int i = 0; i < kFlood; ++i) {
        while (!playFader(surface, (i * 7) % 16384))
            QThread::usleep(100);
        ++played;
    }
    while (!playFader(surface, toFader(103)))
        QThread::usleep(100);
    Clock::time_point at;
    const bool settled = level.waitFor(103, &at, 10000);
    const double queuedMs = micros(floodStart, Clock::now()) / 1000.0;
    // Right after the flood: how long a change on the device takes to the surface.
    Samples afterFlood;
    for (int i = 0; i < 20; ++i) {
        const int value = i % 2 ? 30 : 90;
        const auto start = Clock::now();
        memory->SetParam(kFaderId, 0, value, 0, 0, 1);
        std::unique_lock lock(surface.mutex);
        if (surface.heard.wait_for(lock, std::chrono::seconds(1),
                                   [&] { return surface.lastFader == toFader(value); }))
            afterFlood.add(micros(start, surface.lastAt));
    }
    if (settled)
        std::printf("flood: %d pitch bends of one fader queued in %.0f ms, played at %d a period; "
                    "the device holds the last level %.0f ms after the first\n",
                    played + 1, queuedMs, kPerPeriod, micros(floodStart, at) / 1000.0);
    else
        std::printf("flood: %d pitch bends; the device never held the last level\n", played + 1);
    print("  then device to controller", afterFlood, 20);

    memory->UnadviseParam(kFaderId, 0, &level);
    memory.reset();
    BenchSandbox::stop(editor);
    jack_client_close(surface.client);
    jack_ringbuffer_free(surface.toPlay);
    jackd.terminate();
    jackd.waitForFinished(3000);
    return 0;
}
