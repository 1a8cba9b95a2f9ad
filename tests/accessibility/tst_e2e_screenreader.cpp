// End to end on an X display with a private D-Bus session: the real editor
// against the real virtual device, read over AT-SPI by a separate process
// (read_tree.py, the way a screen reader reads it). A strip, the master
// section and the mix tabs are named groups of named controls with their
// roles and values; the scene store dialog opens by the reader's press
// action and is a named dialog of named controls; a fader moved on the device
// (kx460-vdevctl set) is announced with its new value and the device's text
// (the "valuetext" attribute).
// Controls of a view that is not on screen are neither showing nor focusable,
// and Tab in the setup view stays in that view.
//
// Then the real screen reader (Orca, speech written to its debug log) works
// the editor by keyboard and pointer, and what it would speak is checked: a
// fader stepped with the arrows in decibels, the mix switch, a meter under the
// pointer, a channel silenced by a solo, the scene store dialog.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

using namespace EndToEnd;

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

// The first node of a tree with this name, or an empty object.
QJsonObject findNamed(const QJsonObject &node, const QString &name)
{
    if (node.value(QLatin1String("name")).toString() == name)
        return node;
    for (const QJsonValue &child : node.value(QLatin1String("children")).toArray()) {
        const QJsonObject found = findNamed(child.toObject(), name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// The first node with this name and role, or an empty object.
QJsonObject findNamedRole(const QJsonObject &node, const QString &name, const QString &role)
{
    if (node.value(QLatin1String("name")).toString() == name
        && node.value(QLatin1String("role")).toString() == role)
        return node;
    for (const QJsonValue &child : node.value(QLatin1String("children")).toArray()) {
        const QJsonObject found = findNamedRole(child.toObject(), name, role);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QJsonObject childNamed(const QJsonObject &group, const QString &name)
{
    for (const QJsonValue &child : group.value(QLatin1String("children")).toArray())
        if (child.toObject().value(QLatin1String("name")).toString() == name)
            return child.toObject();
    return {};
}

QString role(const QJsonObject &node)
{
    return node.value(QLatin1String("role")).toString();
}

// The "valuetext" attribute a reader speaks in place of the number.
QString valueText(const QJsonObject &node)
{
    return node.value(QLatin1String("attributes"))
        .toObject()
        .value(QLatin1String("valuetext"))
        .toString();
}

bool hasState(const QJsonObject &node, const QString &state)
{
    return node.value(QLatin1String("states")).toArray().contains(state);
}

// Nodes without a name, or named after an implementation class.
void collectUnnamed(const QJsonObject &node, QStringList &out, const QString &path)
{
    static const QStringList kClassNames = {
        "MuteButton", "SoloButton", "CDial",          "Fader",     "FaderField",
        "PanField",   "SendField",  "DialController", "NameLabel", "InputIcon"};
    const QString name = node.value(QLatin1String("name")).toString();
    const QString here =
        path + QLatin1Char('/') + name + QLatin1Char('[') + role(node) + QLatin1Char(']');
    if (name.isEmpty() || kClassNames.contains(name))
        out << here;
    for (const QJsonValue &child : node.value(QLatin1String("children")).toArray())
        collectUnnamed(child.toObject(), out, here);
}

// The device's display text of a parameter, from "kx460-vdevctl dump" (lines
// "id channel value text").
QString deviceText(int id, int channel)
{
    const QString prefix = QStringLiteral("%1 %2 ").arg(id).arg(channel);
    for (const QString &line : vdevctl({QStringLiteral("dump")}).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            return line.section(QLatin1Char(' '), 3).trimmed();
    return QString();
}

} // namespace

class TstEndToEndScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stripSectionAndTabs();
    void dialogOpenedByTheReader();
    void deviceChangeIsAnnounced();
    void meterTellsTheLevel();
    void hiddenViewsHideTheirControls();
    void readerSpeaksFaderSteps();
    void readerAnnouncesTheMix();
    void readerReadsAMeter();
    void readerSaysSilencedBySolo();
    void readerInTheStoreDialog();
    void readerInTheImportDialog();
    void readerInTheFileMenuAndAMessageBox();

private:
    // Starts Orca once (speech to its debug log only) and brings the editor's
    // window to the front.
    void startReader();
    // Everything Orca spoke from log offset `from` on, one utterance a line.
    QStringList spokenSince(qint64 from) const;
    qint64 logSize() const { return QFileInfo(m_readerLog).size(); }
    // Waits until Orca has spoken a line containing `fragment` since `from`.
    bool waitForSpeech(qint64 from, const QString &fragment, int timeoutMs = 20000) const;
    // The mixer view on screen, the reader running.
    void showMixerView();
    void key(const QString &keys);
    QJsonObject findByName(const QString &name);
    QJsonObject readTree(const QStringList &more = {});
    // Reads the tree until `done` holds (five reads at most): the last read.
    QJsonObject readUntil(const std::function<bool(const QJsonObject &)> &done);
    QString reader(const QStringList &arguments, int timeoutMs = 30000);

    QProcess m_bus;
    EditorSession m_session;
    QProcess m_reader;
    QString m_readerLog;
    QString m_window;
};

void TstEndToEndScreenReader::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    for (const char *tool : {"dbus-daemon", "xdotool"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
    QVERIFY2(QFileInfo::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")),
             "at-spi2-core is not installed");
    QVERIFY2(QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import pyatspi")})
                 == 0,
             "python3-pyatspi is not installed");

    // A session bus of our own; the accessibility bus starts on it on demand
    // and ends with it.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    QVERIFY(m_bus.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");

    m_session.start();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 20000);
}

void TstEndToEndScreenReader::cleanupTestCase()
{
    if (m_reader.state() != QProcess::NotRunning) {
        m_reader.terminate();
        if (!m_reader.waitForFinished(5000))
            m_reader.kill();
        m_reader.waitForFinished();
    }
    m_session.stopAll();
    if (m_bus.state() != QProcess::NotRunning) {
        m_bus.terminate();
        if (!m_bus.waitForFinished(5000))
            m_bus.kill();
        m_bus.waitForFinished();
    }
}

QString TstEndToEndScreenReader::reader(const QStringList &arguments, int timeoutMs)
{
    QProcess python;
    python.start(
        kPython,
        QStringList{QStringLiteral(KX_TREE_READER), QString::number(m_session.editor().processId())}
            + arguments);
    if (!python.waitForFinished(timeoutMs) || python.exitCode() != 0) {
        qWarning() << "reader:" << python.readAllStandardError();
        return QString();
    }
    return QString::fromUtf8(python.readAllStandardOutput());
}

QJsonObject TstEndToEndScreenReader::readTree(const QStringList &more)
{
    const QString json = reader(more);
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonObject TstEndToEndScreenReader::readUntil(const std::function<bool(const QJsonObject &)> &done)
{
    // Each read walks the whole tree over the bus (a second or two).
    QJsonObject tree;
    for (int attempt = 0; attempt < 5; ++attempt) {
        tree = readTree();
        if (done(tree))
            break;
        QTest::qWait(300);
    }
    return tree;
}

void TstEndToEndScreenReader::stripSectionAndTabs()
{
    QVERIFY(!vdevctl({QStringLiteral("set"), QStringLiteral("106"), QStringLiteral("0"),
                      QStringLiteral("20")})
                 .isNull());
    const QJsonObject tree = readUntil([](const QJsonObject &read) {
        return findNamed(read, QStringLiteral("Master reverb time")).value("value").toDouble()
            == 20.0;
    });
    QVERIFY(!tree.isEmpty());
    const QJsonObject window = findNamed(tree, QStringLiteral("ctrlDesk KX460"));
    QCOMPARE(role(window), QStringLiteral("frame"));

    QStringList unnamed;
    collectUnnamed(window, unnamed, QString());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));

    // A strip: a named group of the strip's controls, by role.
    const QJsonObject strip = findNamed(window, QStringLiteral("ADAT A3 strip"));
    QCOMPARE(role(strip), QStringLiteral("panel"));
    const QList<QPair<const char *, const char *>> stripControls = {
        {"ADAT A3 fader", "slider"},   {"ADAT A3 fader value", "spin button"},
        {"ADAT A3 pan", "dial"},       {"ADAT A3 mute", "check box"},
        {"ADAT A3 solo", "check box"}, {"ADAT A3 reverb send", "dial"}};
    for (const auto &[name, kind] : stripControls)
        QCOMPARE(role(childNamed(strip, QLatin1String(name))), QLatin1String(kind));
    // A level's text, as the reader speaks it: the device's with the unit.
    const QJsonObject fader = childNamed(strip, QStringLiteral("ADAT A3 fader"));
    QCOMPARE(valueText(fader), deviceText(16, 10) + QStringLiteral(" dB"));

    // A section: the master with its reverb, values with the device's text.
    const QJsonObject master = findNamed(window, QStringLiteral("Master"));
    QCOMPARE(role(master), QStringLiteral("panel"));
    const QJsonObject time = childNamed(master, QStringLiteral("Master reverb time"));
    QCOMPARE(role(time), QStringLiteral("dial"));
    QCOMPARE(time.value("value").toDouble(), 20.0);
    // A text that carries its unit ("2.0s") stays as the device gives it.
    QCOMPARE(valueText(time), deviceText(106, 0));
    QVERIFY(!valueText(time).isEmpty());
    QCOMPARE(role(childNamed(master, QStringLiteral("Master fader"))), QStringLiteral("slider"));

    // The mix tabs: page tabs, the current one selected.
    const QJsonObject mixes = findNamed(window, QStringLiteral("Mixes"));
    for (int i = 1; i <= 4; ++i) {
        const QJsonObject tab = childNamed(mixes, QStringLiteral("Mix %1").arg(i));
        QCOMPARE(role(tab), QStringLiteral("page tab"));
        QCOMPARE(hasState(tab, QStringLiteral("selected")), i == 1);
    }
    // The mixer says which mix it edits.
    QCOMPARE(role(findNamed(window, QStringLiteral("Mixer, Mix 1"))), QStringLiteral("panel"));
}

void TstEndToEndScreenReader::dialogOpenedByTheReader()
{
    QVERIFY(!reader({QStringLiteral("--press"), QStringLiteral("Store Scene")}).isNull());
    // The dialog is a window of its own: a child of the application.
    const QJsonObject dialog =
        childNamed(readUntil([](const QJsonObject &read) {
                       return !childNamed(read, QStringLiteral("Store Scene")).isEmpty();
                   }),
                   QStringLiteral("Store Scene"));
    QCOMPARE(role(dialog), QStringLiteral("dialog"));
    QCOMPARE(role(childNamed(dialog, QStringLiteral("OK"))), QStringLiteral("push button"));
    QCOMPARE(role(childNamed(dialog, QStringLiteral("Cancel"))), QStringLiteral("push button"));
    QCOMPARE(role(childNamed(dialog, QStringLiteral("Scenes"))), QStringLiteral("list"));
    QStringList unnamed;
    collectUnnamed(dialog, unnamed, QString());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));

    // The dialog opens editing the scene name; Escape ends the editing, then
    // the reader presses Cancel.
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QVERIFY(!reader({QStringLiteral("--press"), QStringLiteral("Cancel")}).isNull());
    QVERIFY(childNamed(readUntil([](const QJsonObject &read) {
                           return childNamed(read, QStringLiteral("Store Scene")).isEmpty();
                       }),
                       QStringLiteral("Store Scene"))
                .isEmpty());
}

void TstEndToEndScreenReader::deviceChangeIsAnnounced()
{
    QProcess listener;
    listener.start(kPython,
                   {QStringLiteral(KX_TREE_READER), QString::number(m_session.editor().processId()),
                    QStringLiteral("--listen"), QStringLiteral("ANLG 2 fader"),
                    QStringLiteral("--seconds"), QStringLiteral("15")});
    QVERIFY(listener.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(listener.canReadLine(), 20000);
    QCOMPARE(listener.readLine().trimmed(), QByteArray("listening"));

    QVERIFY(!vdevctl({QStringLiteral("set"), QStringLiteral("16"), QStringLiteral("1"),
                      QStringLiteral("60")})
                 .isNull());
    QTRY_VERIFY_WITH_TIMEOUT(listener.canReadLine(), 10000);
    const QJsonObject event = QJsonDocument::fromJson(listener.readLine()).object();
    listener.kill();
    listener.waitForFinished();
    QCOMPARE(event.value("name").toString(), QStringLiteral("ANLG 2 fader"));
    QCOMPARE(event.value("value").toDouble(), 60.0);
    // The text the reader reads with the event is already the new one.
    QCOMPARE(event.value("valuetext").toString(), deviceText(16, 1) + QStringLiteral(" dB"));

    // Read again: the value and the device's text of the new level.
    const QJsonObject fader = findNamed(readTree(), QStringLiteral("ANLG 2 fader"));
    QCOMPARE(fader.value("value").toDouble(), 60.0);
    QCOMPARE(valueText(fader), deviceText(16, 1) + QStringLiteral(" dB"));
}

void TstEndToEndScreenReader::meterTellsTheLevel()
{
    // A sine with peaks at -12 dBFS on ADAT A3 (parameter channel 10).
    QVERIFY(!vdevctl({QStringLiteral("signal"), QStringLiteral("10"), QStringLiteral("sine"),
                      QStringLiteral("-12")})
                 .isNull());
    const auto meterOf = [](const QJsonObject &tree) {
        return childNamed(findNamed(tree, QStringLiteral("ADAT A3 strip")),
                          QStringLiteral("ADAT A3 meter"));
    };
    const QRegularExpression level(QStringLiteral("^-1[12]\\.\\d dB"));
    const auto description = [&](const QJsonObject &tree) {
        return meterOf(tree).value("description").toString();
    };
    QJsonObject tree = readUntil(
        [&](const QJsonObject &read) { return level.match(description(read)).hasMatch(); });
    const QJsonObject meter = meterOf(tree);
    QCOMPARE(role(meter), QStringLiteral("level bar"));
    QVERIFY2(level.match(valueText(meter)).hasMatch(), qPrintable(valueText(meter)));
    QVERIFY2(level.match(description(tree)).hasMatch(), qPrintable(description(tree)));
    const double value = meter.value("value").toDouble();
    QVERIFY2(value >= -13.0 && value <= -11.0, qPrintable(QString::number(value)));

    // Silence: the meter says so once the device's peak hold has fallen.
    QVERIFY(
        !vdevctl({QStringLiteral("signal"), QStringLiteral("10"), QStringLiteral("off")}).isNull());
    tree = readUntil(
        [&](const QJsonObject &read) { return description(read) == QLatin1String("no signal"); });
    QCOMPARE(description(tree), QStringLiteral("no signal"));
}

void TstEndToEndScreenReader::key(const QString &keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), keys});
}

