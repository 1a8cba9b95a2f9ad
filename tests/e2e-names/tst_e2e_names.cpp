// End to end on an X display: the real editor against the real virtual
// device. ANLG 1 is renamed "Kick" by double-clicking its name label and
// coloured from its right-click menu, a scene is stored, the editor quits and
// starts again: the name and the colour are back, in the settings file and on
// screen, and an OSC client moves the device's fader 16 0 through the name.
// Screenshots of the mixer with names and colours at 100 % and 200 % are
// kept beside the test.

#include "EditorSession.h"
#include "EndToEnd.h"

#include "app/AppFolders.h"
#include "mixer/NamePalette.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QUdpSocket>
#include <QXmlStreamReader>
#include <QtTest>

#include <optional>
#include <unistd.h>

using namespace EndToEnd;

namespace {

constexpr QSize kMainWindowSize(995, 568);
constexpr QSize kStoreDialogSize(247, 472);
// ANLG 1's name label in the window: mixer row at (2, 29), pair units 17
// below it, the label at (1, 482)-(48, 491) of the strip; its band 3 above.
const QRect kNameLabel(QPoint(2 + 1, 29 + 17 + 482), QPoint(2 + 48, 29 + 17 + 491));
const QPoint kBandPixel(2 + 24, 29 + 17 + 480);

QString settingsPath()
{
    return QDir(NS_KXUtilities::appDataFolder()).filePath(QStringLiteral("kx460_setting.xml"));
}

// Attribute `name` of the first element `element` whose `match` is `value`,
// below the element `within` (anywhere when empty).
QString attributeIn(const QString &element, const QString &name, const QString &match,
                    const QString &value, const QString &within = QString())
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    int inside = within.isEmpty() ? 1 : 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && reader.name() == within)
            ++inside;
        else if (token == QXmlStreamReader::EndElement && reader.name() == within)
            --inside;
        if (token == QXmlStreamReader::StartElement && inside > 0 && reader.name() == element
            && reader.attributes().value(match) == value)
            return reader.attributes().value(name).toString();
    }
    return {};
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

} // namespace

class TstEndToEndNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void renameColourStoreAndStartAgain();

private:
    void startEditor(int scale = 1);
    void quitEditor();
    bool keyUntil(const QString &keys, const std::function<bool()> &done);
    QImage shot(const QString &name);

    EditorSession m_session;
    ScreenWindow m_window;
    quint16 m_oscPort = 0;
};

void TstEndToEndNames::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    if (QStandardPaths::findExecutable(QStringLiteral("oscsend")).isEmpty())
        QFAIL("oscsend is needed (scripts/setup-deps.sh installs it)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_oscPort = freeUdpPort();
    QSettings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"))
        .setValue(QStringLiteral("RemoteOscPort"), m_oscPort);
    QFile::remove(settingsPath());
    m_session.startDevice({}, {QStringLiteral("xdotool"), QStringLiteral("oscsend")});
}

void TstEndToEndNames::cleanupTestCase()
{
    m_session.stopAll();
}

void TstEndToEndNames::startEditor(int scale)
{
    if (scale != 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    m_session.startEditor();
    qunsetenv("QT_SCALE_FACTOR");
    if (QTest::currentTestFailed())
        return;
    std::optional<ScreenWindow> window;
    QTRY_VERIFY_WITH_TIMEOUT(
        (window = windowSized(m_session.editor().processId(), kMainWindowSize * scale)), 15000);
    m_window = *window;
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    QTest::qWait(500); // the first repaints
}

void TstEndToEndNames::quitEditor()
{
    // SIGTERM closes the window as its close button does.
    m_session.editor().terminate();
    QVERIFY(m_session.editor().waitForFinished(10000));
    QCOMPARE(m_session.editor().exitStatus(), QProcess::NormalExit);
}

bool TstEndToEndNames::keyUntil(const QString &keys, const std::function<bool()> &done)
{
    return EndToEnd::keyUntil(m_window.id, keys, done);
}

QImage TstEndToEndNames::shot(const QString &name)
{
    // The whole screen comes back; the window's part is what is kept.
    return grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"),
                      m_window.rect)
        .copy(m_window.rect)
        .convertToFormat(QImage::Format_RGB32);
}

