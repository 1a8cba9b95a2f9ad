#include "app/StartupTrace.h"

#include "app/ProcessClock.h"
#include "device/CustomEventTypes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

double g_mainStartMs = -1;

bool traceRequested()
{
    const QByteArray value = qgetenv(StartupTrace::kEnvironmentVariable);
    return !value.isEmpty() && value != "0";
}

bool isStatusEvent(QEvent::Type type)
{
    using namespace CustomEventTypes;
    return type == kStoreCompleted || type == kFirmwareVersions || type == kConnection
        || type == kSamplingRate;
}

QByteArray number(double ms)
{
    return QByteArray::number(ms, 'f', ms > 1e6 ? 3 : 1);
}

} // namespace

void StartupTrace::armFromEnvironment()
{
    g_mainStartMs = ProcessClock::monotonicMs();
    if (traceRequested())
        qAddPreRoutine(&StartupTrace::installOnApplication);
}

void StartupTrace::installOnApplication()
{
    // Runs inside the application object's constructor; the trace lives as
    // its child.
    new StartupTrace(QCoreApplication::instance(), g_mainStartMs);
}

StartupTrace::StartupTrace(QObject *application, double mainStartMs, Sink sink)
    : QObject(application),
      m_application(application),
      m_mainStartMs(mainStartMs),
      m_processStartMs(ProcessClock::processStartMs()),
      m_sink(std::move(sink))
{
    if (!m_sink) {
        m_sink = [](const QByteArray &line) {
            std::fputs(line.constData(), stderr);
            std::fputc('\n', stderr);
            std::fflush(stderr);
        };
    }
    m_application->installEventFilter(this);
}

StartupTrace::~StartupTrace()
{
    m_application->removeEventFilter(this);
}

bool StartupTrace::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint && !m_framePending && !m_frameReported && watched->isWidgetType()) {
        // The main window itself may get no paint event at all when opaque
        // areas cover it: the first widget of its own that paints counts.
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (window->objectName() == QLatin1String("MainWindow")) {
            // The frame reaches the window system when the paint pass that
            // starts here has been flushed, before the next turn of the loop.
            m_framePending = true;
            QTimer::singleShot(0, this, [this] {
                m_frameReported = true;
                report("first-frame");
                stopWhenDone();
            });
        }
    } else if (type == CustomEventTypes::kParamChange && !m_notificationReported) {
        m_notificationReported = true;
        report("first-notification", "target=" + watched->objectName().toLatin1());
        stopWhenDone();
    } else if (isStatusEvent(type) && !m_statusReported) {
        m_statusReported = true;
        report("first-status", "type=" + QByteArray::number(int(type)));
        stopWhenDone();
    }
    return false;
}

void StartupTrace::report(const char *moment, const QByteArray &detail)
{
    const double now = ProcessClock::monotonicMs();
    QByteArray line = QByteArray(kLinePrefix) + ' ' + moment;
    line +=
        " since-start=" + (m_processStartMs < 0 ? QByteArray("?") : number(now - m_processStartMs));
    line += " since-main=" + (m_mainStartMs < 0 ? QByteArray("?") : number(now - m_mainStartMs));
    line += " monotonic=" + number(now);
    if (!detail.isEmpty())
        line += ' ' + detail;
    m_sink(line);
}

void StartupTrace::stopWhenDone()
{
    // Nothing left to watch: stop costing a call per event.
    if (m_frameReported && m_notificationReported && m_statusReported)
        m_application->removeEventFilter(this);
}
