// The driver component against a misbehaving device service: values outside
// their parameter's range, in the state block of the greeting or in a later
// change report, are passed on as they came (controls clamp what they show)
// and logged by the component.

#include "DriverClient.h"
#include "StandInService.h"

#include "protocol/MessageWriter.h"
#include "protocol/Protocol.h"
#include "protocol/StateBlock.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace kxdriver;
using namespace kxproto;

namespace {

// A device service that serves one connection at a time: it greets a driver
// with `state`, then sends `change` (when it has entries), and answers every
// later request with kOk.
class FakeService final : public StandInService
{
public:
    FakeService(const QString &path, StateBlock state, std::vector<StateEntry> change)
        : StandInService(path), m_state(std::move(state)), m_change(std::move(change))
    {
        start();
    }
    ~FakeService() override { stop(); }

private:
    bool answer(int fd, const Message &m) override
    {
        MessageWriter reply(kReply);
        reply.putI32(kOk);
        if (m.type == kHello)
            reply.putU8(m_state.plugged ? 1 : 0).putI32(m_state.sampleRate).putU32(1);
        if (m.type == kGetState)
            m_state.write(&reply);
        sendFrame(fd, reply.frame(m.sequence));
        if (m.type == kGetState && !m_change.empty()) {
            MessageWriter changed(kChanged);
            changed.putU8(0);
            writeEntries(&changed, m_change);
            sendFrame(fd, changed.frame(0));
        }
        return true;
    }

    StateBlock m_state;
    std::vector<StateEntry> m_change;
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