void TstEndToEndNames::renameColourStoreAndStartAgain()
{
    startEditor();
    if (QTest::currentTestFailed())
        return;
    const QPoint label = m_window.rect.topLeft() + kNameLabel.center();

    // Double-click: the in-place editor; type the name, Return.
    xdotool({"windowactivate", "--sync", m_window.id});
    movePointer(label);
    xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    QTest::qWait(300);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "20", "Kick"});
    xdotool({"key", "--clearmodifiers", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(attributeIn("Label", "name", "of", "ANLG1", "Dev"),
                              QStringLiteral("Kick"), 8000);

    // Right-click: "Rename...", "Colour" (its list: "No colour", "Red", ...),
    // "Reset name". Red.
    movePointer(label);
    xdotool({"click", "3"});
    QTest::qWait(400);
    xdotool({"key", "--clearmodifiers", "Down", "Down", "Right"});
    QTest::qWait(300);
    xdotool({"key", "--clearmodifiers", "Down", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(attributeIn("Label", "colour", "of", "ANLG1", "Dev"),
                              QStringLiteral("0"), 8000);

    // Ctrl+T: the store dialog; the scene is "Named".
    std::optional<ScreenWindow> dialog;
    QVERIFY(keyUntil(QStringLiteral("ctrl+t"), [&] {
        return (dialog = windowSized(m_session.editor().processId(), kStoreDialogSize)).has_value();
    }));
    xdotool({"windowactivate", "--sync", dialog->id});
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "20", "Named"});
    xdotool({"key", "--clearmodifiers", "Return"});
    xdotool({"key", "--clearmodifiers", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(attributeIn("Scene", "name", "No", "1"), QStringLiteral("Named"),
                              8000);
    QCOMPARE(attributeIn("Label", "name", "of", "ANLG1", "SceneData"), QStringLiteral("Kick"));

    xdotool({"mousemove", "0", "0"});
    QTest::qWait(300);
    const QImage before = shot(QStringLiteral("mixer-names-1x"));
    const QColor red = QColor::fromRgb(NamePalette::rgb(0));
    QCOMPARE(QColor(before.pixel(kBandPixel)), red);
    quitEditor();

    // Started again: the name and the colour are back.
    QCOMPARE(attributeIn("Label", "name", "of", "ANLG1", "Dev"), QStringLiteral("Kick"));
    startEditor();
    if (QTest::currentTestFailed())
        return;
    const QImage after = shot(QStringLiteral("mixer-names-restarted"));
    QCOMPARE(QColor(after.pixel(kBandPixel)), red);
    const QRect labelAndBand = kNameLabel.adjusted(0, -3, 0, 0);
    QCOMPARE(after.copy(labelAndBand), before.copy(labelAndBand));

    // The name is an OSC address: the same level as through the device key.
    QFile tokenFile(qEnvironmentVariable("XDG_RUNTIME_DIR")
                    + QStringLiteral("/kx460-remote-token.%1").arg(::geteuid()));
    QVERIFY2(tokenFile.open(QIODevice::ReadOnly), qPrintable(tokenFile.fileName()));
    const QString token = QString::fromLatin1(tokenFile.readAll()).trimmed();
    const QString osc = QString::number(m_oscPort);
    QVERIFY(!vdevctl({"set", "16", "0", "0"}).isNull());
    QVERIFY(!vdevctl({"set", "16", "1", "0"}).isNull());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QProcess::execute(QStringLiteral("oscsend"),
                              {"127.0.0.1", osc, "/mix/1/input/ANLG2/fader", "fs", "-6", token});
            return vdevctl({"get", "16", "1"}) != QLatin1String("0");
        }(),
        8000);
    QCOMPARE(QProcess::execute(QStringLiteral("oscsend"),
                               {"127.0.0.1", osc, "/mix/1/input/Kick/fader", "fs", "-6", token}),
             0);
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "0"}), vdevctl({"get", "16", "1"}), 5000);
    // Names set over OSC are kept as well.
    QCOMPARE(QProcess::execute(QStringLiteral("oscsend"),
                               {"127.0.0.1", osc, "/input/ANLG2/name", "ss", "Snare", token}),
             0);
    QCOMPARE(QProcess::execute(QStringLiteral("oscsend"),
                               {"127.0.0.1", osc, "/mix/2/name", "ss", "Drummer", token}),
             0);
    QTRY_COMPARE_WITH_TIMEOUT(attributeIn("Label", "name", "of", "MIX2", "Dev"),
                              QStringLiteral("Drummer"), 8000);
    QCOMPARE(attributeIn("Label", "name", "of", "ANLG2", "Dev"), QStringLiteral("Snare"));
    quitEditor();

    // The same at 200 %, placed afresh: the position the window had at
    // 100 % would put half of it beyond the screen.
    {
        QSettings preferences(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"));
        preferences.remove(QStringLiteral("x"));
        preferences.remove(QStringLiteral("y"));
    }
    startEditor(2);
    if (QTest::currentTestFailed())
        return;
    // The first paint at 200 % takes a while: the band shows once it is done.
    const auto windowPixel = [this](QPoint at) {
        return QColor(QGuiApplication::primaryScreen()
                          ->grabWindow(WId(m_window.id.toULongLong()))
                          .toImage()
                          .pixel(at));
    };
    QTRY_COMPARE_WITH_TIMEOUT(windowPixel(kBandPixel * 2), red, 15000);
    QCOMPARE(QColor(shot(QStringLiteral("mixer-names-2x")).pixel(kBandPixel * 2)), red);
    quitEditor();
}

QTEST_MAIN(TstEndToEndNames)
#include "tst_e2e_names.moc"
