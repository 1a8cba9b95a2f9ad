// SIGTERM and SIGHUP arrive as a Qt signal in the event loop instead of ending
// the process, a burst of them arrives whole, and the handlers that were there
// before come back when the object goes.

#include "app/TerminationSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalArrivesInTheEventLoop_data();
    void signalArrivesInTheEventLoop();
    void previousHandlersComeBack();
    void onlyOneObjectHandlesThem();
};

void TestTerminationSignals::signalArrivesInTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("count");
    QTest::newRow("SIGTERM") << int(SIGTERM) << 1;
    QTest::newRow("SIGHUP") << int(SIGHUP) << 1;
    QTest::newRow("three SIGTERMs") << int(SIGTERM) << 3;
}

void TestTerminationSignals::signalArrivesInTheEventLoop()
{
    QFETCH(int, signalNumber);
    QFETCH(int, count);
    TerminationSignals termination;
    QVERIFY(termination.isInstalled());
    QSignalSpy requested(&termination, &TerminationSignals::terminationRequested);
    for (int i = 0; i < count; ++i)
        QCOMPARE(::raise(signalNumber), 0);
    // Nothing happens inside the handler: the request comes from the loop.
    QCOMPARE(requested.count(), 0);
    QTRY_COMPARE(requested.count(), count);
    for (const QList<QVariant> &arguments : requested)
        QCOMPARE(arguments.first().toInt(), signalNumber);
}

void TestTerminationSignals::previousHandlersComeBack()
{
    struct sigaction before {
    };
    QCOMPARE(::sigaction(SIGTERM, nullptr, &before), 0);
    {
        TerminationSignals termination;
        struct sigaction during {
        };
        QCOMPARE(::sigaction(SIGTERM, nullptr, &during), 0);
        QVERIFY(during.sa_handler != before.sa_handler);
    }
    struct sigaction after {
    };
    QCOMPARE(::sigaction(SIGTERM, nullptr, &after), 0);
    QVERIFY(after.sa_handler == before.sa_handler);
}

void TestTerminationSignals::onlyOneObjectHandlesThem()
{
    TerminationSignals first;
    QTest::ignoreMessage(QtWarningMsg, "termination signals not handled: already installed");
    TerminationSignals second;
    QVERIFY(first.isInstalled());
    QVERIFY(!second.isInstalled());
    QSignalSpy requested(&first, &TerminationSignals::terminationRequested);
    QCOMPARE(::raise(SIGHUP), 0);
    QTRY_COMPARE(requested.count(), 1);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