QJsonObject TstEndToEndScreenReader::findByName(const QString &name)
{
    return findNamed(readTree(), name);
}

void TstEndToEndScreenReader::hiddenViewsHideTheirControls()
{
    const ScreenWindow window = mainWindow();
    QVERIFY(!window.id.isEmpty());
    m_window = window.id;
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});

    // The setup view covers the mixer: none of its controls is showing or
    // focusable (hidden, the row leaves the tree altogether).
    const auto setupView = [this] {
        return !findNamedRole(readTree(), QStringLiteral("Setup"), QStringLiteral("panel"))
                    .isEmpty();
    };
    QVERIFY(keyUntil(m_window, QStringLiteral("alt+s"), setupView));
    for (const char *name : {"ANLG 1 fader", "ANLG 1 mute", "Master fader", "Mix 2"}) {
        const QJsonObject node = findByName(QLatin1String(name));
        QVERIFY2(!hasState(node, QStringLiteral("showing")), name);
        QVERIFY2(!hasState(node, QStringLiteral("focusable")), name);
    }
    // Tab walks the tool area and the setup view only.
    const QJsonArray stops =
        QJsonDocument::fromJson(reader({QStringLiteral("--walk"), QStringLiteral("Tab"),
                                        QStringLiteral("--count"), QStringLiteral("40")},
                                       60000)
                                    .toUtf8())
            .array();
    QVERIFY(stops.size() >= 30);
    int inSetup = 0;
    for (const QJsonValue &stop : stops) {
        const QStringList groups =
            stop.toObject().value(QLatin1String("groups")).toVariant().toStringList();
        const QString name = stop.toObject().value(QLatin1String("name")).toString();
        QVERIFY2(groups.contains(QStringLiteral("Setup"))
                     || groups.contains(QStringLiteral("Tool area")),
                 qPrintable(name + QStringLiteral(" in ") + groups.join(QLatin1Char('/'))));
        if (groups.contains(QStringLiteral("Setup")))
            ++inSetup;
    }
    QVERIFY2(inSetup >= 10, qPrintable(QString::number(inSetup)));

    // The meter view shows the lower part of the strips: the pan is out of
    // sight (neither showing nor focusable), the fader is in it.
    QVERIFY(keyUntil(m_window, QStringLiteral("alt+l"), [&] {
        return !setupView() && !findByName(QStringLiteral("Meters")).isEmpty();
    }));
    const QJsonObject pan = findByName(QStringLiteral("ANLG 1 pan"));
    QVERIFY(!pan.isEmpty());
    QVERIFY(!hasState(pan, QStringLiteral("showing")));
    QVERIFY(!hasState(pan, QStringLiteral("focusable")));
    const QJsonObject fader = findByName(QStringLiteral("ANLG 1 fader"));
    QVERIFY(hasState(fader, QStringLiteral("showing")));
    QVERIFY(hasState(fader, QStringLiteral("focusable")));
    QVERIFY(keyUntil(m_window, QStringLiteral("alt+m"), [this] {
        return hasState(findByName(QStringLiteral("ANLG 1 pan")), QStringLiteral("showing"));
    }));
}

