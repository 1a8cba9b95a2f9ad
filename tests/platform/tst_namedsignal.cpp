#include "ProbeProcess.h"
#include "platform/NamedSignal.h"

#include <QTest>
#include <fcntl.h>
#include <semaphore.h>
#include <thread>

using kxplatform::NamedSignal;
using namespace std::chrono_literals;

class TestNamedSignal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setsCountOnce_data();
    void setsCountOnce();
    void pileUpOfRacingSettersCountsOnce();
    void waitTimesOutWhenNotSet();
    void resetClearsPendingSet();
    void setFromOtherProcessWakesWaiter();
    void unlimitedWaitWakesOnSet();
    void setSurvivesSetterClosing();
    void nameNormalisation_data();
    void nameNormalisation();

private:
    std::string m_name;
};

void TestNamedSignal::init()
{
    // The sandbox prefix makes the name unique to this test run, and the
    // sandbox's clean-up removes what is left.
    m_name = "/" + qEnvironmentVariable("KX460_DEVICE_PREFIX", QStringLiteral("kx460test")).toStdString()
           + ".signal." + QTest::currentTestFunction() + "." + std::to_string(::getpid());
}

void TestNamedSignal::cleanup()
{
    NamedSignal::unlink(m_name);
}

void TestNamedSignal::setsCountOnce_data()
{
    QTest::addColumn<int>("sets");
    QTest::newRow("one set") << 1;
    QTest::newRow("two sets") << 2;
    QTest::newRow("ten sets") << 10;
}

void TestNamedSignal::setsCountOnce()
{
    QFETCH(int, sets);
    NamedSignal setter(m_name);
    NamedSignal waiter(m_name);
    QVERIFY(setter.open());
    QVERIFY(waiter.open());
    for (int i = 0; i < sets; ++i)
        QVERIFY(setter.set());
    QVERIFY(waiter.isSet());
    QVERIFY(waiter.wait(1s));
    QVERIFY(!waiter.isSet());
    QVERIFY(!waiter.wait(20ms));
}

void TestNamedSignal::pileUpOfRacingSettersCountsOnce()
{
    // Two setters that both saw 0 post twice; the raw semaphore shows it.
    NamedSignal waiter(m_name);
    QVERIFY(waiter.open());
    sem_t *raw = ::sem_open(m_name.c_str(), 0);
    QVERIFY(raw != SEM_FAILED);
    for (int i = 0; i < 3; ++i)
        ::sem_post(raw);
    QVERIFY(waiter.wait(1s));
    int value = -1;
    ::sem_getvalue(raw, &value);
    ::sem_close(raw);
    QCOMPARE(value, 0);
    QVERIFY(!waiter.wait(20ms));
}

void TestNamedSignal::waitTimesOutWhenNotSet()
{
    NamedSignal waiter(m_name);
    QVERIFY(!waiter.wait(50ms));
    QVERIFY(!waiter.wait(0ms));
    QVERIFY(waiter.isOpen()); // the first wait opened it
}

void TestNamedSignal::resetClearsPendingSet()
{
    NamedSignal signal(m_name);
    QVERIFY(signal.set());
    signal.reset();
    QVERIFY(!signal.isSet());
    QVERIFY(!signal.wait(20ms));
}

void TestNamedSignal::setFromOtherProcessWakesWaiter()
{
    NamedSignal waiter(m_name);
    QVERIFY(waiter.open());
    QProcess setter;
    setter.start(probeProgram(), {QStringLiteral("set-signal"), QString::fromStdString(m_name)});
    QVERIFY(setter.waitForFinished(5000));
    QCOMPARE(setter.exitCode(), 0);
    QVERIFY(waiter.wait(5s));
}

void TestNamedSignal::unlimitedWaitWakesOnSet()
{
    NamedSignal waiter(m_name);
    QVERIFY(waiter.open());
    std::atomic<bool> woke {false};
    std::thread thread([&] { woke = waiter.wait(-1ms); });
    std::this_thread::sleep_for(50ms);
    NamedSignal setter(m_name);
    QVERIFY(setter.set());
    thread.join();
    QVERIFY(woke);
}

void TestNamedSignal::setSurvivesSetterClosing()
{
    {
        NamedSignal setter(m_name);
        QVERIFY(setter.set());
    }
    NamedSignal waiter(m_name);
    QVERIFY(waiter.wait(1s));
}

void TestNamedSignal::nameNormalisation_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no slash") << "com.varnak.kx460.event" << "/com.varnak.kx460.event";
    QTest::newRow("one slash") << "/a.b" << "/a.b";
    QTest::newRow("several leading slashes") << "///a.b" << "/a.b";
    QTest::newRow("inner slash") << "/a/b/c" << "/a_b_c";
}

void TestNamedSignal::nameNormalisation()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(NamedSignal::normalisedName(given.toStdString())), expected);
}

QTEST_GUILESS_MAIN(TestNamedSignal)
#include "tst_namedsignal.moc"
