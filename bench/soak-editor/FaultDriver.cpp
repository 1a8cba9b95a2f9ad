/*
 * Plays three kinds of disturbance into a running editor: pointer clicks that recall a scene, and
 * two helper programs that unplug the device or take it away. Each step returns at once and goes
 * on in timer or process callbacks, so all of it needs a running event loop. The fault window of
 * the shared tally links them: a fault opens it and its last callback closes it with some grace,
 * and a recall consults it before it reports an error. stop() ends the timers first, then waits
 * for the programs.
 */
#include "FaultDriver.h"

#include "SoakTally.h"

#include "EndToEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

namespace {

// Both helper calls of a fault must fit in this limit: the hold of 2 s and the wait of up to 20 s
// for the device stay below it.
constexpr int kProgramLimitMs = 30000;
constexpr int kUnpluggedMs = 1000;
constexpr int kHoldSeconds = 2;
// How long after a fault the editor may take to have the device again.
constexpr int kGraceMs = 3000;
// How long a recall may take to reach the clients.
constexpr int kRecallSeenMs = 3000;
// The scene list of the tool area: its arrow in the main window, the size of
// its open list, and where in the list the middle of item 0 lies and how far
// apart the items are.
const QPoint kSceneListArrow(254, 14);
// The open list is recognised by this exact size among the editor's windows, so a change to its
// layout has to be followed here.
const QSize kSceneListSize(187, 355);
const QPoint kFirstItem(67, 16);
constexpr int kItemPitch = 16;
constexpr int kListOpensMs = 300;

} // namespace

FaultDriver::FaultDriver(SoakTally *tally, QString binDir, qint64 editorPid, QPoint window,
                         QList<int> sentinelValues, std::function<int()> sentinel, QObject *parent)
    : QObject(parent),
      m_tally(tally),
      m_binDir(std::move(binDir)),
      m_editorPid(editorPid),
      m_window(window),
      m_sentinelValues(std::move(sentinelValues)),
      m_sentinel(std::move(sentinel))
{}

QString FaultDriver::binary(const QString &name) const
{
    return QDir(m_binDir).filePath(name);
}

void FaultDriver::start()
{
    // Nominal times are 2.5, 7.5, 12.5 s for recalls, 10, 30, 50 s for unplugging and 15, 45, 75 s
    // for the sister program, so no two steps fall due together.
    const struct {
        int periodMs;
        int firstMs;
        void (FaultDriver::*step)();
    } schedule[] = {{kRecallMs, kRecallMs / 2, &FaultDriver::recall},
                    {kUnplugMs, kUnplugMs / 2, &FaultDriver::unplug},
                    {kPeerMs, kPeerMs / 2, &FaultDriver::takeDevice}};
    for (const auto &entry : schedule) {
        auto *timer = new QTimer(this);
        timer->setInterval(entry.periodMs);
        connect(timer, &QTimer::timeout, this, entry.step);
        m_timers << timer;
        // The first step comes half a period in, so that the three do not start together.
        QTimer::singleShot(entry.firstMs, timer, [this, timer, step = entry.step] {
            // The timer is also the context of this call, so deleting it in stop() cancels a first
            // step still to come.
            if (!m_timers.contains(timer))
                return;
            (this->*step)();
            // Started only after the first step, so the full period counts from there.
            timer->start();
        });
    }
}

