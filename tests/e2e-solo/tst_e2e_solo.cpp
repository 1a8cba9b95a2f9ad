// End to end on an X display: soloing ANLG 1 in MIX 1 by clicking its solo
// button switches every other present input of mix 1 off on the device, and
// releasing the solo gives back exactly the on states from before, a channel
// that was muted beforehand included.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QtTest>

using namespace EndToEnd;

namespace {

const QPoint kMixerOrigin(2, 29); // layout margins 2, tool area 27
constexpr int kUnitTop = 17;      // pair units start below the name bar
const QPoint kSoloButtonOfAnlg1(4 + 10, kUnitTop + 337 + 8);

int onSwitch(const DeviceDump &values, int mix, int paramChannel)
{
    return values.value({11 + mix, paramChannel}, -1);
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

} // namespace

class TestEndToEndSolo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void soloAndReleaseInMix1();

private:
    void click(QPoint mixerPoint);

    EditorSession m_session;
    QRect m_window;
};

void TestEndToEndSolo::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    m_session.start();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!(m_window = mainWindow().rect).isEmpty(), 15000);
    QCOMPARE(m_window.size(), QSize(995, 568));
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
}

void TestEndToEndSolo::cleanupTestCase()
{
    m_session.stopAll();
}

void TestEndToEndSolo::click(QPoint mixerPoint)
{
    clickAt(m_window.topLeft() + kMixerOrigin + mixerPoint);
}

void TestEndToEndSolo::soloAndReleaseInMix1()
{
    // Before: ANLG 3 muted in mix 1 from the device side; the editor follows.
    QVERIFY(!vdevctl({"set", "11", "2", "0"}).isNull());
    const DeviceDump before = dump();
    QCOMPARE(onSwitch(before, 0, 2), 0);
    QCOMPARE(onSwitch(before, 0, 1), 1);

    click(kSoloButtonOfAnlg1);
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "7", "0"}), QStringLiteral("1"), 5000);
    DeviceDump soloed;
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
    DeviceDump after;
    QTRY_VERIFY_WITH_TIMEOUT((after = dump(), onSwitch(after, 0, 25) == 1), 5000);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1 %2").arg(it.key().first).arg(it.key().second)));
}

QTEST_MAIN(TestEndToEndSolo)
#include "tst_e2e_solo.moc"
