// What floods cost the OSC server on loopback, with the in-process device:
// first, while nothing has flooded yet, how many bytes one /dump brings back
// (the amplification a forged source would get); then datagrams read a
// second while one sender floods, and whether other clients are still
// answered during and after a burst. Clients are plain sockets in threads of
// their own, so that they read while the server sends. Beside the flood its
// floor: the same flood read by a bare Qt socket in the same event loop.
// Prints figures only; never fails.

#include "RemoteDeviceFixture.h"

#include "remote/OscCodec.h"
#include "remote/OscRemoteServer.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A loopback UDP socket of a thread's own.
class RawClient
{
public:
    RawClient()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in self{};
        self.sin_family = AF_INET;
        self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&self), sizeof self) != 0)
            std::perror("osc_intake: bind");
        timeval wait{0, 20000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawClient() { ::close(m_fd); }
    void send(const QByteArray &bytes, quint16 port) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        ::sendto(m_fd, bytes.constData(), size_t(bytes.size()), 0,
                 reinterpret_cast<sockaddr *>(&to), sizeof to);
    }
    // One datagram's size, or -1 after 20 ms without one.
    qint64 receive() const
    {
        char buffer[2048];
        return qint64(::recv(m_fd, buffer, sizeof buffer, 0));
    }

private:
    int m_fd = -1;
};

void spin(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Bytes and datagrams a client hears while the event loop runs for `ms`.
std::pair<qint64, int> hear(const RawClient &client, int ms)
{
    std::atomic<bool> done{false};
    qint64 bytes = 0;
    int count = 0;
    std::thread listener([&] {
        while (!done) {
            const qint64 n = client.receive();
            if (n > 0) {
                bytes += n;
                ++count;
            }
        }
    });
    spin(ms);
    done = true;
    listener.join();
    return {bytes, count};
}

// One sender as fast as it can on a thread of its own while `during` runs;
// answers the datagrams sent.
long flood(quint16 port, const std::function<void()> &during)
{
    std::atomic<bool> done{false};
    std::atomic<long> sent{0};
    std::thread flooder([&] {
        RawClient raw;
        const QByteArray junk = OscCodec::encode(QStringLiteral("/mix/1/input/ANLG2/fader"), {1});
        while (!done) {
            raw.send(junk, port);
            ++sent;
        }
    });
    during();
    done = true;
    flooder.join();
    return sent;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RemoteDeviceFixture device;
    RemoteAccess access;
    RemoteHub hub(device.setup.get());
    OscRemoteServer osc(&hub, &access);
    if (!osc.listen(QHostAddress::LocalHost, 0)) {
        std::printf("cannot listen\n");
        return 0;
    }
    const quint16 port = osc.port();
    const QString token = access.token();
    const QByteArray query = OscCodec::encode(QStringLiteral("/mix/1/master"), {token});

    // /dump from a client that never subscribed, with and without the token.
    for (const QByteArray &request : {OscCodec::encode(QStringLiteral("/dump"), {}),
                                      OscCodec::encode(QStringLiteral("/dump"), {token})}) {
        RawClient client;
        client.send(request, port);
        const auto [bytes, count] = hear(client, 500);
        std::printf("/dump of %d bytes from a stranger: %d datagrams, %lld bytes back (x%.1f)\n",
                    int(request.size()), count, qlonglong(bytes),
                    double(bytes) / double(request.size()));
    }
    // Ten /dump in a row from a subscribed client.
    {
        RawClient client;
        client.send(OscCodec::encode(QStringLiteral("/subscribe"), {token}), port);
        hear(client, 200);
        const QByteArray request = OscCodec::encode(QStringLiteral("/dump"), {token});
        for (int i = 0; i < 10; ++i)
            client.send(request, port);
        const auto [bytes, count] = hear(client, 1000);
        std::printf("ten /dump of %d bytes from a subscriber within 1 s: %d datagrams, "
                    "%lld bytes back\n",
                    int(request.size()), count, qlonglong(bytes));
    }
    spin(1500);

    // The floor: the same flood read by a bare Qt socket in the same event
    // loop that drops every datagram unread.
    double floorPerSecond = 0;
    {
        QUdpSocket bare;
        bare.bind(QHostAddress::LocalHost, 0);
        int read = 0;
        QObject::connect(&bare, &QUdpSocket::readyRead, [&] {
            char buffer[OscRemoteServer::kMaxDatagram + 1];
            while (bare.hasPendingDatagrams() && bare.readDatagram(buffer, sizeof buffer) >= 0)
                ++read;
        });
        QElapsedTimer clock;
        clock.start();
        flood(bare.localPort(), [&] { spin(2000); });
        floorPerSecond = read / (double(clock.elapsed()) / 1000.0);
    }
    spin(500);

    // One sender as fast as it can for 2 s; a second client asks every 50 ms.
    {
        RawClient asker;
        int asked = 0;
        std::atomic<int> answered{0};
        std::atomic<bool> done{false};
        std::thread listener([&] {
            while (!done)
                answered += asker.receive() > 0 ? 1 : 0;
        });
        const int readBefore = osc.datagramsRead();
        QElapsedTimer clock;
        double seconds = 0;
        const long sent = flood(port, [&] {
            clock.start();
            while (clock.elapsed() < 2000) {
                asker.send(query, port);
                ++asked;
                spin(50);
            }
            seconds = double(clock.elapsed()) / 1000.0;
        });
        done = true;
        listener.join();
        const double readPerSecond = (osc.datagramsRead() - readBefore) / seconds;
        std::printf("flood from one sender: %.0f datagrams/s sent, %.0f/s read by the server; "
                    "another client answered %d of %d\n",
                    double(sent) / seconds, readPerSecond, int(answered), asked);
        std::printf("  floor, a bare Qt socket in the same loop under the same flood: %.0f/s read; "
                    "the server reads %.2fx that\n",
                    floorPerSecond, floorPerSecond > 0 ? readPerSecond / floorPerSecond : 0.0);
    }
    spin(1500);

    // A burst of 2000 back to back, then a client that asks.
    {
        RawClient burst;
        const QByteArray junk = OscCodec::encode(QStringLiteral("/mix/1/input/ANLG2/fader"), {1});
        for (int i = 0; i < 2000; ++i)
            burst.send(junk, port);
        spin(500);
        RawClient later;
        int answered = 0;
        for (int i = 0; i < 10; ++i) {
            later.send(query, port);
            answered += hear(later, 50).second > 0 ? 1 : 0;
        }
        std::printf("after a burst of 2000: a new client answered %d of 10\n", answered);
    }
    spin(1500);

    return 0;
}
