// LED meters: the LED count of a level word on both scales, the rows a meter
// draws for its counts, repaints only when a count changes, and meter frames
// from the in-process device reaching (or not reaching) a meter by its
// channel index.

#include "InProcessDevice.h"

#include "device/CustomEventTypes.h"
#include "mixer/MeterController.h"
#include "mixer/MeterScale.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// The two lit pictures, one for each meter type in drawnRows. Their pixels serve as the reference
// too: a lit row of a meter must match the same row of its picture.
const QString kSmallLit = QStringLiteral(":/images/kx_460_meter_led_s_on.png");
const QString kLargeLit = QStringLiteral(":/images/kx_460_meter_led_l_on.png");

// Counts the meter events a meter receives.
class MeterEventCounter : public QObject
{
public:
    // Public, so a test reads it directly. It counts deliveries, not frames pumped, so it stays
    // put until the posted events have been sent.
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Other events, such as paints or resizes, pass uncounted.
        if (event->type() == CustomEventTypes::kMeter)
            ++count;
        // False lets the event go on to the meter. With true the count would rise, but the meter
        // would not see its frame and its level would stay at 0.
        return false;
    }
};

// Rows of the rendered meter that are not fully transparent.
bool rowIsBlank(const QImage &image, int row)
{
    // One pixel with any alpha at all ends the search, so even a faint trace of drawing makes the
    // row count as drawn.
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, row)) != 0)
            return false;
    return true;
}

// Only the width of the first image bounds the loop, so both images must have the same size. The
// caller checks that first, and gives both the same premultiplied format so that equal colours
// have equal pixel values.
bool rowsEqual(const QImage &a, const QImage &b, int row)
{
    for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, row) != b.pixel(x, row))
            return false;
    return true;
}

} // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row.
class TestMeters : public QObject
{
    Q_OBJECT

private slots:
    void ledCount_data();
    void ledCount();
    void drawnRows_data();
    void drawnRows();
    void repaintsOnlyWhenACountChanges();
    void framesReachTheMeterOfTheirChannel_data();
    void framesReachTheMeterOfTheirChannel();
    void indexAbove31ReceivesNothing();
    void attachAndDetachHoldTheInterface();
};

void TestMeters::ledCount_data()
{
    // The column names are the keys QFETCH looks up, and the types must match there as well.
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");

    QTest::newRow("1: 2025 lights none") << 2025u << 1 << 0;
    QTest::newRow("1: 2026 lights one") << 2026u << 1 << 1;
    // The word for a level in dB is 8192 + 102.4 x dB. For -12 that is 8192 - 1228.8 = 6963.2,
    // rounded to 6963.
    QTest::newRow("1: 6963 (-12 dBFS)") << 6963u << 1 << 24;
    QTest::newRow("1: 8168") << 8168u << 1 << 35;
    QTest::newRow("1: 8169 lights all 36") << 8169u << 1 << 36;
    QTest::newRow("1: 32767 is no overload") << 32767u << 1 << 36;
    // Overload hangs on bit 15, not on the size of the word: 32767 still gives the full 36, and
    // 32768 gives one more than the LED total, 37.
    QTest::newRow("1: 32768 overload") << 32768u << 1 << 37;
    QTest::newRow("1: 8192 + 32768 overload") << 40960u << 1 << 37;
    // Without the high bits this is 2026 again, so it must light the same single LED as the plain
    // word.
    QTest::newRow("1: high bits ignored") << (0x10000u | 2026u) << 1 << 1;
    QTest::newRow("2: 2025 lights none") << 2025u << 2 << 0;
    QTest::newRow("2: 2026 lights one") << 2026u << 2 << 1;
    // The two types share the first step at 2026 and the last at 8169, but not those between: 6963
    // gives 24 LEDs on type 1 and 30 on type 2.
    QTest::newRow("2: 3050 third step of its own") << 3050u << 2 << 4;
    QTest::newRow("2: 6963 (-12 dBFS)") << 6963u << 2 << 30;
    QTest::newRow("2: 8169 lights all 52") << 8169u << 2 << 52;
    QTest::newRow("2: 32768 overload") << 32768u << 2 << 53;
    QTest::newRow("2: 0") << 0u << 2 << 0;
}