void TstEndToEndScreenReader::startReader()
{
    if (m_reader.state() == QProcess::Running)
        return;
    const QString orca = QStandardPaths::findExecutable(QStringLiteral("orca"));
    if (orca.isEmpty())
        QFAIL("orca is not installed");
    // Preferences of its own: no first-start questions, the pointer read as
    // it moves (mouse review) with the description of what it rests on (a
    // meter's level; Orca's "present tooltips"), speech to the debug log only.
    const QString prefs = QDir::home().filePath(QStringLiteral("orca-prefs"));
    QVERIFY(QDir().mkpath(prefs));
    QFile settings(prefs + QStringLiteral("/user-settings.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(
        R"({"general": {"enableMouseReview": true, "presentToolTips": true, "firstStart": false},
 "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}})");
    settings.close();
    m_readerLog = QDir::home().filePath(QStringLiteral("orca-debug.log"));
    m_reader.setProcessChannelMode(QProcess::MergedChannels);
    m_reader.setStandardOutputFile(QDir::home().filePath(QStringLiteral("orca.out")));
    const auto started = [this] {
        QFile log(m_readerLog);
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("Startup complete");
    };
    // On a loaded machine Orca now and then has still not finished starting
    // minutes later; it is started afresh, up to three times.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QFile::remove(m_readerLog);
        m_reader.start(kPython,
                       {QStringLiteral(KX_ORCA_RUNNER), QStringLiteral("-u"), prefs,
                        QStringLiteral("-d"), QStringLiteral("speech"),
                        QStringLiteral("--debug-file"), m_readerLog});
        QVERIFY(m_reader.waitForStarted());
        if (QTest::qWaitFor(started, 45000))
            break;
        qWarning("Orca did not finish starting (attempt %d)", attempt);
        m_reader.kill();
        m_reader.waitForFinished();
    }
    QVERIFY2(started(), "Orca did not finish starting in three attempts");
    if (m_window.isEmpty())
        m_window = mainWindow().id;
    QVERIFY(!m_window.isEmpty());
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_window});
    // Orca follows the active window.
    QVERIFY(waitForSpeech(0, QStringLiteral("ctrlDesk KX460")));
}

