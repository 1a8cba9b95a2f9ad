// The parameter binding on its own, without any widget, against the
// in-process device: the first report, a change from the driver's thread as a
// posted event, unbinding, rebinding, and destruction while the driver is
// inside a callback.

#include "InProcessDevice.h"
#include "RecordingDevice.h"

#include "device/IMemObserver.h"
#include "device/ParamBinding.h"
#include "device/ParamChangeEvent.h"
#include "device/UncountedObserver.h"
#include "mixer/ParamId.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

struct Report {
    int value;
    QString text;
    QThread *thread;
};

// Keeps what a binding gives it, and the thread it was given on.
class ReportSink : public QObject
{
public:
    explicit ReportSink(ParamBinding *binding)
    {
        connect(binding, &ParamBinding::changed, this, [this](int value, const QString &text) {
            reports.append({value, text, QThread::currentThread()});
        });
    }
    QList<Report> reports;
};

// Counts the ParamChangeEvents that reach an object.
class PostedEventCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == CustomEventTypes::kParamChange)
            ++count;
        return false;
    }
};

// A second observer of the same address that holds the driver inside its
// callback until the editor has begun to unregister the binding's observer.
class HoldingObserver final : public UncountedObserver<kxdriver::IMemObserver>
{
public:
    explicit HoldingObserver(const RecordingDevice *api, QString unadvise)
        : m_api(api), m_unadvise(std::move(unadvise))
    {}
    std::atomic<bool> entered{false};
    std::atomic<bool> sawUnadvise{false};

    int32_t Notify(uint16_t, uint16_t, int32_t, const char16_t *) override
    {
        entered = true;
        const QDeadlineTimer deadline(5000);
        while (!m_api->calls().contains(m_unadvise) && !deadline.hasExpired())
            QThread::msleep(1);
        sawUnadvise = m_api->calls().contains(m_unadvise);
        // The unregistering waits for this callback to return.
        QThread::msleep(20);
        return kxdriver::kOk;
    }

private:
    const RecordingDevice *m_api;
    const QString m_unadvise;
};

} // namespace

class TestParamBinding : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bindingPostsTheCurrentValue();
    void deviceChangeArrivesAsPostedEvent();
    void unbindingStopsReports();
    void rebinding_data();
    void rebinding();
    void destructionDuringCallback_data();
    void destructionDuringCallback();

private:
    InProcessDevice *m_device = nullptr;
    RecordingDevice *m_api = nullptr;
};

void TestParamBinding::init()
{
    m_device = new InProcessDevice;
    QVERIFY(m_device->memoryApi());
    m_api = new RecordingDevice(m_device->device());
}

void TestParamBinding::cleanup()
{
    delete m_api;
    m_api = nullptr;
    delete m_device;
    m_device = nullptr;
}

void TestParamBinding::bindingPostsTheCurrentValue()
{
    const quint16 id = ParamId::kInputFaderBase + 2; // fader of mix 3
    m_device->set(id, 5, 77);

    ParamBinding binding;
    ReportSink sink(&binding);
    binding.bind(id, 5, m_api);
    QVERIFY(binding.isBound());
    QCOMPARE(binding.functionId(), id);
    QCOMPARE(binding.channel(), quint16(5));
    QCOMPARE(m_api->calls(), QStringList{"Advise 18/5"});
    QCOMPARE(m_api->references(), 1);
    // Posted, not given during the bind.
    QVERIFY(sink.reports.isEmpty());
    QTRY_COMPARE(sink.reports.size(), 1);
    QCOMPARE(sink.reports.at(0).value, 77);
    QCOMPARE(sink.reports.at(0).text, m_device->text(id, 5, 77));
    QVERIFY(!sink.reports.at(0).text.isEmpty());
}

void TestParamBinding::deviceChangeArrivesAsPostedEvent()
{
    const quint16 id = ParamId::kReverbTime;
    ParamBinding binding;
    PostedEventCounter counter;
    binding.installEventFilter(&counter);
    ReportSink sink(&binding);
    binding.bind(id, 0, m_api);
    QTRY_COMPARE(sink.reports.size(), 1);
    QCOMPARE(counter.count, 1);

    const int value = sink.reports.at(0).value == 10 ? 11 : 10;
    std::thread driver([this, value] { m_device->set(id, 0, value); });
    driver.join();
    // The driver's thread only posted: nothing was handled there.
    QCOMPARE(sink.reports.size(), 1);
    QTRY_COMPARE(sink.reports.size(), 2);
    QCOMPARE(counter.count, 2);
    QCOMPARE(sink.reports.at(1).value, value);
    QCOMPARE(sink.reports.at(1).text, m_device->text(id, 0, value));
    QCOMPARE(sink.reports.at(1).thread, QThread::currentThread());

    // A binding held by a control posts to the control instead.
    PostedEventCounter elsewhere;
    QObject target;
    target.installEventFilter(&elsewhere);
    ParamBinding forwarded(&target);
    forwarded.bind(id, 0, m_api);
    QTRY_COMPARE(elsewhere.count, 1);
    QCOMPARE(counter.count, 2);
}

