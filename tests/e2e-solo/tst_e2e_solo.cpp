// End to end on an X display: soloing ANLG 1 in MIX 1 by clicking its solo
// button switches every other present input of mix 1 off on the device, and
// releasing the solo gives back exactly the on states from before, a channel
// that was muted beforehand included.

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QPoint kMixerOrigin(2, 29); // layout margins 2, tool area 27
constexpr int kUnitTop = 17;      // pair units start below the name bar
const QPoint kSoloButtonOfAnlg1(4 + 10, kUnitTop + 337 + 8);

QString binary(const QString &name)
{
    return QDir(qEnvironmentVariable("KX460_BIN_DIR")).filePath(name);
}

// Runs a short command: its standard output, or a null string when it failed.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return output.isNull() ? QStringLiteral("") : output;
}

QString vdevctl(const QStringList &arguments)
{
    return run(binary(QStringLiteral("kx460-vdevctl")), arguments).trimmed();
}

// The device's whole parameter memory: "id channel" -> value.
QHash<QString, int> dump()
{
    QHash<QString, int> values;
    for (const QString &line : vdevctl({QStringLiteral("dump")}).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() >= 3)
            values.insert(f[0] + ' ' + f[1], f[2].toInt());
    }
    return values;
}

int onSwitch(const QHash<QString, int> &values, int mix, int paramChannel)
{
    return values.value(QString::number(11 + mix) + ' ' + QString::number(paramChannel), -1);
}

// The parameter channels of the inputs shown in the default layout (both
// ports ADAT at 48 kHz): ANLG 1-8, ADAT A1-A8, ADAT B1-B8.
QList<int> presentInputs()
{
    QList<int> channels;
    for (int p = 0; p < 16; ++p)
        channels << p;
    for (int p = 18; p < 26; ++p)
        channels << p;
    return channels;
}

QRect geometryOf(const QString &id)
{
    const QString shell = run(QStringLiteral("xdotool"),
                              {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    QHash<QString, int> values;
    for (const QString &line : shell.split('\n', Qt::SkipEmptyParts))
        values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                 values.value("HEIGHT"));
}

// The main window: the largest window titled "ctrlDesk KX460".
QRect findWindow()
{
    const QString ids = run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^ctrlDesk KX460$")});
    QRect largest;
    for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
        const QRect rect = geometryOf(id.trimmed());
        if (rect.width() * rect.height() > largest.width() * largest.height())
            largest = rect;
    }
    return largest;
}

} // namespace

class TestEndToEndSolo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void soloAndReleaseInMix1();

private:
    QString lastState();
    void click(QPoint mixerPoint);

    QProcess m_vdev;
    QProcess m_editor;
    QByteArray m_editorErr;
    QRect m_window;
};

void TestEndToEndSolo::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    for (const char *name : {"ctrldesk-kx460", "kx460-vdev", "kx460-vdevctl", "libkx460mixer.so"})
        QVERIFY2(QFileInfo::exists(binary(QLatin1String(name))), name);
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());

    m_vdev.setProcessChannelMode(QProcess::ForwardedChannels);
    m_vdev.start(binary(QStringLiteral("kx460-vdev")), {});
    QVERIFY(m_vdev.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!vdevctl({QStringLiteral("clients")}).isNull(), 10000);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KX460_DEBUG_STATE"), QStringLiteral("1"));
    env.insert(QStringLiteral("KX460_VDEV_AUTOSTART"), QStringLiteral("0"));
    m_editor.setProcessEnvironment(env);
    m_editor.start(binary(QStringLiteral("ctrldesk-kx460")), {});
    QVERIFY(m_editor.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!(m_window = findWindow()).isEmpty(), 15000);
    QCOMPARE(m_window.size(), QSize(995, 568));
    QTRY_COMPARE_WITH_TIMEOUT(lastState(), QStringLiteral("mask=none blind=0"), 10000);
}

void TestEndToEndSolo::cleanupTestCase()
{
    if (m_editor.state() != QProcess::NotRunning) {
        m_editor.terminate();
        if (!m_editor.waitForFinished(5000))
            m_editor.kill();
        m_editor.waitForFinished();
    }
    if (m_vdev.state() != QProcess::NotRunning) {
        vdevctl({QStringLiteral("quit")});
        if (!m_vdev.waitForFinished(5000))
            m_vdev.kill();
        m_vdev.waitForFinished();
    }
}

QString TestEndToEndSolo::lastState()
{
    m_editorErr += m_editor.readAllStandardError();
    static const QRegularExpression line(QStringLiteral("kx460-state (mask=\\S+ blind=\\d)"));
    QString last;
    auto matches = line.globalMatch(QString::fromLocal8Bit(m_editorErr));
    while (matches.hasNext())
        last = matches.next().captured(1);
    return last;
}

void TestEndToEndSolo::click(QPoint mixerPoint)
{
    const QPoint p = m_window.topLeft() + kMixerOrigin + mixerPoint;
    run(QStringLiteral("xdotool"),
        {"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
    run(QStringLiteral("xdotool"), {"click", "1"});
}

void TestEndToEndSolo::soloAndReleaseInMix1()
{
    // Before: ANLG 3 muted in mix 1 from the device side; the editor follows.
    QVERIFY(!vdevctl({"set", "11", "2", "0"}).isNull());
    const QHash<QString, int> before = dump();
    QCOMPARE(onSwitch(before, 0, 2), 0);
    QCOMPARE(onSwitch(before, 0, 1), 1);

    click(kSoloButtonOfAnlg1);
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "7", "0"}), QStringLiteral("1"), 5000);
    QHash<QString, int> soloed;
    // Every other present input of mix 1 goes off; ANLG 1 keeps sounding.
    QTRY_VERIFY_WITH_TIMEOUT((soloed = dump(), onSwitch(soloed, 0, 25) == 0), 5000);
    QCOMPARE(onSwitch(soloed, 0, 0), 1);
    for (int p : presentInputs()) {
        if (p != 0)
            QVERIFY2(onSwitch(soloed, 0, p) == 0, qPrintable(QString::number(p)));
    }
    // The other mixes are not touched.
    for (int mix = 1; mix < 4; ++mix) {
        for (int p : presentInputs())
            QCOMPARE(onSwitch(soloed, mix, p), onSwitch(before, mix, p));
    }

    // Released: the earlier on states come back exactly, ANLG 3 still muted.
    click(kSoloButtonOfAnlg1);
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "7", "0"}), QStringLiteral("0"), 5000);
    QHash<QString, int> after;
    QTRY_VERIFY_WITH_TIMEOUT((after = dump(), onSwitch(after, 0, 25) == 1), 5000);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
}

QTEST_MAIN(TestEndToEndSolo)
#include "tst_e2e_solo.moc"