void TestMeters::ledCount()
{
    QFETCH(quint32, word);
    QFETCH(int, type);
    QFETCH(int, count);
    QCOMPARE(MeterScale::ledCount(word, type), count);
}

void TestMeters::drawnRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("level");
    QTest::addColumn<quint32>("peak");
    // Drawn rows as [first, last] ranges; every other row stays blank.
    QTest::addColumn<QList<QPoint>>("ranges");

    // Type 1: 76 rows; LED n is row 76 - (2n - 1).
    QTest::newRow("1: nothing") << 1 << 0u << 0u << QList<QPoint>{};
    // For LED 1 the formula gives 76 - 1 = 75, the bottom row. For LED 24 it gives 76 - 47 = 29,
    // so 24 LEDs fill rows 29 to 75 without a break.
    QTest::newRow("1: one LED, no peak") << 1 << 2026u << 0u << QList<QPoint>{{75, 75}};
    QTest::newRow("1: 24 LEDs, peak on 24") << 1 << 6963u << 6963u << QList<QPoint>{{29, 75}};
    // A peak is drawn apart from the level as two rows, starting at its LED's own row: 76 - 71 = 5
    // for LED 36, so rows 5 and 6. On LED 1 the second row would be 76, outside the picture, which
    // leaves one.
    QTest::newRow("1: 1 LED, peak on 36") << 1 << 2026u << 8169u << QList<QPoint>{{5, 6}, {75, 75}};
    QTest::newRow("1: peak on 1 is one row") << 1 << 0u << 2026u << QList<QPoint>{{75, 75}};
    QTest::newRow("1: overload peak, 5 rows") << 1 << 0u << 32768u << QList<QPoint>{{0, 4}};
    QTest::newRow("1: overload level, whole picture")
        << 1 << 32768u << 0u << QList<QPoint>{{0, 75}};
    // Type 2: 110 rows, 6 overload rows.
    QTest::newRow("2: all 52, no peak") << 2 << 8169u << 0u << QList<QPoint>{{7, 109}};
    QTest::newRow("2: overload peak, 6 rows")
        << 2 << 2026u << 40960u << QList<QPoint>{{0, 5}, {109, 109}};
}

void TestMeters::drawnRows()
{
    QFETCH(int, type);
    QFETCH(quint32, level);
    QFETCH(quint32, peak);
    QFETCH(QList<QPoint>, ranges);

    // The picture has to match the type, since the row numbers in the table assume its height of
    // 76 or 110 rows.
    const QString litPath = type == 1 ? kSmallLit : kLargeLit;
    MeterController meter(nullptr, QPoint(0, 0), litPath, QString(), type);
    const QImage lit = QImage(litPath).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A missing resource would give a null image, and the row checks would then have nothing to
    // compare with.
    QVERIFY(!lit.isNull());
    QCOMPARE(meter.size(), lit.size());

    meter.applyWords(level, peak);
    QImage image(meter.size(), QImage::Format_ARGB32_Premultiplied);
    // Rows the meter leaves alone must have alpha 0, and a new QImage holds undefined pixels until
    // it is filled.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out DrawWindowBackground. With the background painted, no row
    // would be transparent and every blank row would fail.
    meter.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    for (int row = 0; row < image.height(); ++row) {
        bool drawn = false;
        // A QPoint serves as a pair here, x the first row and y the last, both included. An empty
        // list leaves drawn false, so the whole picture must be blank.
        for (const QPoint &range : ranges)
            drawn = drawn || (row >= range.x() && row <= range.y());
        if (drawn)
            QVERIFY2(rowsEqual(image, lit, row), qPrintable(QStringLiteral("row %1").arg(row)));
        else
            QVERIFY2(rowIsBlank(image, row), qPrintable(QStringLiteral("row %1").arg(row)));
    }
}