void TstEndToEndScreenReader::showMixerView()
{
    startReader();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(keyUntil(m_window, QStringLiteral("alt+m"), [this] {
        return hasState(findByName(QStringLiteral("ANLG 1 pan")), QStringLiteral("showing"));
    }));
}

QStringList TstEndToEndScreenReader::spokenSince(qint64 from) const
{
    QFile log(m_readerLog);
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
        return {};
    // "SPEECH OUTPUT: 'text'{voice...}", a voice name or a space before it.
    static const QRegularExpression spoken(
        QStringLiteral("SPEECH OUTPUT: '(.*)'\\s*(?:voice=\\S+\\s*)?\\{"));
    QStringList lines;
    for (const QByteArray &line : log.readAll().split('\n')) {
        const QRegularExpressionMatch match = spoken.match(QString::fromUtf8(line));
        if (match.hasMatch())
            lines << match.captured(1);
    }
    return lines;
}

bool TstEndToEndScreenReader::waitForSpeech(qint64 from, const QString &fragment,
                                            int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    do {
        for (const QString &line : spokenSince(from))
            if (line.contains(fragment))
                return true;
        QTest::qWait(200);
    } while (clock.elapsed() < timeoutMs);
    qWarning() << "spoken:" << spokenSince(from);
    return false;
}

