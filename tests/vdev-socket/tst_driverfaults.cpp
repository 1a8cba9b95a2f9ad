// The driver component against a misbehaving device service: values outside
// their parameter's range, in the state block of the greeting or in a later
// change report, are passed on as they came (controls clamp what they show)
// and logged by the component.

#include "DriverClient.h"

#include "protocol/FrameDecoder.h"
#include "protocol/MessageWriter.h"
#include "protocol/Protocol.h"
#include "protocol/StateBlock.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace kxdriver;
using namespace kxproto;

namespace {

// A device service that serves one connection at a time: it greets a driver
// with `state`, then sends `change` (when it has entries), and answers every
// later request with kOk.
class FakeService
{
public:
    // Binds and listens before the thread starts, so a driver can connect as soon as ok() is true,
    // even if serve() has not yet run.
    FakeService(const QString &path, StateBlock state, std::vector<StateEntry> change)
        : m_state(std::move(state)), m_change(std::move(change))
    {
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = path.toLocal8Bit();
        // The + 1 copies the terminating NUL as well.
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()) + 1);
        m_ok = m_listen >= 0
            && ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
            && ::listen(m_listen, 4) == 0;
        if (m_ok)
            m_thread = std::thread([this] { serve(); });
    }
    // The thread sees the flag after at most one 50 ms poll without traffic. It is joined before
    // the listening socket is closed, because serve() still uses that socket.
    ~FakeService()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    bool ok() const { return m_ok; }

private:
    void send(int fd, const std::vector<uint8_t> &frame)
    {
        ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    }

    // Every reply starts with kOk and carries the request's sequence number; the greeting and the
    // state request add their data after it.
    void answer(int fd, const Message &m)
    {
        MessageWriter reply(kReply);
        reply.putI32(kOk);
        if (m.type == kHello)
            reply.putU8(m_state.plugged ? 1 : 0).putI32(m_state.sampleRate).putU32(1);
        if (m.type == kGetState)
            m_state.write(&reply);
        send(fd, reply.frame(m.sequence));
        // Sent after the state reply, so the driver first holds the state and then gets the change
        // on top of it. It answers no request and goes out with sequence 0.
        if (m.type == kGetState && !m_change.empty()) {
            MessageWriter changed(kChanged);
            changed.putU8(0);
            writeEntries(&changed, m_change);
            send(fd, changed.frame(0));
        }
    }

    void serve()
    {
        int fd = -1;
        FrameDecoder decoder;
        while (!m_stop) {
            // Watches the open connection if there is one and the listening socket otherwise, so
            // further clients wait in the queue until the current one closes.
            pollfd p{fd >= 0 ? fd : m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            if (fd < 0) {
                fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                continue;
            }
            uint8_t buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                // A probe that only looked whether something listens.
                ::close(fd);
                fd = -1;
                // A fresh decoder, so that half a message from the old connection is not joined to
                // the next one's bytes.
                decoder = FrameDecoder();
                continue;
            }
            decoder.append(buffer, size_t(n));
            Message m;
            // One read may bring several messages or only part of one. Whole ones are answered
            // now, the rest stays in the decoder.
            while (decoder.next(&m) == FrameDecoder::Result::Message)
                answer(fd, m);
        }
        if (fd >= 0)
            ::close(fd);
    }

    StateBlock m_state;
    std::vector<StateEntry> m_change;
    int m_listen = -1;
    bool m_ok = false;
    // Set by the test's thread and read by the serving one.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Everything written to this process's standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_saved = ::dup(2);
        // Non-blocking, so that take() returns when the pipe is empty instead of waiting for more
        // output.
        if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) == 0)
            ::dup2(m_pipe[1], 2);
    }
    ~StderrCapture()
    {
        ::dup2(m_saved, 2);
        ::close(m_saved);
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    // Returns all the text captured so far, not just what is new, so it can be called repeatedly
    // while waiting for a message.
    QByteArray take()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_pipe[0], buffer, sizeof buffer)) > 0)
            m_text.append(buffer, int(n));
        return m_text;
    }

private:
    int m_saved = -1;
    int m_pipe[2] = {-1, -1};
    QByteArray m_text;
};

} // namespace

class TestDriverFaults : public QObject
{
    Q_OBJECT

private slots:
    void valueOutsideItsRangeIsPassedOnAndLogged_data();
    void valueOutsideItsRangeIsPassedOnAndLogged();
};

void TestDriverFaults::valueOutsideItsRangeIsPassedOnAndLogged_data()
{
    QTest::addColumn<bool>("inGreeting");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::newRow("fader in the greeting") << true << 16 << INT32_MAX;
    QTest::newRow("fader in a change") << false << 16 << INT32_MAX;
    // One below the lowest pan value, -16.
    QTest::newRow("pan below its range in a change") << false << 21 << -17;
}

void TestDriverFaults::valueOutsideItsRangeIsPassedOnAndLogged()
{
    QFETCH(bool, inGreeting);
    QFETCH(int, id);
    QFETCH(int, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fake.sock"));
    StateBlock state;
    state.plugged = true;
    state.sampleRate = 48000;
    // In the change rows the greeting carries 0, which is within range, so the bad value can only
    // have come with the change.
    state.entries.push_back({uint16_t(id), 1, inGreeting ? value : 0});
    std::vector<StateEntry> change;
    if (!inGreeting)
        change.push_back({uint16_t(id), 1, value});
    // Declared before the client, so the client is destroyed first, while the service still
    // answers.
    FakeService service(path, state, change);
    QVERIFY(service.ok());
    // Must be set before the client is built, since the component connects during its
    // construction.
    qputenv("KX460_VDEV_SOCKET", path.toLocal8Bit());

    // Starts before the client, because a bad value in the greeting may be logged while the client
    // is being constructed.
    StderrCapture errors;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.initializeStatus(), kOk);
    // Polls, because a change arrives some time after Initialize() has returned.
    QTRY_COMPARE(client.value(uint16_t(id), 1), value);
    const QByteArray expected =
        QStringLiteral("reported %1 for id %2 channel 1").arg(value).arg(id).toLatin1();
    // The log line is awaited separately, as it need not appear at the same moment as the value.
    // For the pan row it contains "reported -17 for id 21 channel 1".
    QTRY_VERIFY2(errors.take().contains(expected), errors.take().constData());
}

QTEST_GUILESS_MAIN(TestDriverFaults)
#include "tst_driverfaults.moc"
