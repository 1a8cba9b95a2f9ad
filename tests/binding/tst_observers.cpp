// The driver observers: what each posts for each report, from the driver's
// thread, and what they refuse.

#include "device/FirmVersionObserver.h"
#include "device/FirmVersionReceiver.h"
#include "device/FxEvent.h"
#include "device/FxMemObserver.h"
#include "device/MeterEvent.h"
#include "device/MeterObserver.h"
#include "device/MeterReceiver.h"
#include "device/StatusObserver.h"
#include "device/StatusObserverEvent.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <array>
#include <atomic>
#include <thread>

namespace {

// Plays the driver's part by calling Notify() on the observers directly, then checks what reaches
// the other side. Status, meter and effect observers turn a report into a custom event for a
// receiver, and an EventRecorder flattens each event into a Received; the firmware observer calls
// its receiver instead. When Notify() ran on the test's own thread, sendPostedEvents() delivers at
// once and an empty list proves that nothing was posted. Tests with a separate driver thread join
// it and then wait with QTRY_COMPARE.
struct Received {
    int type = 0;
    // What a, b and c hold depends on the event's class: a status value in a, a meter's two words
    // in a and b, an effect's id, channel and value in all three. Unused ones stay 0. 64 bits hold
    // both unsigned meter words and negative values.
    qint64 a = 0;
    qint64 b = 0;
    qint64 c = 0;
    QThread *thread = nullptr;
};

// Records every custom event it is given, with the thread that handled it.
class EventRecorder : public QObject
{
public:
    QList<Received> events;

protected:
    // Qt routes event types from QEvent::User (1000) upwards here, which covers the numbers 1001
    // to 1013 used below. The contents are copied because Qt deletes a posted event once it is
    // handled.
    void customEvent(QEvent *event) override
    {
        Received r;
        r.type = event->type();
        r.thread = QThread::currentThread();
        if (auto *status = dynamic_cast<StatusObserverEvent *>(event)) {
            r.a = status->value();
        } else if (auto *meter = dynamic_cast<MeterEvent *>(event)) {
            r.a = meter->first();
            r.b = meter->second();
        } else if (auto *fx = dynamic_cast<FxEvent *>(event)) {
            r.a = fx->id();
            r.b = fx->channel();
            r.c = fx->value();
        }
        // Events of any other class are kept too, with zeros, so an unexpected post still changes
        // the count.
        events << r;
    }
};

class FakeMeter final : public MeterReceiver
{
public:
    // Atomic because meterIndex() can be called on the driver's thread while the test's thread
    // holds the meter.
    std::atomic<quint16> index{0};
    // The recorder is a member, so the meter has to outlive its observer; the tests declare the
    // meter first for that reason.
    EventRecorder target;
    quint16 meterIndex() const override { return index.load(); }
    QObject *meterEventTarget() override { return &target; }
};

class FakeVersionReceiver final : public FirmVersionReceiver
{
public:
    QList<int> kinds;
    QStringList texts;
    // Expects three texts whenever there is an array and ignores the last argument. A null array
    // records just the kind, a null entry becomes "<null>", so a missing text keeps its place in
    // the list.
    void reportFirmwareVersions(int kind, const char16_t *const *data, int) override
    {
        kinds << kind;
        for (int i = 0; data && i < 3; ++i)
            texts << (data[i] ? QString::fromUtf16(data[i]) : QStringLiteral("<null>"));
    }
};

std::array<uint32_t, kxdriver::kMeterWords> numberedFrame()
{
    std::array<uint32_t, kxdriver::kMeterWords> frame{};
    // Each word tells its own position: 1036 in an event means that word 36 was read.
    for (int i = 0; i < kxdriver::kMeterWords; ++i)
        frame[i] = uint32_t(1000 + i);
    return frame;
}

} // namespace

class TestObservers : public QObject
{
    Q_OBJECT

private slots:
    void statusReports_data();
    void statusReports();
    void statusWithoutReceiver();
    void statusFromDriverThread();
    void meterWords_data();
    void meterWords();
    void meterIndexOutOfRange_data();
    void meterIndexOutOfRange();
    void meterShortFrame();
    void meterPostsOnlyChanges();
    void fxParam();
    void firmwareVersions();
};

