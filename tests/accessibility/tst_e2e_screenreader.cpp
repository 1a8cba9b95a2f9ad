// End to end on an X display with a private D-Bus session: the real editor
// against the real virtual device, read over AT-SPI by a separate process
// (read_tree.py, the way a screen reader reads it). A strip, the master
// section and the mix tabs are named groups of named controls with their
// roles and values; the scene store dialog opens by the reader's press
// action and is a named dialog of named controls; a fader moved on the device
// (kx460-vdevctl set) is announced with its new value and the device's text.

#include "EditorSession.h"
#include "EndToEnd.h"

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

private:
    QJsonObject readTree(const QStringList &more = {});
    // Reads the tree until `done` holds (five reads at most): the last read.
    QJsonObject readUntil(const std::function<bool(const QJsonObject &)> &done);
    QString reader(const QStringList &arguments, int timeoutMs = 30000);

    QProcess m_bus;
    EditorSession m_session;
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
    const QJsonObject fader = childNamed(strip, QStringLiteral("ADAT A3 fader"));
    QCOMPARE(fader.value("description").toString(), deviceText(16, 10));

    // A section: the master with its reverb, values with the device's text.
    const QJsonObject master = findNamed(window, QStringLiteral("Master"));
    QCOMPARE(role(master), QStringLiteral("panel"));
    const QJsonObject time = childNamed(master, QStringLiteral("Master reverb time"));
    QCOMPARE(role(time), QStringLiteral("dial"));
    QCOMPARE(time.value("value").toDouble(), 20.0);
    QCOMPARE(time.value("description").toString(), deviceText(106, 0));
    QVERIFY(!time.value("description").toString().isEmpty());
    QCOMPARE(role(childNamed(master, QStringLiteral("Master fader"))), QStringLiteral("slider"));

    // The mix tabs: page tabs, the selected one checked.
    const QJsonObject mixes = findNamed(window, QStringLiteral("Mixes"));
    for (int i = 1; i <= 4; ++i) {
        const QJsonObject tab = childNamed(mixes, QStringLiteral("Mix %1").arg(i));
        QCOMPARE(role(tab), QStringLiteral("page tab"));
        QCOMPARE(hasState(tab, QStringLiteral("checked")), i == 1);
    }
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

    // Read again: the value and the device's text of the new level.
    const QJsonObject fader = findNamed(readTree(), QStringLiteral("ANLG 2 fader"));
    QCOMPARE(fader.value("value").toDouble(), 60.0);
    QCOMPARE(fader.value("description").toString(), deviceText(16, 1));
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
    QCOMPARE(role(meter), QStringLiteral("progress bar"));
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

QTEST_MAIN(TstEndToEndScreenReader)
#include "tst_e2e_screenreader.moc"
