// Memory of the phone page's server with phone pages that never read: 16
// clients complete the WebSocket handshake and then take nothing, while the
// device changes about 1 350 values a second, each sent to every client. A
// client cut off for falling behind connects again at once, so the pressure
// never lets up. Prints, every 30 s, this process's resident memory, the
// stuck clients connected and how many were cut off so far.
//
// usage: kx460-bench-stuckpages [minutes]   (5 unless given)

#include "RemoteDeviceFixture.h"

#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"
#include "remote/WebRemoteServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kStuckClients = 16;
constexpr int kChangesPerTick = 27; // every 20 ms: about 1 350 a second

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// A client that asks for the socket and never reads what it is sent: a plain
// descriptor, as Qt's socket would keep reading into its own buffer.
class StuckClient
{
public:
    StuckClient(quint16 port, const QString &token)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            return;
        const QByteArray request = "GET /ws?token=" + token.toLatin1()
            + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
            + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\n\r\n";
        (void)::send(m_fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    }
    ~StuckClient() { ::close(m_fd); }
    StuckClient(const StuckClient &) = delete;
    StuckClient &operator=(const StuckClient &) = delete;

    // Whether the server has closed or reset the connection (nothing is read).
    bool closedByServer() const
    {
        pollfd entry{m_fd, POLLRDHUP, 0};
        return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR));
    }

private:
    int m_fd = -1;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int minutes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    RemoteDeviceFixture device;
    RemoteAccess access;
    RemoteHub hub(device.setup.get());
    WebRemoteServer web(&hub, &access);
    if (!web.listen(QHostAddress::LocalHost, 0)) {
        std::printf("cannot listen\n");
        return 0;
    }

    std::vector<std::unique_ptr<StuckClient>> clients;
    int cutOff = 0;
    for (int i = 0; i < kStuckClients; ++i)
        clients.push_back(std::make_unique<StuckClient>(web.port(), access.token()));
    QTimer reconnect;
    QObject::connect(&reconnect, &QTimer::timeout, [&] {
        for (auto &client : clients) {
            if (client->closedByServer()) {
                ++cutOff;
                client = std::make_unique<StuckClient>(web.port(), access.token());
            }
        }
    });
    reconnect.start(100);

    int step = 0;
    QTimer changes;
    QObject::connect(&changes, &QTimer::timeout, [&] {
        for (int i = 0; i < kChangesPerTick; ++i, ++step)
            device.set(16, step % 16, step % 128);
    });
    changes.start(20);

    std::printf("%-8s %-12s %-14s %-10s\n", "time", "memory KiB", "stuck clients", "cut off");
    QElapsedTimer clock;
    clock.start();
    auto report = [&] {
        std::printf("%-8s %-12ld %-14d %-10d\n",
                    qPrintable(QStringLiteral("%1:%2")
                                   .arg(clock.elapsed() / 60000)
                                   .arg(clock.elapsed() / 1000 % 60, 2, 10, QLatin1Char('0'))),
                    residentKiB(), web.clientCount(), cutOff);
        std::fflush(stdout);
    };
    QTimer reports;
    QObject::connect(&reports, &QTimer::timeout, report);
    reports.start(30000);
    QTimer::singleShot(minutes * 60000, &app, [&] {
        report();
        app.quit();
    });
    report();
    return app.exec();
}
