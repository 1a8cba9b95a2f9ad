// The start-up trace: one line per moment, once, for the right window and
// events, with times that agree with the process's own clock readings.

#include "app/ProcessClock.h"
#include "app/StartupTrace.h"
#include "device/CustomEventTypes.h"
#include "device/ParamChangeEvent.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest>

namespace {

// Set at the top of main() before any trace exists, then only read. It is the zero point of the
// since-main times.
double g_mainEnteredMs = 0;

// The moment and the fields of one trace line; an empty moment when the line
// does not parse.
struct TraceLine {
    QString moment;
    // The pattern accepts no minus sign, so -1 in these three fields can only mean that the line
    // did not parse.
    double sinceStart = -1;
    double sinceMain = -1;
    double monotonic = -1;
    QString detail;
};

TraceLine parse(const QByteArray &text)
{
    // For example, "kx460-startup first-frame since-start=210.5 since-main=180.2 monotonic=9000.7"
    // gives the moment "first-frame", the three times and an empty detail, because the last group
    // is optional.
    static const QRegularExpression pattern(
        QStringLiteral("^kx460-startup (\\S+) since-start=([0-9.]+) since-main=([0-9.]+) "
                       "monotonic=([0-9.]+)(?: (.*))?$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    TraceLine line;
    if (!match.hasMatch())
        return line;
    line.moment = match.captured(1);
    line.sinceStart = match.captured(2).toDouble();
    line.sinceMain = match.captured(3).toDouble();
    line.monotonic = match.captured(4).toDouble();
    line.detail = match.captured(5);
    return line;
}

} // namespace

// Each test function gets its own StartupTrace, whose sink collects the lines in m_lines; the
// tests then compare the parsed moments with the exact list they expect.
class TestStartupTrace : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void armedFromTheEnvironment();
    void processStartPrecedesMain();
    void frameOfTheMainWindowOnly();
    void eventsReportedOnce_data();
    void eventsReportedOnce();
    void otherEventsReportNothing();

private:
    QStringList moments() const;

    QList<QByteArray> m_lines;
    StartupTrace *m_trace = nullptr;
};

void TestStartupTrace::init()
{
    m_lines.clear();
    // A moment is reported once per trace, so a trace kept from an earlier test would stay silent
    // here. The sink captures this object, which must therefore outlive the trace.
    m_trace = new StartupTrace(qApp, g_mainEnteredMs,
                               [this](const QByteArray &line) { m_lines.append(line); });
}

void TestStartupTrace::cleanup()
{
    // Without this the trace would live on as a child of qApp and keep adding its lines to the
    // next test's list.
    delete m_trace;
    m_trace = nullptr;
}

QStringList TestStartupTrace::moments() const
{
    QStringList result;
    // A line that does not parse adds an empty string, so it makes the comparison fail instead of
    // going unnoticed.
    for (const QByteArray &line : m_lines)
        result.append(parse(line).moment);
    return result;
}

void TestStartupTrace::armedFromTheEnvironment()
{
    // main() set the variable and armed the trace before the application
    // object existed; the application's constructor installed it.
    const QList<StartupTrace *> traces =
        qApp->findChildren<StartupTrace *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(traces.size() >= 2); // the armed one and this test's own
}

void TestStartupTrace::processStartPrecedesMain()
{
    const double start = ProcessClock::processStartMs();
    QVERIFY2(start > 0, "the start time in /proc/self/stat was not read");
    // The kernel's clock ticks round the start down, never past main().
    QVERIFY2(start <= g_mainEnteredMs + 1.0, qPrintable(QString::number(g_mainEnteredMs - start)));
    // The lower bound shows that both readings use the same clock. With main() entered at 90000
    // ms, the start must lie above 85000 and at most at 90001.
    QVERIFY2(start > g_mainEnteredMs - 5000.0,
             qPrintable(QString::number(g_mainEnteredMs - start)));
    const double before = ProcessClock::monotonicMs();
    QVERIFY(ProcessClock::monotonicMs() >= before);
}

void TestStartupTrace::frameOfTheMainWindowOnly()
{
    QWidget other;
    other.setObjectName(QStringLiteral("Other"));
    other.resize(80, 60);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QWidget child(&other); // a widget named MainWindow that is no window
    child.setObjectName(QStringLiteral("MainWindow"));
    child.show();
    // repaint() paints at once, so the child has had its paint event before the list is checked.
    child.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(moments(), QStringList());

    // Covered by an opaque child, the window itself gets no paint event: the
    // child's paint counts.
    const double shownAt = ProcessClock::monotonicMs();
    // The time above is taken before the window exists, so it is a lower bound for the frame's own
    // time.
    QWidget window;
    window.setObjectName(QStringLiteral("MainWindow"));
    window.resize(120, 90);
    QWidget cover(&window);
    cover.setAttribute(Qt::WA_OpaquePaintEvent);
    // The cover has the window's full 120 by 90 size; a smaller one would leave a strip that the
    // window paints itself.
    cover.setGeometry(0, 0, 120, 90);
    window.show();
    // Retries while the event loop runs. Comparing the whole list also rejects a second line.
    QTRY_COMPARE(moments(), QStringList{QStringLiteral("first-frame")});
    QVERIFY(m_trace->frameReported());

    // If main() was entered at 1000.0 and monotonic is 1250.0, since-main must be within 0.2 of
    // 250.0.
    const TraceLine line = parse(m_lines.first());
    QVERIFY(line.monotonic >= shownAt);
    QVERIFY(line.monotonic <= ProcessClock::monotonicMs());
    // since-main and monotonic describe the same instant.
    QVERIFY(qAbs(line.sinceMain - (line.monotonic - g_mainEnteredMs)) < 0.2);
    QVERIFY(line.sinceStart >= line.sinceMain - 0.2);

    // A direct repaint and a hide and show both paint the window again, and neither may add a
    // line.
    window.repaint();
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QCOMPARE(moments(), QStringList{QStringLiteral("first-frame")});
}

void TestStartupTrace::eventsReportedOnce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<QString>("detail");
    // Only this row expects the receiver's object name as detail; the other four share the moment
    // "first-status" and expect a type number.
    QTest::newRow("parameter") << int(CustomEventTypes::kParamChange) << "first-notification"
                               << "target=Receiver";
    QTest::newRow("store completed") << int(CustomEventTypes::kStoreCompleted) << "first-status"
                                     << "type=1007";
    QTest::newRow("firmware versions") << int(CustomEventTypes::kFirmwareVersions) << "first-status"
                                       << "type=1010";
    QTest::newRow("connection") << int(CustomEventTypes::kConnection) << "first-status"
                                << "type=1012";
    QTest::newRow("sampling rate") << int(CustomEventTypes::kSamplingRate) << "first-status"
                                   << "type=1013";
}