void TestMeters::repaintsOnlyWhenACountChanges()
{
    MeterController meter(nullptr, QPoint(0, 0), kSmallLit, QString(), 1);
    meter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&meter));
    // The paint caused by showing the window has to be over before the steps start, or it would be
    // taken for one caused by applyWords.
    QTRY_VERIFY(meter.paintCount() > 0);

    struct Step {
        quint32 level;
        quint32 peak;
        quint64 repaints;
    };
    // The third number is the running total of repaint requests since the meter was made, not the
    // number for that step.
    const Step steps[] = {
        {2026, 2026, 1},  // both counts 0 -> 1
        {2100, 2400, 1},  // still one LED each
        {2435, 2400, 2},  // level 2
        {2435, 2845, 3},  // peak 3
        {2435, 2845, 3},  // same words
        {32768, 2845, 4}, // overload
        {40000, 2845, 4}, // still overload
    };
    for (const Step &step : steps) {
        const quint64 requestsBefore = meter.repaintRequests();
        const quint64 paintsBefore = meter.paintCount();
        meter.applyWords(step.level, step.peak);
        // The request is counted inside applyWords, so it can be checked before any event is
        // processed. The paint itself comes later.
        QCOMPARE(meter.repaintRequests(), step.repaints);
        QCOMPARE(meter.levelWord(), step.level);
        QCOMPARE(meter.peakWord(), step.peak);
        // An unchanged total means that this step must not request a paint. Step two, for example,
        // expects 1 and finds 1 already there.
        if (step.repaints == requestsBefore) {
            // A paint requested by mistake would still be waiting in the queue. Processing events
            // gives it the chance to show up before the count is compared.
            QCoreApplication::processEvents();
            QCOMPARE(meter.paintCount(), paintsBefore);
        } else {
            QTRY_VERIFY(meter.paintCount() > paintsBefore);
        }
    }
    // A frame whose counts stay put costs no paint at all.
    QCoreApplication::processEvents();
    const quint64 paints = meter.paintCount();
    for (int i = 0; i < 10; ++i) {
        // The words 40000 to 40009 all differ but all have bit 15 set, so the count stays at 37
        // while the level word changes each time.
        meter.applyWords(40000 + i, 2845);
        QCoreApplication::processEvents();
    }
    QCOMPARE(meter.paintCount(), paints);
}

void TestMeters::framesReachTheMeterOfTheirChannel_data()
{
    QTest::addColumn<int>("channelIndex");
    QTest::addColumn<int>("signalChannel"); // parameter channel of the test signal
    QTest::addColumn<int>("levelCount");

    // The channel index of a meter is not always the parameter channel. Parameter channel c fills
    // words 2c and 2c + 1, so index 24 on channel 16 reads words 32 and 33.
    QTest::newRow("ANLG 1 from its own signal") << 0 << 0 << 24;
    QTest::newRow("ANLG 2 silent beside ANLG 1") << 1 << 0 << 0;
    // ADAT B1 (index 16) is parameter channel 18: words 36 and 37.
    QTest::newRow("ADAT B1 reads words 36/37") << 16 << 18 << 24;
    // Index and parameter channel are both 16 here, and the meter must still stay dark. A meter
    // that used its index unmapped would fail this row.
    QTest::newRow("ADAT B1 not from words 32/33") << 16 << 16 << 0;
    QTest::newRow("SPDIF A1 reads words 32/33") << 24 << 16 << 24;
    QTest::newRow("SPDIF B2 reads words 54/55") << 27 << 27 << 24;
}

void TestMeters::framesReachTheMeterOfTheirChannel()
{
    QFETCH(int, channelIndex);
    QFETCH(int, signalChannel);
    QFETCH(int, levelCount);

    InProcessDevice device;
    QCOMPARE(device.device()->setSignal(signalChannel, {kxvdev::SignalKind::Sine, -12.0}), 0);
    QCOMPARE(device.deviceApi()->Begin(), 0);

    MeterController meter(nullptr, QPoint(0, 0), kSmallLit, QString(), 1);
    // The meter has to be attached before the frame is pumped, because frames go to the observers
    // present at that time.
    meter.attach(quint16(channelIndex), device.deviceApi());
    QVERIFY(device.device()->pumpMeters(1.0 / 30));
    // A frame reaches the meter as a posted event, so its counts are still old until the queue is
    // sent. Naming the receiver and type leaves other events waiting.
    QCoreApplication::sendPostedEvents(&meter, CustomEventTypes::kMeter);
    QCOMPARE(meter.levelCount(), levelCount);
    if (levelCount == 24)
        QCOMPARE(meter.levelWord(), 6963u); // round(8192 + 102.4 x -12)
}

