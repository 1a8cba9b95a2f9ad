/*
 * Runs a JACK server with the dummy driver and a helper program, the surface, as two child
 * processes for a test. Commands go to the surface's standard input, and what it prints gathers in
 * m_heard, which hears() and ports() both search and cut. start() must come before the rest, and
 * the surface is stopped before the server it is connected to.
 */
#include "JackSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

JackSession::~JackSession()
{
    stop();
}

void JackSession::start()
{
    if (QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty())
        QFAIL("jackd is needed (scripts/setup-deps.sh installs jackd2)");
    // A server of this test's own, so tests and a user's server never meet.
    qputenv("JACK_DEFAULT_SERVER", "kx460-test-" + QByteArray::number(::getpid()));
    // The environment is set before either process starts, since a child gets its copy at that
    // moment.
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    // Merged, so that the failure message in startSurface() also shows what the server wrote to
    // standard error.
    m_jack.setProcessChannelMode(QProcess::MergedChannels);
    m_jack.start(QStringLiteral("jackd"),
                 {QStringLiteral("--no-realtime"), QStringLiteral("-d"), QStringLiteral("dummy"),
                  QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"),
                  QStringLiteral("256")});
    QVERIFY(m_jack.waitForStarted(5000));
    startSurface();
}

void JackSession::startSurface()
{
    // The surface connects once the server answers.
    const QString surface =
        QDir(qEnvironmentVariable("KX460_BIN_DIR")).filePath(QStringLiteral("kx460-test-surface"));
    QElapsedTimer clock;
    clock.start();
    bool ready = false;
    // A surface that exits before it says "ready" is started anew after a short pause, for up to
    // ten seconds in all.
    while (!ready && clock.elapsed() < 10000) {
        m_surface.start(surface, {});
        QVERIFY2(m_surface.waitForStarted(5000), qPrintable(surface));
        while (m_surface.state() == QProcess::Running && !ready) {
            m_surface.waitForReadyRead(200);
            m_heard += m_surface.readAllStandardOutput();
            ready = m_heard.contains("ready\n");
        }
        if (!ready) {
            m_surface.waitForFinished(1000);
            QTest::qWait(200);
        }
    }
    QVERIFY2(ready, m_jack.readAll().constData());
    m_heard.clear();
}

void JackSession::stopSurface()
{
    if (m_surface.state() != QProcess::NotRunning) {
        // Closing its input tells the surface that no more commands will come; it is killed only
        // if it is still running three seconds later.
        m_surface.closeWriteChannel();
        if (!m_surface.waitForFinished(3000))
            m_surface.kill();
        m_surface.waitForFinished(1000);
    }
}

void JackSession::stop()
{
    stopSurface();
    if (m_jack.state() != QProcess::NotRunning) {
        m_jack.terminate();
        if (!m_jack.waitForFinished(5000))
            m_jack.kill();
        m_jack.waitForFinished(1000);
    }
}

void JackSession::play(const QByteArray &hexBytes)
{
    m_surface.write("send " + hexBytes + "\n");
    m_surface.waitForBytesWritten(1000);
}

bool JackSession::hears(const QByteArray &line, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        m_heard += m_surface.readAllStandardOutput();
        const qsizetype at = m_heard.indexOf(line + '\n');
        if (at >= 0) {
            // Drops the match and everything before it, so lines must be asked for in the order
            // they arrive: with "a\nb\nc\n" heard, asking for "b" leaves "c\n", and "a" can no
            // longer be found.
            m_heard.remove(0, at + line.size() + 1);
            return true;
        }
        QTest::qWait(20);
    }
    qWarning() << "the surface did not hear" << line
               << "; it heard the last:" << m_heard.right(600);
    return false;
}

QList<QByteArray> JackSession::ports()
{
    m_surface.write("ports\n");
    m_surface.waitForBytesWritten(1000);
    QElapsedTimer clock;
    clock.start();
    qsizetype end = -1;
    while ((end = m_heard.indexOf("ports-end\n")) < 0 && clock.elapsed() < 3000) {
        QTest::qWait(20);
        m_heard += m_surface.readAllStandardOutput();
    }
    if (end < 0)
        return {};
    QList<QByteArray> names;
    for (const QByteArray &line : m_heard.left(end).split('\n')) {
        if (line.startsWith("port "))
            names << line.mid(5);
    }
    // "ports-end\n" is 10 bytes long. Lines heard before the listing go as well, so ask hears()
    // for them first.
    m_heard.remove(0, end + 10);
    return names;
}

// Asks for a new list every round until a port with the prefix is there, or, with wanted false,
// until none is.
bool JackSession::portsWith(const QByteArray &prefix, bool wanted, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        bool found = false;
        for (const QByteArray &port : ports())
            found = found || port.startsWith(prefix);
        if (found == wanted)
            return true;
        QTest::qWait(100);
    }
    return false;
}