void TestStartupTrace::eventsReportedOnce()
{
    QFETCH(int, type);
    QFETCH(QString, moment);
    QFETCH(QString, detail);
    QObject receiver;
    receiver.setObjectName(QStringLiteral("Receiver"));
    // Events are allocated anew for each call because postEvent() takes ownership and deletes them
    // after delivery. The parameter row posts a real ParamChangeEvent, the others a plain QEvent
    // of the given type.
    auto post = [&] {
        if (type == CustomEventTypes::kParamChange)
            QCoreApplication::postEvent(&receiver,
                                        new ParamChangeEvent(3, QStringLiteral("-6.00")));
        else
            QCoreApplication::postEvent(&receiver, new QEvent(QEvent::Type(type)));
    };
    // Two events are delivered in one pass and a third in a later one, so a repeat is tested both
    // within a batch and after it.
    post();
    post();
    QCoreApplication::sendPostedEvents(&receiver);
    post();
    QCoreApplication::sendPostedEvents(&receiver);
    QCOMPARE(moments(), QStringList{moment});
    // The comparison above returns unless there is exactly one line, so first() has an element to
    // read.
    QCOMPARE(parse(m_lines.first()).detail, detail);
}

void TestStartupTrace::otherEventsReportNothing()
{
    QObject receiver;
    for (QEvent::Type type : {CustomEventTypes::kMeter, CustomEventTypes::kFxParam,
                              CustomEventTypes::kDeviceGranted, CustomEventTypes::kLockedStart})
        QCoreApplication::postEvent(&receiver, new QEvent(type));
    // Delivery is synchronous, so an empty list afterwards is a final result and not a matter of
    // waiting longer.
    QCoreApplication::sendPostedEvents(&receiver);
    QCOMPARE(moments(), QStringList());
}

int main(int argc, char *argv[])
{
    // The order of these steps matters: the clock is read before other work can delay it, and the
    // trace is armed before the QApplication constructor, which installs it. QTEST_MAIN would
    // leave no place for this.
    g_mainEnteredMs = ProcessClock::monotonicMs();
    qputenv(StartupTrace::kEnvironmentVariable, "1");
    StartupTrace::armFromEnvironment();
    QApplication application(argc, argv);
    // Declared after the application, so it is destroyed first, while qApp still exists.
    TestStartupTrace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startuptrace.moc"