void TestObservers::statusReports_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");    // 0 success, -1 failure
    // 0 can mark "nothing posted" because custom event types start at 1000.
    QTest::addColumn<int>("eventType"); // 0: nothing posted
    QTest::addColumn<int>("eventValue");

    QTest::newRow("store completed") << 0 << 5 << 0 << 1007 << 5;
    QTest::newRow("versions") << 1 << 0 << 0 << 1010 << 0;
    QTest::newRow("device gone") << 2 << 0 << 0 << 1012 << 0;
    QTest::newRow("device present") << 2 << 1 << 0 << 1012 << 1;
    // The report carries the rate in hertz, the event an index: 44100 becomes 0, 48000 becomes 1,
    // 88200 becomes 2 and 96000 becomes 3.
    QTest::newRow("44100") << 3 << 44100 << 0 << 1013 << 0;
    QTest::newRow("48000") << 3 << 48000 << 0 << 1013 << 1;
    QTest::newRow("88200") << 3 << 88200 << 0 << 1013 << 2;
    QTest::newRow("96000") << 3 << 96000 << 0 << 1013 << 3;
    // A rate without an index is a failure, and so is an index passed as a rate. An unknown kind,
    // in contrast, succeeds without posting anything.
    QTest::newRow("32000 refused") << 3 << 32000 << -1 << 0 << 0;
    QTest::newRow("index as rate refused") << 3 << 1 << -1 << 0 << 0;
    QTest::newRow("unknown kind ignored") << 4 << 1 << 0 << 0 << 0;
    QTest::newRow("negative kind ignored") << -1 << 1 << 0 << 0 << 0;
}

void TestObservers::statusReports()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(int, result);
    QFETCH(int, eventType);
    QFETCH(int, eventValue);

    EventRecorder receiver;
    StatusObserver observer(&receiver);
    const int32_t status = observer.Notify(kind, nullptr, value);
    // Only success or failure is compared, not the exact status code.
    QCOMPARE(kxdriver::failed(status), result < 0);
    QCoreApplication::sendPostedEvents(&receiver);
    if (eventType == 0) {
        QVERIFY(receiver.events.isEmpty());
    } else {
        QCOMPARE(receiver.events.size(), 1);
        QCOMPARE(receiver.events.at(0).type, eventType);
        QCOMPARE(receiver.events.at(0).a, qint64(eventValue));
    }
}

void TestObservers::statusWithoutReceiver()
{
    StatusObserver observer(nullptr);
    // Kind 2 with value 1 is a report the table above accepts, so the failure comes from the
    // missing receiver alone.
    QVERIFY(kxdriver::failed(observer.Notify(2, nullptr, 1)));
}

void TestObservers::statusFromDriverThread()
{
    EventRecorder receiver;
    StatusObserver observer(&receiver);
    std::thread driver([&observer] {
        observer.Notify(kxdriver::kStatusSampleRate, nullptr, 88200);
        observer.Notify(kxdriver::kStatusConnection, nullptr, 0);
    });
    // The observer is a local used by the thread, so the thread must have ended before it goes out
    // of scope.
    driver.join();
    QTRY_COMPARE(receiver.events.size(), 2);
    QCOMPARE(receiver.events.at(0).type, 1013);
    QCOMPARE(receiver.events.at(0).a, qint64(2));
    QCOMPARE(receiver.events.at(1).type, 1012);
    // The events were posted from the driver's thread but handled on the one the receiver lives
    // in, and in the order they were sent.
    QCOMPARE(receiver.events.at(0).thread, QThread::currentThread());
}

void TestObservers::meterWords_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("offset");
    // First of the meter's two words. The rows up to index 15 lie at 2 * index, but SPDIF A comes
    // before ADAT B in the frame: index 24 is at 2 * 24 - 16 = 32 and index 16 at 2 * 16 + 4 = 36.
    // From index 26 on the rows are back at 2 * index, so 31 gives 62.
    QTest::newRow("ANLG 1") << 0 << 0;
    QTest::newRow("ANLG 8") << 7 << 14;
    QTest::newRow("ADAT A8") << 15 << 30;
    QTest::newRow("ADAT B1") << 16 << 36;
    QTest::newRow("ADAT B8") << 23 << 50;
    QTest::newRow("SPDIF A1") << 24 << 32;
    QTest::newRow("SPDIF A2") << 25 << 34;
    QTest::newRow("SPDIF B1") << 26 << 52;
    QTest::newRow("MASTER R") << 31 << 62;
}

void TestObservers::meterWords()
{
    QFETCH(int, index);
    QFETCH(int, offset);

    FakeMeter meter;
    meter.index = quint16(index);
    MeterObserver observer(&meter);
    const auto frame = numberedFrame();
    std::thread driver([&] { observer.Notify(frame.data(), kxdriver::kMeterWords); });
    driver.join();
    QTRY_COMPARE(meter.target.events.size(), 1);
    const Received &r = meter.target.events.at(0);
    QCOMPARE(r.type, 1006);
    QCOMPARE(r.a, qint64(1000 + offset));
    // The second value is the word right after the first: for index 16 the event holds 1036 and
    // 1037.
    QCOMPARE(r.b, qint64(1000 + offset + 1));
}

void TestObservers::meterIndexOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("32") << 32;
    QTest::newRow("33") << 33;
    QTest::newRow("65535") << 65535;
}

