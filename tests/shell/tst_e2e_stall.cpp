// End to end on an X display: the device stops answering (the daemon is
// stopped with SIGSTOP) while the user works in the setup view. Choosing an
// HPF value writes every input without waiting, a view switch by key right
// after is handled at once, the device is then reported gone ("No device
// found."), and when the daemon runs again the views come back with the
// device's own values: the writes it never answered are not applied later.
// A burst of fast unplug/plug cycles ends in the device's state, without a
// communication warning.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>

using namespace EndToEnd;

namespace {

// The setup view's HPF list in the window: the view starts below the tool
// area (y 29), the list at (19, 139) of the view, 143 x 20, items of 15 + 1
// pixels below it.
const QRect kHpfList(2 + 19, 29 + 139, 143, 20);
QPoint hpfItem(int index)
{
    return QPoint(kHpfList.center().x(), kHpfList.bottom() + 2 + index * 16 + 8);
}

} // namespace

class TestEndToEndStall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stoppedDeviceNeverFreezesTheViews();
    void fastUnplugPlugEndsReadyWithoutABox();

private:
    QImage screenshot(const QString &name);
    void key(const QString &keys) { xdotool({"key", "--window", m_window.id, keys}); }
    void signalDevice(int signal) { QCOMPARE(::kill(pid_t(m_session.devicePid()), signal), 0); }
    // Opens the setup view's HPF list and clicks its item `index`.
    void chooseHpf(int index);

    EditorSession m_session;
    ScreenWindow m_window;
    bool m_stopped = false;
};

void TestEndToEndStall::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.start({}, {QStringLiteral("xdotool"), QStringLiteral("import")});
}

void TestEndToEndStall::cleanupTestCase()
{
    if (m_stopped)
        ::kill(pid_t(m_session.devicePid()), SIGCONT);
    m_session.stopAll();
}

QImage TestEndToEndStall::screenshot(const QString &name)
{
    return grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"),
                      m_window.rect)
        .copy(m_window.rect);
}

void TestEndToEndStall::chooseHpf(int index)
{
    clickAt(m_window.rect.topLeft() + kHpfList.center());
    QTest::qWait(150); // the list opens
    clickAt(m_window.rect.topLeft() + hpfItem(index));
}

void TestEndToEndStall::stoppedDeviceNeverFreezesTheViews()
{
    QTRY_VERIFY_WITH_TIMEOUT(!(m_window = mainWindow()).id.isEmpty(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
    const QString original = vdevctl({"get", "4", "5"});
    QVERIFY(!original.isNull());
    const QString chosen = QString::number((original.toInt() + 2) % 5);

    // The setup view (the same window size as the mixer view's).
    xdotool({"windowactivate", "--sync", m_window.id});
    key(QStringLiteral("alt+s"));
    QTest::qWait(500);
    m_window = mainWindow();
    const QSize setupSize = m_window.rect.size();

    // With the device answering, a choice reaches every input.
    chooseHpf(chosen.toInt());
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "4", "23"}), chosen, 5000);
    QTest::qWait(200);
    const QImage listChosen = screenshot(QStringLiteral("stall-1-setup")).copy(kHpfList);

    // Stopped: choosing the old value again writes without waiting...
    signalDevice(SIGSTOP);
    m_stopped = true;
    const auto resume = qScopeGuard([this] {
        if (m_stopped)
            ::kill(pid_t(m_session.devicePid()), SIGCONT);
        m_stopped = false;
    });
    chooseHpf(original.toInt());

    // ... and a view switch by key straight after is handled at once: the
    // window takes the meter view's size (polled on its own, without the
    // window search of mainWindow()).
    key(QStringLiteral("alt+l"));
    QElapsedTimer switching;
    switching.start();
    while (geometryOf(m_window.id).size() == setupSize && switching.elapsed() < 2000)
        QTest::qWait(2);
    const qint64 switchMs = switching.elapsed();
    qInfo("view switch by key while the device is stopped: %lld ms", switchMs);
    QVERIFY2(switchMs < 200, qPrintable(QStringLiteral("view switch took %1 ms").arg(switchMs)));
    m_window = mainWindow();
    screenshot(QStringLiteral("stall-2-meter-view"));

    // The device is reported gone within about a second.
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=no-device blind=1"),
                              5000);
    screenshot(QStringLiteral("stall-3-no-device"));

    signalDevice(SIGCONT);
    m_stopped = false;
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
    screenshot(QStringLiteral("stall-4-back"));
    // The writes the stopped device never answered were not applied later...
    for (int ch = 0; ch < 24; ++ch)
        QCOMPARE(vdevctl({"get", "4", QString::number(ch)}), chosen);
    // ... and the setup view shows what the device holds.
    key(QStringLiteral("alt+s"));
    QTRY_VERIFY_WITH_TIMEOUT(mainWindow().rect.size() == setupSize, 5000);
    m_window = mainWindow();
    QTRY_COMPARE_WITH_TIMEOUT(screenshot(QStringLiteral("stall-5-setup")).copy(kHpfList),
                              listChosen, 5000);
}

void TestEndToEndStall::fastUnplugPlugEndsReadyWithoutABox()
{
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
    const qint64 editor = m_session.editor().processId();
    QCOMPARE(windowsOf(editor).size(), 1);
    for (int i = 0; i < 50; ++i) {
        QVERIFY(!vdevctl({QStringLiteral("unplug")}).isNull());
        QVERIFY(!vdevctl({QStringLiteral("plug")}).isNull());
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
    QTest::qWait(500); // well past the warning's delay
    QCOMPARE(m_session.lastState(), QStringLiteral("mask=none blind=0"));
    // The main window alone: no warning box over it.
    QCOMPARE(windowsOf(editor).size(), 1);
    screenshot(QStringLiteral("stall-6-after-unplug-burst"));
}

QTEST_MAIN(TestEndToEndStall)
#include "tst_e2e_stall.moc"
