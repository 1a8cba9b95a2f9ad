#include "PeerProcess.h"

#include "device/ArbitrationNames.h"
#include "platform/FileLock.h"
#include "platform/PlatformNames.h"

#include <QProcess>
#include <QTest>

// The real editor against the real sister program: the editor takes the free
// device, gives it up when the peer asks, and takes it back after the peer
// released it or died holding it. Seen from outside through the token itself.
constexpr int kStepLimitMs = 5000;

class TestEditorArbitration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editorHandsOverAndTakesBack();
    void editorTakesBackFromKilledPeer();

private:
    // True when someone holds the token; takes it for an instant otherwise.
    bool tokenBusy()
    {
        kxplatform::FileLock lock(kxplatform::tokenLockPath(ArbitrationNames::token(m_prefix)));
        if (!lock.tryLock())
            return true;
        lock.unlock();
        return false;
    }

    std::string m_prefix;
    std::unique_ptr<QProcess> m_editor;
};

void TestEditorArbitration::init()
{
    m_prefix = ArbitrationNames::currentPrefix();
    m_editor = std::make_unique<QProcess>();
    m_editor->setProcessChannelMode(QProcess::MergedChannels);
    m_editor->start(qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/ctrldesk-kx460"), {});
    QVERIFY(m_editor->waitForStarted(5000));
    // The editor takes the free token at start.
    QTRY_VERIFY_WITH_TIMEOUT(tokenBusy() || m_editor->state() == QProcess::NotRunning, 10000);
    QVERIFY2(m_editor->state() == QProcess::Running, m_editor->readAll().constData());
}

void TestEditorArbitration::cleanup()
{
    if (m_editor && m_editor->state() != QProcess::NotRunning) {
        m_editor->terminate();
        if (!m_editor->waitForFinished(5000))
            m_editor->kill();
        m_editor->waitForFinished(5000);
    }
    m_editor.reset();
}

void TestEditorArbitration::editorHandsOverAndTakesBack()
{
    PeerProcess peer(QString::fromStdString(m_prefix));
    QVERIFY(peer.start({QStringLiteral("--hold"), QStringLiteral("1")}));
    QVERIFY2(peer.waitForLine(QStringLiteral("granted"), kStepLimitMs),
             qPrintable(peer.lines().join(' ')));
    QVERIFY(peer.waitForLine(QStringLiteral("released"), kStepLimitMs));
    QVERIFY(peer.waitForFinished());
    QCOMPARE(peer.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(tokenBusy(), kStepLimitMs);
    QVERIFY(m_editor->state() == QProcess::Running);
}

void TestEditorArbitration::editorTakesBackFromKilledPeer()
{
    PeerProcess peer(QString::fromStdString(m_prefix));
    QVERIFY(peer.start({QStringLiteral("--hold"), QStringLiteral("600")}));
    QVERIFY(peer.waitForLine(QStringLiteral("granted"), kStepLimitMs));
    peer.signal(SIGKILL);
    QVERIFY(peer.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(tokenBusy(), kStepLimitMs);
    // Held by the editor now: a sister program that only waits does not get it.
    PeerProcess waiter(QString::fromStdString(m_prefix));
    QVERIFY(waiter.start(
        {QStringLiteral("--no-request"), QStringLiteral("--timeout"), QStringLiteral("1")}));
    QVERIFY(waiter.waitForLine(QStringLiteral("timeout"), kStepLimitMs));
}

QTEST_GUILESS_MAIN(TestEditorArbitration)
#include "tst_editorarbitration.moc"
