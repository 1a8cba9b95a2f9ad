// The driver component's own pieces under load from several threads: the
// parameter mirror, whose program-side value must never go back to an older
// one while a write is on its way, and the link, whose requests belong to the
// connection they were accepted on and never reach a later one.

#include "DeviceLink.h"
#include "ParamMirror.h"
#include "StandInService.h"

#include "device/DriverTypes.h"
#include "protocol/MessageWriter.h"
#include "protocol/Protocol.h"
#include "protocol/StateBlock.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace kxproto;

namespace {

// A device service that greets every connection, answers every request with
// kOk and closes the connection after `requestsPerConnection` requests, so
// that the link keeps failing and reconnecting. It counts the requests that
// arrive on a connection opened after they were accepted: their sequence is
// older than the connection's own greeting.
class ReconnectingService final : public StandInService
{
public:
    ReconnectingService(const QString &path, int requestsPerConnection)
        : StandInService(path), m_requestsPerConnection(requestsPerConnection)
    {
        start();
    }
    ~ReconnectingService() override { stop(); }
    int connections() const { return m_connections.load(); }
    int strayRequests() const { return m_stray.load(); }

private:
    void connectionOpened() override
    {
        m_helloSequence = UINT32_MAX;
        m_requests = 0;
        ++m_connections;
    }

    bool answer(int fd, const Message &m) override
    {
        MessageWriter reply(kReply);
        reply.putI32(kxdriver::kOk);
        if (m.type == kHello) {
            m_helloSequence = m.sequence;
            reply.putU8(1).putI32(48000).putU32(1);
        } else if (m.type == kGetState) {
            StateBlock state;
            state.plugged = true;
            state.sampleRate = 48000;
            state.write(&reply);
        } else {
            if (m.sequence < m_helloSequence)
                ++m_stray;
            ++m_requests;
        }
        sendFrame(fd, reply.frame(m.sequence));
        return m_requests < m_requestsPerConnection;
    }

    const int m_requestsPerConnection;
    // Of the connection being served (service thread only).
    uint32_t m_helloSequence = 0;
    int m_requests = 0;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_stray{0};
};

class QuietListener final : public kxdriver::LinkListener
{
public:
    void linkUp(const StateBlock &) override {}
    void linkDown() override {}
    void linkMessage(const Message &) override {}
};

} // namespace

class TestDriverLink : public QObject
{
    Q_OBJECT

private slots:
    void mirrorNeverGoesBackWhileAWriteIsOnItsWay_data();
    void mirrorNeverGoesBackWhileAWriteIsOnItsWay();
    void failedRequestNeverReachesTheNextConnection();
};

void TestDriverLink::mirrorNeverGoesBackWhileAWriteIsOnItsWay_data()
{
    // What the receive thread does with each write the program hands it.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("otherWriter");
    // The device refuses the write: its reply rolls the slot back.
    QTest::newRow("refused writes") << true << false;
    // Another client changed the address just after the write was answered.
    QTest::newRow("echoed writes and reports of another client") << false << true;
    QTest::newRow("refusals and reports of another client") << true << true;
}

void TestDriverLink::mirrorNeverGoesBackWhileAWriteIsOnItsWay()
{
    QFETCH(bool, refused);
    QFETCH(bool, otherWriter);
    kxdriver::ParamMirror mirror;
    const int index = mirror.indexOf(16, 3);
    QVERIFY(index >= 0);
    constexpr int kWrites = 1000000;

    // The program writes 1, 2, 3, ... and after each write reads its own
    // value back; the receive thread answers each write while the program
    // already starts the next one.
    std::atomic<int> handedOver{0}, taken{0};
    std::atomic<bool> done{false};
    std::thread receive([&] {
        int answered = 0;
        uint32_t random = 1;
        while (answered < kWrites && !done) {
            const int next = handedOver.load();
            if (next == answered)
                continue;
            answered = next;
            taken = answered;
            // A pause of varying length, so that the program's next write
            // meets every step of the answer in turn.
            random = random * 1664525u + 1013904223u;
            for (uint32_t spin = random >> 24; spin > 0; --spin)
                std::atomic_signal_fence(std::memory_order_seq_cst);
            if (!refused)
                mirror.confirm(index, answered); // the echo comes before the reply
            mirror.endWrite(index);
            if (otherWriter)
                mirror.confirm(index, -answered);
        }
    });

    int wentBack = 0;
    int firstSeen = 0, firstWritten = 0;
    QElapsedTimer clock;
    clock.start();
    for (int v = 1; v <= kWrites && clock.elapsed() < 20000; ++v) {
        mirror.beginWrite(index, v);
        const int seen = mirror.value(index);
        if (seen != v && wentBack++ == 0) {
            firstSeen = seen;
            firstWritten = v;
        }
        handedOver = v;
        while (taken.load() != v && clock.elapsed() < 20000) {}
    }
    done = true;
    receive.join();
    qInfo("%d of %d reads after a write saw an older value", wentBack, kWrites);
    QVERIFY2(wentBack == 0,
             qPrintable(QStringLiteral("wrote %1, read %2 back").arg(firstWritten).arg(firstSeen)));
    // Everything answered: the slot holds what the device holds.
    QCOMPARE(mirror.value(index), mirror.confirmed(index));
}

void TestDriverLink::failedRequestNeverReachesTheNextConnection()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("service.sock"));
    ReconnectingService service(path, 2);
    QVERIFY(service.ok());
    QuietListener listener;
    kxdriver::DeviceLink link(path.toStdString(), &listener);
    link.start();
    QTRY_VERIFY(link.isUp());

    // Large requests take a while to frame: the link fails and comes back
    // while some of them are being queued.
    MessageWriter request(kPing);
    const std::vector<uint8_t> filler(size_t(256) * 1024, 0x5a);
    request.putRaw(filler.data(), filler.size());

    constexpr int kSenders = 3;
    struct Sent {
        bool accepted;
        std::unique_ptr<std::atomic<int>> hookRuns;
    };
    std::mutex mutex;
    std::vector<Sent> sent;
    std::atomic<bool> stop{false};
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&] {
            while (!stop) {
                auto runs = std::make_unique<std::atomic<int>>(0);
                std::atomic<int> *counter = runs.get();
                const int32_t status = link.send(request, [counter](int32_t) { ++*counter; });
                {
                    std::lock_guard lock(mutex);
                    sent.push_back({status == kxdriver::kOk, std::move(runs)});
                }
                if (status != kxdriver::kOk) // the link is down: let it come back
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000 && service.strayRequests() == 0)
        QTest::qWait(50);
    stop = true;
    for (std::thread &t : senders)
        t.join();
    link.stop();

    // The hook of every accepted request ran exactly once, that of a refused
    // one never.
    int accepted = 0, wrongHooks = 0;
    for (const Sent &s : sent) {
        accepted += s.accepted ? 1 : 0;
        wrongHooks += s.hookRuns->load() == (s.accepted ? 1 : 0) ? 0 : 1;
    }
    qInfo("%d requests accepted, %d refused, over %d connections; %d reached a later one", accepted,
          int(sent.size()) - accepted, service.connections(), service.strayRequests());
    QVERIFY(service.connections() > 10);
    QCOMPARE(service.strayRequests(), 0);
    QCOMPARE(wrongHooks, 0);
}

QTEST_GUILESS_MAIN(TestDriverLink)
#include "tst_driverlink.moc"