void TestParamBinding::unbindingStopsReports()
{
    const quint16 id = ParamId::kInputFaderBase;
    ParamBinding binding;
    ReportSink sink(&binding);
    binding.bind(id, 3, m_api);
    QTRY_COMPARE(sink.reports.size(), 1);

    m_device->set(id, 3, 40);
    // Unbound while that report is still queued: it is dropped.
    binding.unbind();
    QVERIFY(!binding.isBound());
    QCOMPARE(m_api->calls().last(), QStringLiteral("Unadvise 16/3"));
    QCOMPARE(m_api->references(), 0);
    QCOMPARE(binding.interface(), nullptr);
    m_device->set(id, 3, 41);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(sink.reports.size(), 1);

    // Silent: no writes, no ranges, no defaults; a report handed in is dropped.
    m_api->clearCalls();
    binding.write(12);
    QVERIFY(m_api->calls().isEmpty());
    int min = 0, max = 0, value = 0;
    QVERIFY(!binding.readRange(min, max));
    QVERIFY(!binding.readDefault(value));
    binding.post(5, u"x");
    ParamChangeEvent late(5, QStringLiteral("x"));
    binding.deliver(late);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(sink.reports.size(), 1);
    QCOMPARE(m_device->get(id, 3), 41);

    // Unbinding twice does nothing more.
    binding.unbind();
    QVERIFY(m_api->calls().isEmpty());
}

void TestParamBinding::rebinding_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("otherInterface");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("another mix") << int(ParamId::kInputFaderBase + 3) << 4 << false
                                 << QStringList{"Unadvise 16/4", "Advise 19/4"};
    QTest::newRow("another channel") << int(ParamId::kInputFaderBase) << 6 << false
                                     << QStringList{"Unadvise 16/4", "Advise 16/6"};
    QTest::newRow("the same address") << int(ParamId::kInputFaderBase) << 4 << false
                                      << QStringList{"Unadvise 16/4", "Advise 16/4"};
    QTest::newRow("another interface")
        << int(ParamId::kInputFaderBase + 1) << 4 << true << QStringList{"Unadvise 16/4"};
}

void TestParamBinding::rebinding()
{
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(bool, otherInterface);
    QFETCH(QStringList, calls);
    const quint16 newId = quint16(id);
    const quint16 newChannel = quint16(channel);
    m_device->set(ParamId::kInputFaderBase, 4, 30);
    if (newId != ParamId::kInputFaderBase || newChannel != 4)
        m_device->set(newId, newChannel, 60);

    RecordingDevice other(m_device->device());
    ParamBinding binding;
    ReportSink sink(&binding);
    binding.bind(ParamId::kInputFaderBase, 4, m_api);
    QTRY_COMPARE(sink.reports.size(), 1);
    QCOMPARE(sink.reports.at(0).value, 30);

    m_api->clearCalls();
    binding.bind(newId, newChannel, otherInterface ? &other : m_api);
    QCOMPARE(m_api->calls(), calls);
    QCOMPARE(m_api->references(), otherInterface ? 0 : 1);
    QCOMPARE(other.references(), otherInterface ? 1 : 0);
    // The new address's value always comes as a fresh report.
    QTRY_COMPARE(sink.reports.size(), 2);
    QCOMPARE(sink.reports.at(1).value, m_device->get(newId, newChannel));

    // Only the new address reaches the binding from now on.
    const bool moved = newId != ParamId::kInputFaderBase || newChannel != 4;
    if (moved) {
        m_device->set(ParamId::kInputFaderBase, 4, 31);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(sink.reports.size(), 2);
    }
    m_device->set(newId, newChannel, 61);
    QTRY_COMPARE(sink.reports.size(), 3);
    QCOMPARE(sink.reports.at(2).value, 61);

    binding.bind(newId, newChannel, nullptr);
    QCOMPARE(m_api->references(), 0);
    QCOMPARE(other.references(), 0);
}

void TestParamBinding::destructionDuringCallback_data()
{
    QTest::addColumn<bool>("bindingFirst");
    // The binding's observer already posted its event when the driver holds.
    QTest::newRow("report posted") << true;
    // The binding's observer is called while the binding is going away.
    QTest::newRow("report on its way") << false;
}

void TestParamBinding::destructionDuringCallback()
{
    QFETCH(bool, bindingFirst);
    const quint16 id = ParamId::kHeadphone2Mix;
    const QString unadvise = QStringLiteral("Unadvise %1/0").arg(id);
    HoldingObserver holder(m_api, unadvise);
    kxdriver::IMemoryApi *device = m_device->memoryApi();

    auto binding = std::make_unique<ParamBinding>();
    ReportSink sink(binding.get());
    if (!bindingFirst)
        QVERIFY(kxdriver::succeeded(device->AdviseParam(id, 0, &holder)));
    binding->bind(id, 0, m_api);
    if (bindingFirst)
        QVERIFY(kxdriver::succeeded(device->AdviseParam(id, 0, &holder)));
    QTRY_COMPARE(sink.reports.size(), 1);

    const int value = (sink.reports.at(0).value + 1) % 4;
    std::thread driver([this, value] { m_device->set(id, 0, value); });
    // Waits without handling events: the posted report stays queued.
    const QDeadlineTimer deadline(5000);
    while (!holder.entered.load() && !deadline.hasExpired())
        QThread::msleep(1);
    QVERIFY(holder.entered.load());
    // The driver is inside its callback round for the bound address.
    binding.reset();
    driver.join();
    QVERIFY(holder.sawUnadvise.load());

    // Nothing reaches the sink from the binding that is gone, and the device
    // no longer calls its observer.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(sink.reports.size(), 1);
    QCOMPARE(m_api->references(), 0);
    QVERIFY(kxdriver::succeeded(device->UnadviseParam(id, 0, &holder)));
    m_device->set(id, 0, (value + 1) % 4);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(sink.reports.size(), 1);
}

QTEST_GUILESS_MAIN(TestParamBinding)
#include "tst_parambinding.moc"
