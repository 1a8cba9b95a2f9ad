#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

// Start-up timing for the start-up benchmark (bench/startup). When the
// environment variable KX460_STARTUP_TRACE is set (and not "0"), the program
// prints one line on standard error for each of these moments, once:
//
//   kx460-startup first-frame since-start=143.2 since-main=121.7 monotonic=81234567.890
//   kx460-startup first-notification ... target=MasterFader
//   kx460-startup first-status ... type=1010
//
// first-frame: the main window (the top-level widget named "MainWindow") has
// painted and handed its first frame to the window system: the turn of the
// event loop after the first paint event of a widget in it, by when that
// paint pass has been flushed to the window. first-notification: the first ParamChangeEvent, the
// device value that a bound control shows, reaches a control. first-status: the first report of the
// device's status (store completed, firmware versions, connection, sampling rate) reaches its
// receiver. Times are milliseconds: since-start from the kernel's start of the process (clock-tick
// resolution), since-main from the clock read at the top of main(), monotonic on the system's
// monotonic clock (CLOCK_MONOTONIC), for a launcher that keeps its own readings.
class StartupTrace : public QObject
{
    Q_OBJECT

public:
    using Sink = std::function<void(const QByteArray &line)>;

    static constexpr char kEnvironmentVariable[] = "KX460_STARTUP_TRACE";
    static constexpr char kLinePrefix[] = "kx460-startup";

    // The first thing main() calls: reads the clock and, when the environment
    // asks for the trace, has one installed on the application object as soon
    // as that exists.
    static void armFromEnvironment();

    // Watches the events that `application` delivers (an application-wide
    // event filter) and hands each line to `sink` (standard error when
    // empty). `mainStartMs` is the monotonic time read at the top of main().
    StartupTrace(QObject *application, double mainStartMs, Sink sink = {});
    ~StartupTrace() override;

    bool frameReported() const { return m_frameReported; }
    bool notificationReported() const { return m_notificationReported; }
    bool statusReported() const { return m_statusReported; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void installOnApplication();
    void report(const char *moment, const QByteArray &detail = {});
    void stopWhenDone();

    QObject *m_application;
    double m_mainStartMs;
    double m_processStartMs;
    Sink m_sink;
    bool m_framePending = false;
    bool m_frameReported = false;
    bool m_notificationReported = false;
    bool m_statusReported = false;
};
