// End to end on an X display: a Mackie Control surface (kx460-test-surface, a
// JACK MIDI client) plays against the real editor and the real virtual device,
// on a JACK server with its dummy back end that the test starts. A fader move
// writes the device; a change made on the device moves the surface's fader;
// a bank switch moves the strips by eight; while kx460-peer holds the device
// the surface writes nothing. The MIDI page is photographed and turns MIDI off
// and on.

#include "EditorSession.h"
#include "EndToEnd.h"
#include "JackSession.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>

using namespace EndToEnd;

namespace {

QString screenshotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    return QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name);
}

const QPoint kViewOrigin(2, 29);
const QPoint kMidiButton(410 + 70, 14 + 10);
const QPoint kEnableToggle(22 + 9, 64 + 9); // on the MIDI page

// The pitch bend that puts fader `strip` at device level `value` (0..127).
QByteArray faderLine(int strip, int value)
{
    const int value14 = (value * 16383 * 2 + 127) / (2 * 127);
    return QStringLiteral("recv e%1 %2 %3")
        .arg(strip)
        .arg(value14 & 0x7F, 2, 16, QLatin1Char('0'))
        .arg(value14 >> 7, 2, 16, QLatin1Char('0'))
        .toLatin1();
}

// The scribble strip's upper row for `strip`, as the surface prints it.
QByteArray scribbleLine(int strip, const QByteArray &name)
{
    QByteArray line =
        "recv f0 00 00 66 14 12 " + QByteArray::number(strip * 7, 16).rightJustified(2, '0');
    QByteArray padded = name.leftJustified(7, ' ');
    for (char c : padded)
        line += ' ' + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    return line + " f7";
}

} // namespace

class TstEndToEndMidi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void faderMoveWritesTheDevice();
    void deviceChangeMovesTheSurface();
    void bankSwitchMovesTheStripsByEight();
    void refusedWhileAnotherProgramHoldsTheDevice();
    void setupViewOpensTheMidiPage();

private:
    void play(const QByteArray &hexBytes) { m_jack.play(hexBytes); }
    bool hears(const QByteArray &line) { return m_jack.hears(line); }

    JackSession m_jack;
    EditorSession m_session;
    ScreenWindow m_window;
};

void TstEndToEndMidi::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    m_jack.start();
    if (QTest::currentTestFailed())
        return;
    {
        QSettings settings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"));
        settings.setValue(QStringLiteral("MidiEnabled"), true);
        settings.setValue(QStringLiteral("MidiSystem"), QStringLiteral("jack"));
        settings.setValue(QStringLiteral("MidiProtocol"), QStringLiteral("mackie"));
        settings.setValue(QStringLiteral("MidiInput"), QStringLiteral("surface:out"));
        settings.setValue(QStringLiteral("MidiOutput"), QStringLiteral("surface:in"));
    }
    m_session.setMoreLoggingRules(QStringLiteral("kx460.midi.info=true"));
    m_session.start({QStringLiteral("kx460-peer")});
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!titledWindows().isEmpty(), 15000);
    m_window = titledWindows().first();
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session.editorErrors().contains("kx460-midi midi=on open=1"), 10000);
    // On opening, the editor sends the surface the whole mixer.
    QVERIFY(hears(scribbleLine(0, "ANLG 1")));
}

void TstEndToEndMidi::cleanupTestCase()
{
    m_session.stopAll();
    m_jack.stop();
}

void TstEndToEndMidi::faderMoveWritesTheDevice()
{
    play("90 68 7f"); // touch fader 1
    play("e0 00 00");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "0"}), QStringLiteral("0"), 5000);
    play("e0 7f 7f");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "0"}), QStringLiteral("127"), 5000);
    play("90 68 00"); // let go: the motor goes to the confirmed level
    QVERIFY(hears(faderLine(0, 127)));
    // The master fader rides mix 1's master.
    play("e8 00 40");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "48", "0"}), QStringLiteral("64"), 5000);
    // MUTE 2 switches ANLG 2 off in mix 1, and its light follows the device.
    play("90 11 7f");
    play("90 11 00");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "11", "1"}), QStringLiteral("0"), 5000);
    QVERIFY(hears("recv 90 11 7f"));
}

void TstEndToEndMidi::deviceChangeMovesTheSurface()
{
    QVERIFY(!vdevctl({"set", "16", "0", "50"}).isNull());
    QVERIFY(hears(faderLine(0, 50)));
    QVERIFY(!vdevctl({"set", "11", "1", "1"}).isNull());
    QVERIFY(hears("recv 90 11 00"));
}

void TstEndToEndMidi::bankSwitchMovesTheStripsByEight()
{
    play("90 2f 7f"); // bank right
    play("90 2f 00");
    QVERIFY(hears(scribbleLine(0, "ADAT A1")));
    play("e0 00 00");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "8"}), QStringLiteral("0"), 5000);
    QCOMPARE(vdevctl({"get", "16", "0"}), QStringLiteral("50")); // ANLG 1 left alone
    QVERIFY(!vdevctl({"set", "16", "9", "90"}).isNull());
    QVERIFY(hears(faderLine(1, 90))); // ADAT A2 on strip 2
    play("90 2e 7f");                 // and back
    play("90 2e 00");
    QVERIFY(hears(faderLine(0, 50))); // a strip is sent fader first, scribble strip last
    QVERIFY(hears(scribbleLine(0, "ANLG 1")));
}

void TstEndToEndMidi::refusedWhileAnotherProgramHoldsTheDevice()
{
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(binary(QStringLiteral("kx460-peer")), {QStringLiteral("--hold"), "30"});
    QVERIFY(peer.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=dimmed blind=1"), 10000);
    play("e0 00 00"); // ANLG 1 to the bottom: refused
    QTest::qWait(500);
    QCOMPARE(vdevctl({"get", "16", "0"}), QStringLiteral("50"));
    peer.terminate(); // the peer gives the device back
    QVERIFY(peer.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    play("e0 00 00");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "0"}), QStringLiteral("0"), 5000);
}

void TstEndToEndMidi::setupViewOpensTheMidiPage()
{
    xdotool({"windowactivate", "--sync", m_window.id});
    xdotool({"key", "alt+s"});
    QTest::qWait(500);
    const QRect window = geometryOf(m_window.id);
    grabScreen(screenshotPath(QStringLiteral("setup-with-midi-key.png")), window);
    clickAt(window.topLeft() + kViewOrigin + kMidiButton);
    std::optional<ScreenWindow> page;
    QTRY_VERIFY_WITH_TIMEOUT(
        (page = windowSized(m_session.editor().processId(), QSize(460, 430))).has_value(), 5000);
    QTest::qWait(500); // the ports are listed on the port thread
    const QImage screen = grabScreen(screenshotPath(QStringLiteral("midi-page.png")), page->rect);
    QVERIFY(!screen.isNull());

    // Turned off on the page, the editor's ports go away; on again, they come back.
    QVERIFY(m_jack.portsWith("ctrlDesk KX460", true));
    clickAt(page->rect.topLeft() + kEnableToggle);
    QVERIFY(m_jack.portsWith("ctrlDesk KX460", false));
    clickAt(page->rect.topLeft() + kEnableToggle);
    QVERIFY(hears(scribbleLine(0, "ANLG 1"))); // the surface is sent the mixer again
    QVERIFY(m_jack.portsWith("ctrlDesk KX460", true));
}

QTEST_MAIN(TstEndToEndMidi)
#include "tst_e2e_midi.moc"
