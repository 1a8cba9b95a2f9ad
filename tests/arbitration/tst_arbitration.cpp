#include "ArbitrationRecorder.h"
#include "PeerProcess.h"

#include "device/ArbitrationNames.h"
#include "device/CPJEvent.h"
#include "device/CPJSwitcherLow.h"
#include "platform/FileLock.h"
#include "platform/PlatformNames.h"

#include <QTest>

#include <memory>

// Generous bound for each step of a hand-over; the latency itself is measured
// in bench/arbitration.
constexpr int kStepLimitMs = 5000;

using Codes = QList<int>;

class TestArbitration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void handOverToPeerAndBack();
    void peerKilledWhileHoldingFreesToken();
    void requestWhileWaitingCostsOneHandOver();
    void closingWhileHoldingReleasesToken();
    void closingWhileOtherHoldsEndsWithoutToken();
    void callbackPostsGrantAndRequestOnly_data();
    void callbackPostsGrantAndRequestOnly();

private:
    void startEditorWorker();
    // The handler goes with the switcher; events still queued must not reach it.
    void stopEditorWorker()
    {
        m_ownRecorder->setHandler(nullptr);
        m_switcher.reset();
    }

    std::string m_prefix;
    std::unique_ptr<ArbitrationRecorder> m_ownRecorder;
    std::unique_ptr<CPJSwitcherLow> m_switcher;
};

void TestArbitration::init()
{
    // A prefix per test function: a request left set by one case cannot reach
    // the next.
    m_prefix =
        qEnvironmentVariable("KX460_DEVICE_PREFIX", QStringLiteral("kx460test")).toStdString() + "."
        + QTest::currentTestFunction();
    m_ownRecorder = std::make_unique<ArbitrationRecorder>();
}

void TestArbitration::cleanup()
{
    stopEditorWorker();
    m_ownRecorder.reset();
}

void TestArbitration::startEditorWorker()
{
    m_switcher = std::make_unique<CPJSwitcherLow>(m_prefix);
    auto *handler =
        new CMySwitchHandler(&ArbitrationRecorder::callback, m_ownRecorder.get(), m_prefix);
    m_ownRecorder->setHandler(handler);
    m_switcher->attach(handler);
}

void TestArbitration::handOverToPeerAndBack()
{
    startEditorWorker();
    QTRY_COMPARE_WITH_TIMEOUT(m_ownRecorder->codes(), Codes({2}), kStepLimitMs);

    PeerProcess peer(QString::fromStdString(m_prefix));
    QVERIFY(peer.start({QStringLiteral("--hold"), QStringLiteral("1")}));
    QVERIFY2(peer.waitForLine(QStringLiteral("granted"), kStepLimitMs),
             qPrintable(peer.lines().join(' ')));
    // The editor had reported the request before the peer could get the token.
    QVERIFY(m_ownRecorder->codes().mid(0, 2) == Codes({2, 3}));
    QTRY_COMPARE_WITH_TIMEOUT(m_ownRecorder->codes(), Codes({2, 3, 4}), kStepLimitMs);

    QVERIFY(peer.waitForLine(QStringLiteral("released"), kStepLimitMs));
    QTRY_COMPARE_WITH_TIMEOUT(m_ownRecorder->codes(), Codes({2, 3, 4, 2}), kStepLimitMs);
    QVERIFY(peer.waitForFinished());
    QCOMPARE(peer.exitCode(), 0);
    // What the main window saw: granted, requested, granted again.
    QTRY_COMPARE(m_ownRecorder->events(), Codes({1003, 1004, 1003}));
}