void TstEndToEndScreenReader::readerSpeaksFaderSteps()
{
    showMixerView();
    if (QTest::currentTestFailed())
        return;
    // 96 is one step above -4.00 dB on the device's law.
    QVERIFY(!vdevctl({QStringLiteral("set"), QStringLiteral("16"), QStringLiteral("0"),
                      QStringLiteral("96")})
                 .isNull());
    qint64 from = logSize();
    QVERIFY(!reader({QStringLiteral("--focus"), QStringLiteral("ANLG 1 fader")}).isNull());
    QVERIFY(waitForSpeech(from, QStringLiteral("ANLG 1 fader slider")));

    const QList<QPair<const char *, int>> steps = {{"Down", 95}, {"End", 127}, {"Home", 0}};
    for (const auto &[keys, value] : steps) {
        from = logSize();
        key(QLatin1String(keys));
        QTRY_COMPARE_WITH_TIMEOUT(dump().value({16, 0}), value, 5000);
        const QString text = deviceText(16, 0) + QStringLiteral(" dB");
        QVERIFY2(waitForSpeech(from, text), qPrintable(text));
    }
    QCOMPARE(deviceText(16, 0), QStringLiteral("-inf"));
    // The Down step: the device's text with its unit, never the raw step.
    QVERIFY(spokenSince(0).contains(QStringLiteral("-4.00 dB")));
    QVERIFY(!spokenSince(0).contains(QStringLiteral("95")));
}