void TestMeters::indexAbove31ReceivesNothing()
{
    InProcessDevice device;
    // Every source is made loud, so silence at the outside meter can only come from its index.
    for (int channel = 0; channel < 28; ++channel)
        device.device()->setSignal(channel, {kxvdev::SignalKind::Sine, -6.0});
    device.device()->setSignal(-1, {kxvdev::SignalKind::Sine, -6.0});
    QCOMPARE(device.deviceApi()->Begin(), 0);

    MeterController outside(nullptr, QPoint(0, 0), kSmallLit, QString(), 1);
    MeterController master(nullptr, QPoint(0, 0), kSmallLit, QString(), 1);
    MeterEventCounter outsideEvents;
    MeterEventCounter masterEvents;
    outside.installEventFilter(&outsideEvents);
    master.installEventFilter(&masterEvents);
    // 32 is the first index without frames and 31 the last one with them, so the two meters stand
    // on either side of the limit.
    outside.attach(32, device.deviceApi());
    master.attach(31, device.deviceApi());

    for (int frame = 0; frame < 5; ++frame)
        QVERIFY(device.device()->pumpMeters(1.0 / 30));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(outsideEvents.count, 0);
    QCOMPARE(outside.levelCount(), 0);
    // The master's frames arrive (a steady level only once it changes).
    const int masterCount = masterEvents.count;
    // Without this the last comparison of the test could pass with 0 equal to 0.
    QVERIFY(masterCount > 0);
    QVERIFY(master.levelCount() > 0);

    // A meter moved to 32 falls silent too.
    master.attach(32, nullptr);
    // A steady level need not be sent again, so the level is changed to make a new frame due.
    // Otherwise an unchanged count would prove nothing.
    device.device()->setSignal(-1, {kxvdev::SignalKind::Sine, -20.0});
    QVERIFY(device.device()->pumpMeters(1.0 / 30));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(masterEvents.count, masterCount);
}

void TestMeters::attachAndDetachHoldTheInterface()
{
    InProcessDevice first;
    InProcessDevice second;
    QCOMPARE(first.deviceApi()->Begin(), 0);
    QCOMPARE(second.deviceApi()->Begin(), 0);
    // Taken after Begin, so that references held by the devices themselves are part of the
    // baseline and just the meter's own show up as + 1.
    const int firstRefs = first.references();
    const int secondRefs = second.references();
    {
        // The inner block ends the meter's life while both devices still exist, which lets the
        // reference counts be read after its destructor.
        MeterController meter(nullptr, QPoint(0, 0), kSmallLit, QString(), 1);
        MeterEventCounter events;
        meter.installEventFilter(&events);

        meter.attach(0, first.deviceApi());
        QCOMPARE(first.references(), firstRefs + 1);
        meter.attach(1, first.deviceApi()); // same interface: one reference still
        QCOMPARE(first.references(), firstRefs + 1);
        first.device()->pumpMeters(1.0 / 30);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(events.count, 1); // one observer, not two

        // Moving to another interface must give back the old reference as well as take the new
        // one.
        meter.attach(1, second.deviceApi());
        QCOMPARE(first.references(), firstRefs);
        QCOMPARE(second.references(), secondRefs + 1);
        first.device()->pumpMeters(1.0 / 30);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(events.count, 1); // the old interface no longer reaches it
        second.device()->pumpMeters(1.0 / 30);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(events.count, 2);

        // Lights all 36 LEDs first, so that the count of 0 after detach shows the meter was
        // cleared and not merely dark already.
        meter.applyWords(8169, 8169);
        meter.detach();
        QCOMPARE(second.references(), secondRefs);
        QVERIFY(!meter.isAttached());
        QCOMPARE(meter.levelCount(), 0);
        second.device()->pumpMeters(1.0 / 30);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(events.count, 2);

        // Attached again on purpose: after the detach above, the destructor would have had nothing
        // to release.
        meter.attach(0, first.deviceApi());
    }
    // Destruction unadvises and releases.
    QCOMPARE(first.references(), firstRefs);
    first.device()->pumpMeters(1.0 / 30); // no observer left to call
}

QTEST_MAIN(TestMeters)
#include "tst_meters.moc"
