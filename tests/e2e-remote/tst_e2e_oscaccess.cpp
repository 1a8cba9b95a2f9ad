// End to end on an X display: who gets into the running editor's OSC server
// on loopback. A second local user, created and removed here (needs root),
// sends liblo's oscsend to the editor's UDP port with no token and with a
// guessed one, tries the private Unix socket and the token file: the real
// virtual device keeps its value. This user's own programs get in through
// the Unix socket with no token, and over UDP with the token from the file.

#include "EditorSession.h"
#include "EndToEnd.h"
#include "OtherLocalUser.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUdpSocket>
#include <QtTest>

#include <unistd.h>

using namespace EndToEnd;

namespace {

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

QString inRuntimeDir(const QString &stem)
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR")
        + QStringLiteral("/%1.%2").arg(stem).arg(::geteuid());
}

const QString kFader = QStringLiteral("/mix/1/input/ANLG1/fader"); // id 16, channel 0

} // namespace

class TstEndToEndOscAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void thisUsersProgramsGetIn();
    void anotherUserIsKeptOut_data();
    void anotherUserIsKeptOut();

private:
    // Runs `program` as the other user; its exit code (-1 when it did not end).
    int runAsOther(const QString &program, const QStringList &arguments,
                   QByteArray *output = nullptr);
    OtherLocalUser m_other;
    QString fader() const { return vdevctl({"get", "16", "0"}); }

    EditorSession m_session;
    quint16 m_oscPort = 0;
};

void TstEndToEndOscAccess::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    if (QStandardPaths::findExecutable(QStringLiteral("oscsend")).isEmpty())
        QFAIL("oscsend is needed (scripts/setup-deps.sh installs liblo-tools)");
    m_oscPort = freeUdpPort();
    {
        QSettings settings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"));
        settings.setValue(QStringLiteral("RemoteOscPort"), m_oscPort);
        settings.setValue(QStringLiteral("RemoteHttpPort"), 0);
    }
    m_session.start();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 15000);
    // The service is up once its UDP port is taken.
    QTRY_VERIFY_WITH_TIMEOUT(!QUdpSocket().bind(QHostAddress::LocalHost, m_oscPort), 10000);

    if (::geteuid() != 0)
        return; // anotherUserIsKeptOut skips with the reason
    QString error;
    QVERIFY2(m_other.create(QStringLiteral("kx460o%1").arg(::getpid()), &error), qPrintable(error));
}

void TstEndToEndOscAccess::cleanupTestCase()
{
    m_session.stopAll();
    QVERIFY2(m_other.remove(), "the test user is still there");
}

int TstEndToEndOscAccess::runAsOther(const QString &program, const QStringList &arguments,
                                     QByteArray *output)
{
    const OtherLocalUser::Run result = m_other.run(QStringList{program} + arguments, 10000);
    if (output)
        *output = result.output;
    return result.exitCode;
}

void TstEndToEndOscAccess::thisUsersProgramsGetIn()
{
    // The Unix socket, no token.
    const QString socket = QStringLiteral("osc.unix://") + inRuntimeDir("kx460-remote-osc");
    QCOMPARE(QProcess::execute(QStringLiteral("oscsend"), {socket, kFader, "i", "70"}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(fader(), QStringLiteral("70"), 5000);

    // UDP with the token from the file; without it, nothing.
    QFile file(inRuntimeDir(QStringLiteral("kx460-remote-token")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString token = QString::fromLatin1(file.readAll()).trimmed();
    QCOMPARE(int(file.permissions()
                 & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)),
             0);
    const QString port = QString::number(m_oscPort);
    QCOMPARE(QProcess::execute(QStringLiteral("oscsend"), {"127.0.0.1", port, kFader, "i", "30"}),
             0);
    QTest::qWait(500);
    QCOMPARE(fader(), QStringLiteral("70"));
    QCOMPARE(QProcess::execute(QStringLiteral("oscsend"),
                               {"127.0.0.1", port, kFader, "is", "60", token}),
             0);
    QTRY_COMPARE_WITH_TIMEOUT(fader(), QStringLiteral("60"), 5000);
}

void TstEndToEndOscAccess::anotherUserIsKeptOut_data()
{
    QTest::addColumn<QStringList>("oscsend"); // the other user's oscsend arguments
    const QString port = QString::number(m_oscPort);
    QTest::newRow("UDP, no token") << QStringList{"127.0.0.1", port, kFader, "i", "20"};
    QTest::newRow("UDP, a guessed token")
        << QStringList{"127.0.0.1", port, kFader, "is", "20", "AAAA-AAAA-AAAA-AAAA-AAAA"};
    QTest::newRow("UDP, /auth then a write")
        << QStringList{"127.0.0.1", port, "/auth", "s", "AAAA-AAAA-AAAA-AAAA-AAAA"};
    QTest::newRow("the private socket") << QStringList{
        QStringLiteral("osc.unix://") + inRuntimeDir("kx460-remote-osc"), kFader, "i", "20"};
}

void TstEndToEndOscAccess::anotherUserIsKeptOut()
{
    if (::geteuid() != 0)
        QSKIP("needs root to create a second local user (useradd); skipped");
    QFETCH(QStringList, oscsend);

    QVERIFY(!vdevctl({"set", "16", "0", "50"}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(fader(), QStringLiteral("50"), 5000);
    QByteArray output;
    runAsOther(QStringLiteral("oscsend"), oscsend, &output);
    if (oscsend.contains(QStringLiteral("/auth")))
        runAsOther(QStringLiteral("oscsend"),
                   {"127.0.0.1", QString::number(m_oscPort), kFader, "i", "20"});
    QTest::qWait(700);
    QVERIFY2(fader() == QStringLiteral("50"),
             qPrintable(QStringLiteral("the other user moved the fader to %1 (oscsend said: %2)")
                            .arg(fader(), QString::fromLocal8Bit(output))));

    // Nor can the other user read the token.
    QFile file(inRuntimeDir(QStringLiteral("kx460-remote-token")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray token = file.readAll().trimmed();
    QVERIFY(!token.isEmpty());
    QByteArray read;
    runAsOther(QStringLiteral("cat"), {file.fileName()}, &read);
    QVERIFY2(!read.contains(token), read.constData());
}

QTEST_MAIN(TstEndToEndOscAccess)
#include "tst_e2e_oscaccess.moc"