void TstEndToEndScreenReader::readerAnnouncesTheMix()
{
    showMixerView();
    if (QTest::currentTestFailed())
        return;
    qint64 from = logSize();
    key(QStringLiteral("ctrl+2"));
    QVERIFY(waitForSpeech(from, QStringLiteral("Mix 2")));
    // The selected tab and the mixer's name say so too.
    QVERIFY(hasState(findByName(QStringLiteral("Mix 2")), QStringLiteral("selected")));
    QVERIFY(!hasState(findByName(QStringLiteral("Mix 1")), QStringLiteral("selected")));
    QVERIFY(!findByName(QStringLiteral("Mixer, Mix 2")).isEmpty());
    from = logSize();
    key(QStringLiteral("ctrl+1"));
    QVERIFY(waitForSpeech(from, QStringLiteral("Mix 1")));
}

void TstEndToEndScreenReader::readerReadsAMeter()
{
    showMixerView();
    if (QTest::currentTestFailed())
        return;
    // A sine with peaks at -12 dBFS on ANLG 3 (parameter channel 2); the
    // pointer rests on its meter.
    QVERIFY(!vdevctl({QStringLiteral("signal"), QStringLiteral("2"), QStringLiteral("sine"),
                      QStringLiteral("-12")})
                 .isNull());
    QTRY_VERIFY_WITH_TIMEOUT(findByName(QStringLiteral("ANLG 3 meter"))
                                 .value(QLatin1String("attributes"))
                                 .toObject()
                                 .value(QLatin1String("valuetext"))
                                 .toString()
                                 .contains(QStringLiteral(" dB")),
                             10000);
    const QJsonObject meter = findByName(QStringLiteral("ANLG 3 meter"));
    QCOMPARE(role(meter), QStringLiteral("level bar"));
    // The meter lies below the strip's name, left of its icons; strips are
    // 51 pixels apart.
    const qint64 from = logSize();
    movePointer(geometryOf(m_window).topLeft() + QPoint(11 + 2 * 51, 102));
    QVERIFY(waitForSpeech(from, QStringLiteral("ANLG 3 meter level bar")));
    // The name and role, then the level (as one utterance or the next).
    static const QRegularExpression level(
        QStringLiteral("ANLG 3 meter level bar\\.\\s+-1[12]\\.\\d dB"));
    QTRY_VERIFY2_WITH_TIMEOUT(level.match(spokenSince(from).join(QLatin1Char(' '))).hasMatch(),
                              qPrintable(spokenSince(from).join(QLatin1Char('|'))), 5000);
    vdevctl({QStringLiteral("signal"), QStringLiteral("2"), QStringLiteral("off")});
}