void FaultDriver::stop()
{
    // Set before the event loop runs again below: a recall that has already clicked the arrow then
    // closes the list instead of picking a scene.
    m_stopped = true;
    qDeleteAll(m_timers);
    m_timers.clear();
    QElapsedTimer waited;
    waited.start();
    // The loop must turn here, since m_running only falls in process callbacks. The extra 5 s
    // leave time for a program killed at its limit to be reported as finished.
    while (m_running > 0 && waited.elapsed() < kProgramLimitMs + 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Whatever happened, the device ends plugged in.
    bool plugged = false;
    // The callback writes to a local variable by reference, so this method may not return before
    // it has run. run() also calls it after a failed start, a crash or a kill, which ends the loop
    // below.
    run(binary(QStringLiteral("kx460-vdevctl")), {QStringLiteral("plug")},
        [&plugged](int, const QByteArray &) { plugged = true; });
    while (!plugged)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void FaultDriver::recall()
{
    const int slot = m_nextSlot;
    // Swaps 1 and 2: 3 - 2 = 1, then 3 - 1 = 2.
    m_nextSlot = 3 - m_nextSlot;
    ++m_tally->recalls;
    // Remembered for the check about 3.3 s later: a recall that began in a fault may have been
    // lost even if the window has closed by then.
    const bool duringFault = m_tally->inFaultWindow();
    // The pointer opens the list, then picks the scene once the list shows.
    EndToEnd::clickAt(m_window + kSceneListArrow);
    QTimer::singleShot(kListOpensMs, this, [this, slot, duringFault] {
        pickScene(slot);
        QTimer::singleShot(kRecallSeenMs, this, [this, slot, duringFault] {
            // Slots count from 1 and the list from 0, so slot 2 is compared with the sentinel's
            // value at index 1.
            if (m_sentinel() == m_sentinelValues.value(slot - 1))
                ++m_tally->recallsSeen;
            else if (!duringFault && !m_tally->inFaultWindow())
                m_tally->error(QStringLiteral("scene recall not seen by the clients within 3 s"));
        });
    });
}

void FaultDriver::pickScene(int slot)
{
    if (m_stopped) { // the list may be open: close it without a pick
        EndToEnd::xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        return;
    }
    // Looked up anew for each pick, because the click position is relative to where the list
    // opened.
    const std::optional<ScreenWindow> list = EndToEnd::windowSized(m_editorPid, kSceneListSize);
    if (!list) {
        // A mask over the window while the device is away takes the click.
        if (!m_tally->inFaultWindow())
            m_tally->error(QStringLiteral("the scene list did not open"));
        return;
    }
    // Slot 1 is clicked 16 + 16 = 32 pixels below the list's top and slot 2 at 48; item 0 is never
    // picked.
    EndToEnd::clickAt(list->rect.topLeft() + kFirstItem + QPoint(0, kItemPitch * slot));
    if (EndToEnd::windowSized(m_editorPid, kSceneListSize)) {
        m_tally->error(QStringLiteral("the scene list stayed open after a pick"));
        // The next recall clicks the arrow again and counts on a closed list.
        EndToEnd::xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    }
}

void FaultDriver::unplug()
{
    // Opened before the program starts, so that errors during the unplugging itself already fall
    // inside the window.
    m_tally->beginFault();
    run(binary(QStringLiteral("kx460-vdevctl")), {QStringLiteral("unplug")},
        [this](int code, const QByteArray &) {
            if (code != 0)
                m_tally->error(QStringLiteral("kx460-vdevctl unplug failed"));
            // Plugging in follows even when unplugging failed. This way the device comes back and
            // each beginFault() gets its endFault().
            QTimer::singleShot(kUnpluggedMs, this, [this] {
                run(binary(QStringLiteral("kx460-vdevctl")), {QStringLiteral("plug")},
                    [this](int plugCode, const QByteArray &) {
                        if (plugCode != 0)
                            m_tally->error(QStringLiteral("kx460-vdevctl plug failed"));
                        else
                            ++m_tally->unplugRounds;
                        // The window stays open for the grace time, since the editor needs a while
                        // to find the device again.
                        m_tally->endFault(kGraceMs);
                    });
            });
        });
}

void FaultDriver::takeDevice()
{
    m_tally->beginFault();
    run(binary(QStringLiteral("kx460-peer")),
        {QStringLiteral("--hold"), QString::number(kHoldSeconds), QStringLiteral("--timeout"),
         QStringLiteral("20")},
        [this](int code, const QByteArray &output) {
            // Exit code 0 alone is not enough: the output must also say that the device was
            // released.
            if (code == 0 && output.contains("released"))
                ++m_tally->peerRounds;
            else
                m_tally->error(code == 2 ? QStringLiteral("sister program never got the device")
                                         : QStringLiteral("sister program failed"));
            m_tally->endFault(kGraceMs);
        });
}

// Calls `done` once per program, through one of two signals. A program that cannot start emits
// only errorOccurred, while a crash emits errorOccurred and finished, so the error handler reacts
// to the failed start alone.
void FaultDriver::run(const QString &program, const QStringList &arguments,
                      std::function<void(int, const QByteArray &)> done)
{
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardErrorFile(QProcess::nullDevice());
    ++m_running;
    // A child of the process, so it goes away with it and cannot fire for a program that has
    // ended.
    auto *limit = new QTimer(process);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, process, &QProcess::kill);
    connect(process, &QProcess::finished, this,
            [this, process, done](int code, QProcess::ExitStatus status) {
                // Lowered before `done`, which may itself start the next program and raise it
                // again.
                --m_running;
                // A kill at the limit arrives here as a crash exit and so gives -1, whatever the
                // code says.
                done(status == QProcess::NormalExit ? code : -1, process->readAllStandardOutput());
                process->deleteLater();
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, done](QProcess::ProcessError e) {
                if (e != QProcess::FailedToStart)
                    return;
                --m_running;
                done(-1, QByteArray());
                process->deleteLater();
            });
    limit->start(kProgramLimitMs);
    process->start(program, arguments);
}