void TestArbitration::peerKilledWhileHoldingFreesToken()
{
    PeerProcess peer(QString::fromStdString(m_prefix));
    QVERIFY(peer.start(
        {QStringLiteral("--no-request"), QStringLiteral("--hold"), QStringLiteral("600")}));
    QVERIFY(peer.waitForLine(QStringLiteral("granted"), kStepLimitMs));

    startEditorWorker();
    kxplatform::FileLock token(kxplatform::tokenLockPath(ArbitrationNames::token(m_prefix)));
    QVERIFY(!token.tryLock()); // the peer holds it

    peer.signal(SIGKILL);
    QVERIFY(peer.waitForFinished());
    QTRY_COMPARE_WITH_TIMEOUT(m_ownRecorder->codes(), Codes({2}), kStepLimitMs);
    QVERIFY(!token.tryLock()); // now the editor holds it
}

void TestArbitration::requestWhileWaitingCostsOneHandOver()
{
    PeerProcess peer(QString::fromStdString(m_prefix));
    QVERIFY(peer.start(
        {QStringLiteral("--no-request"), QStringLiteral("--hold"), QStringLiteral("600")}));
    QVERIFY(peer.waitForLine(QStringLiteral("granted"), kStepLimitMs));
    startEditorWorker();

    // Someone asks while the editor still waits: the request stays pending.
    CPJEvent request;
    QVERIFY(request.create(ArbitrationNames::requestEvent(m_prefix), false));
    request.set();

    peer.signal(SIGTERM);
    QVERIFY(peer.waitForLine(QStringLiteral("released"), kStepLimitMs));
    // Granted, at once asked, given up, granted again since nobody took it.
    QTRY_COMPARE_WITH_TIMEOUT(m_ownRecorder->codes(), Codes({2, 3, 4, 2}), 2 * kStepLimitMs);
}

void TestArbitration::closingWhileHoldingReleasesToken()
{
    startEditorWorker();
    QTRY_COMPARE_WITH_TIMEOUT(m_ownRecorder->codes(), Codes({2}), kStepLimitMs);
    stopEditorWorker();
    // Stopped while holding, the worker still reports the release request.
    QCOMPARE(m_ownRecorder->codes(), Codes({2, 3}));

    PeerProcess peer(QString::fromStdString(m_prefix));
    QVERIFY(peer.start({QStringLiteral("--no-request"), QStringLiteral("--timeout"),
                        QStringLiteral("5"), QStringLiteral("--hold"), QStringLiteral("0")}));
    QVERIFY2(peer.waitForLine(QStringLiteral("granted"), kStepLimitMs),
             qPrintable(peer.lines().join(' ')));
    QVERIFY(peer.waitForFinished());
    QCOMPARE(peer.exitCode(), 0);
}

void TestArbitration::closingWhileOtherHoldsEndsWithoutToken()
{
    PeerProcess peer(QString::fromStdString(m_prefix));
    QVERIFY(peer.start(
        {QStringLiteral("--no-request"), QStringLiteral("--hold"), QStringLiteral("600")}));
    QVERIFY(peer.waitForLine(QStringLiteral("granted"), kStepLimitMs));
    startEditorWorker();
    stopEditorWorker(); // returns although the token never came
    QCOMPARE(m_ownRecorder->codes(), Codes());
    peer.signal(SIGTERM);
    QVERIFY(peer.waitForLine(QStringLiteral("released"), kStepLimitMs));
}

void TestArbitration::callbackPostsGrantAndRequestOnly_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Codes>("events");
    QTest::newRow("token acquired") << 2 << Codes({1003});
    QTest::newRow("release requested") << 3 << Codes({1004});
    QTest::newRow("token released") << 4 << Codes();
    QTest::newRow("unknown code") << 7 << Codes();
}

void TestArbitration::callbackPostsGrantAndRequestOnly()
{
    QFETCH(int, code);
    QFETCH(Codes, events);
    ArbitrationCallback::postToReceiver(code, m_ownRecorder.get());
    ArbitrationCallback::postToReceiver(code, nullptr); // no receiver: nothing, no crash
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_ownRecorder->events(), events);
}

QTEST_GUILESS_MAIN(TestArbitration)
#include "tst_arbitration.moc"