void TstEndToEndScreenReader::readerSaysSilencedBySolo()
{
    showMixerView();
    if (QTest::currentTestFailed())
        return;
    // Solo ANLG 1 with the keyboard: ANLG 2 falls silent because of it.
    qint64 from = logSize();
    QVERIFY(!reader({QStringLiteral("--focus"), QStringLiteral("ANLG 1 solo")}).isNull());
    QVERIFY(waitForSpeech(from, QStringLiteral("ANLG 1 solo check box")));
    key(QStringLiteral("space"));
    QTRY_COMPARE_WITH_TIMEOUT(dump().value({7, 0}), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(dump().value({11, 1}), 0, 5000);
    from = logSize();
    QVERIFY(!reader({QStringLiteral("--focus"), QStringLiteral("ANLG 2 mute")}).isNull());
    QVERIFY(waitForSpeech(from, QStringLiteral("silenced by solo")));
    // Released, the mute is the user's own again and says nothing more.
    QVERIFY(!reader({QStringLiteral("--focus"), QStringLiteral("ANLG 1 solo")}).isNull());
    key(QStringLiteral("space"));
    QTRY_COMPARE_WITH_TIMEOUT(dump().value({11, 1}), 1, 5000);
    from = logSize();
    QVERIFY(!reader({QStringLiteral("--focus"), QStringLiteral("ANLG 2 mute")}).isNull());
    QVERIFY(waitForSpeech(from, QStringLiteral("ANLG 2 mute check box")));
    QVERIFY(
        !spokenSince(from).join(QLatin1Char('\n')).contains(QStringLiteral("silenced by solo")));
}

void TstEndToEndScreenReader::readerInTheStoreDialog()
{
    showMixerView();
    if (QTest::currentTestFailed())
        return;
    qint64 from = logSize();
    key(QStringLiteral("ctrl+t"));
    QVERIFY(waitForSpeech(from, QStringLiteral("Store Scene")));
    // The dialog opens editing the name; Return ends the editing and leaves
    // the focus in the slot list.
    key(QStringLiteral("Return"));
    // Tab reaches OK, Cancel and Close and comes round to the list: one Tab
    // at a time, each spoken before the next (a Tab too many would leave the
    // list again).
    for (const char *stop :
         {"OK push button", "Cancel push button", "Close push button", "Scenes."}) {
        from = logSize();
        key(QStringLiteral("Tab"));
        QVERIFY2(waitForSpeech(from, QLatin1String(stop)), stop);
    }
    // The slot list: its items are the slots, by number and name; entering
    // the list reads the current one and the arrows read the others.
    const QJsonArray items =
        childNamed(childNamed(readTree(), QStringLiteral("Store Scene")), QStringLiteral("Scenes"))
            .value(QLatin1String("children"))
            .toArray();
    QVERIFY(items.size() > 2);
    int current = -1;
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(role(items.at(i).toObject()), QStringLiteral("list item"));
        if (hasState(items.at(i).toObject(), QStringLiteral("selected")))
            current = i;
    }
    QVERIFY(current >= 0 && current + 1 < items.size());
    // Entering the list reads the slot the highlight is on, after the list.
    const QString here = items.at(current).toObject().value(QLatin1String("name")).toString();
    QVERIFY2(waitForSpeech(from, here), qPrintable(here));
    const QStringList entering = spokenSince(from);
    const auto firstWith = [&entering](const QString &text) {
        for (int i = 0; i < entering.size(); ++i)
            if (entering.at(i).contains(text))
                return i;
        return -1;
    };
    QVERIFY2(firstWith(here) > firstWith(QStringLiteral("Scenes.")),
             qPrintable(entering.join(QLatin1Char('|'))));
    const QString below = items.at(current + 1).toObject().value(QLatin1String("name")).toString();
    QVERIFY2(below.startsWith(QString::number(current + 2) + QLatin1Char(' ')), qPrintable(below));
    from = logSize();
    key(QStringLiteral("Down"));
    QVERIFY2(waitForSpeech(from, below), qPrintable(below));
    const QString back = items.at(current).toObject().value(QLatin1String("name")).toString();
    from = logSize();
    key(QStringLiteral("Up"));
    QVERIFY2(waitForSpeech(from, back), qPrintable(back));
    // Storing confirms what was stored.
    from = logSize();
    key(QStringLiteral("Return"));
    QVERIFY(waitForSpeech(from, QStringLiteral("Scene %1 \"").arg(current + 1)));
    QVERIFY(waitForSpeech(from, QStringLiteral("stored")));
}