void TestObservers::meterIndexOutOfRange()
{
    QFETCH(int, index);
    FakeMeter meter;
    meter.index = quint16(index);
    MeterObserver observer(&meter);
    const auto frame = numberedFrame();
    // An index past the last meter is not an error: Notify() succeeds even with a full frame but
    // posts nothing.
    QVERIFY(kxdriver::succeeded(observer.Notify(frame.data(), kxdriver::kMeterWords)));
    QCoreApplication::sendPostedEvents(&meter.target);
    QVERIFY(meter.target.events.isEmpty());
}

void TestObservers::meterShortFrame()
{
    // A frame that ends before the meter's words is refused, not read past.
    FakeMeter meter;
    meter.index = 31; // words 62 and 63
    MeterObserver observer(&meter);
    const auto frame = numberedFrame();
    // 63 words end with word 62, so the first of the two is there and the second is not; half a
    // pair is refused as a whole. A null frame fails whatever length is claimed.
    QVERIFY(kxdriver::failed(observer.Notify(frame.data(), 63)));
    QVERIFY(kxdriver::failed(observer.Notify(nullptr, kxdriver::kMeterWords)));
    QCoreApplication::sendPostedEvents(&meter.target);
    QVERIFY(meter.target.events.isEmpty());
}

void TestObservers::meterPostsOnlyChanges()
{
    // A silent device sends the same words frame after frame: only the
    // first of them and each change reach the meter, a change of the peak
    // word alone included.
    FakeMeter meter;
    meter.index = 0; // words 0 and 1
    MeterObserver observer(&meter);
    auto frame = numberedFrame();
    // Captures the frame by reference, so each call sends it with the edits made so far.
    const auto deliver = [&] {
        QVERIFY(kxdriver::succeeded(observer.Notify(frame.data(), kxdriver::kMeterWords)));
    };
    deliver();
    deliver();
    deliver();
    frame[5] = 7; // another meter's word
    deliver();
    frame[1] = 2000; // the peak
    deliver();
    deliver();
    frame[0] = 0; // the level
    deliver();
    QCoreApplication::sendPostedEvents(&meter.target);
    // Seven frames give three events: the first with 1000 and 1001, one when word 1 becomes 2000,
    // one when word 0 becomes 0. The repeats and the edit of word 5 add none.
    QCOMPARE(meter.target.events.size(), 3);
    QCOMPARE(meter.target.events.at(0).a, qint64(1000));
    QCOMPARE(meter.target.events.at(0).b, qint64(1001));
    QCOMPARE(meter.target.events.at(1).a, qint64(1000));
    QCOMPARE(meter.target.events.at(1).b, qint64(2000));
    QCOMPARE(meter.target.events.at(2).a, qint64(0));
    QCOMPARE(meter.target.events.at(2).b, qint64(2000));

    // A new observer (a meter attached again) posts the first frame it sees.
    MeterObserver again(&meter);
    QVERIFY(kxdriver::succeeded(again.Notify(frame.data(), kxdriver::kMeterWords)));
    QCoreApplication::sendPostedEvents(&meter.target);
    QCOMPARE(meter.target.events.size(), 4);
}

void TestObservers::fxParam()
{
    EventRecorder window;
    FxMemObserver observer(&window);
    // Id, channel and value arrive in that order and the negative value keeps its sign; the text
    // is not needed for the event.
    QVERIFY(kxdriver::succeeded(observer.Notify(300, 5, -42, u"ignored")));
    QCoreApplication::sendPostedEvents(&window);
    QCOMPARE(window.events.size(), 1);
    QCOMPARE(window.events.at(0).type, 1001);
    QCOMPARE(window.events.at(0).a, qint64(300));
    QCOMPARE(window.events.at(0).b, qint64(5));
    QCOMPARE(window.events.at(0).c, qint64(-42));

    FxMemObserver orphan(nullptr);
    QVERIFY(kxdriver::failed(orphan.Notify(300, 5, 1, nullptr)));
}

void TestObservers::firmwareVersions()
{
    FakeVersionReceiver view;
    FirmVersionObserver observer(&view);
    const char16_t *texts[3] = {u"V1.02", nullptr, u"V0.9"};
    observer.Notify(kxdriver::kStatusStoreCompleted, nullptr, 0);
    observer.Notify(kxdriver::kStatusConnection, nullptr, 1);
    observer.Notify(kxdriver::kStatusVersions, texts, 0);
    observer.Notify(kxdriver::kStatusSampleRate, nullptr, 48000);
    // Compared without processing events first, so the view must have been called within Notify().
    // Of the four reports, only the versions, kind 1, get through.
    QCOMPARE(view.kinds, QList<int>{1});
    QCOMPARE(view.texts, (QStringList{"V1.02", "<null>", "V0.9"}));
}

// The receivers are plain objects, so an event loop without a GUI is enough.
QTEST_GUILESS_MAIN(TestObservers)
#include "tst_observers.moc"