void TstEndToEndScreenReader::readerInTheImportDialog()
{
    showMixerView();
    if (QTest::currentTestFailed())
        return;
    const QString file = QDir::home().filePath(QStringLiteral("import.KX460"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><KX460File><Header>KX460 File"
                  "</Header><Version>1.1.0</Version><SceneData/></KX460File>");
    }
    // Ctrl+I: the open dialog, the file's path typed into its name field.
    const qint64 editor = m_session.editor().processId();
    const qint64 beforeDialog = logSize();
    QVERIFY(keyUntil(m_window, QStringLiteral("ctrl+i"),
                     [editor] { return windowsOf(editor).size() > 1; }));
    // Typed keys reach the name field once the dialog has the focus, which
    // Orca announces; a loaded machine takes its time.
    QVERIFY(waitForSpeech(beforeDialog, QStringLiteral("File name")));
    QTest::qWait(300);
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), file});
    qint64 from = logSize();
    key(QStringLiteral("Return"));
    QVERIFY(waitForSpeech(from, QStringLiteral("Import Scenes")));
    // The dialog opens in the file's list; its items are the file's slots.
    QVERIFY(waitForSpeech(from, QStringLiteral("Scenes in the file")));
    const QJsonObject dialog = childNamed(readTree(), QStringLiteral("Import Scenes"));
    const QJsonArray items = childNamed(dialog, QStringLiteral("Scenes in the file"))
                                 .value(QLatin1String("children"))
                                 .toArray();
    QVERIFY(items.size() > 2);
    QCOMPARE(role(items.at(0).toObject()), QStringLiteral("list item"));
    const QString second = items.at(1).toObject().value(QLatin1String("name")).toString();
    QVERIFY2(second.startsWith(QStringLiteral("2 ")), qPrintable(second));
    from = logSize();
    key(QStringLiteral("Down"));
    QVERIFY2(waitForSpeech(from, second), qPrintable(second));
    // Tab reaches every key and the program's list, and comes round.
    from = logSize();
    for (int i = 0; i < 8; ++i) {
        key(QStringLiteral("Tab"));
        QTest::qWait(300);
    }
    for (const char *stop :
         {"Import push button", "Open scene file push button", "Cancel push button",
          "Close push button", "Scenes.", "Scenes in the file."})
        QVERIFY2(waitForSpeech(from, QLatin1String(stop)), stop);
    from = logSize();
    key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(windowsOf(editor).size() == 1, 10000);
}

void TstEndToEndScreenReader::readerInTheFileMenuAndAMessageBox()
{
    showMixerView();
    if (QTest::currentTestFailed())
        return;
    // Alt+F: the menu opens with its first entry highlighted, and that is read.
    const qint64 editor = m_session.editor().processId();
    qint64 from = logSize();
    key(QStringLiteral("alt+f"));
    QVERIFY(waitForSpeech(from, QStringLiteral("Open")));
    from = logSize();
    key(QStringLiteral("Down"));
    QVERIFY(waitForSpeech(from, QStringLiteral("Save")));
    // Up twice goes round to the last entry, History..., and Down back round
    // to the first; then down to Initialize All Scenes.
    from = logSize();
    key(QStringLiteral("Up"));
    QVERIFY(waitForSpeech(from, QStringLiteral("Open")));
    from = logSize();
    key(QStringLiteral("Up"));
    QVERIFY(waitForSpeech(from, QStringLiteral("History...")));
    for (const char *entry : {"Open", "Save", "Import Scene", "Initialize All Scenes"}) {
        from = logSize();
        key(QStringLiteral("Down"));
        QVERIFY2(waitForSpeech(from, QLatin1String(entry)), entry);
    }
    // The question box: its title and text, then its keys on Tab.
    from = logSize();
    key(QStringLiteral("Return"));
    QVERIFY(waitForSpeech(from, QStringLiteral("alert ctrlDesk KX460")));
    QVERIFY(waitForSpeech(from, QStringLiteral("Initialize all scenes?")));
    QVERIFY(waitForSpeech(from, QStringLiteral("Yes push button")));
    from = logSize();
    key(QStringLiteral("Tab"));
    QVERIFY(waitForSpeech(from, QStringLiteral("No push button")));
    from = logSize();
    key(QStringLiteral("Tab"));
    QVERIFY(waitForSpeech(from, QStringLiteral("Yes push button")));
    // Escape answers No: the box goes, the main window is read again.
    from = logSize();
    key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(windowsOf(editor).size() == 1, 10000);
    QVERIFY(waitForSpeech(from, QStringLiteral("ctrlDesk KX460")));
}

QTEST_MAIN(TstEndToEndScreenReader)
#include "tst_e2e_screenreader.moc"
