// Change-to-echo latency of the remote service on loopback, with the
// in-process device: one client sets a fader, and the time runs until every
// connected client (phone pages over WebSocket and subscribed OSC programs, in
// equal numbers) has the confirmed value. Printed for 1 and 16 clients as
// median and 99th percentile, beside the device's own write-to-notify time
// measured the same way. Prints figures only; never fails.

#include "RemoteDeviceFixture.h"

#include "device/UncountedObserver.h"
#include "remote/OscCodec.h"
#include "remote/OscRemoteServer.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"
#include "remote/WebRemoteServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QWebSocket>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 300;
const QString kAddress = QStringLiteral("/mix/1/input/ANLG1/fader");

struct Figures {
    double median = 0;
    double p99 = 0;
};

Figures figuresOf(std::vector<double> microseconds)
{
    if (microseconds.empty())
        return {};
    std::sort(microseconds.begin(), microseconds.end());
    return {microseconds[microseconds.size() / 2],
            microseconds[std::min(microseconds.size() - 1, microseconds.size() * 99 / 100)]};
}

void spinUntil(const std::function<bool()> &done, int timeoutMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class CountingObserver final : public UncountedObserver<kxdriver::IMemObserver>
{
public:
    std::atomic<int> reports{0};
    int32_t Notify(uint16_t, uint16_t, int32_t, const char16_t *) override
    {
        reports.fetch_add(1);
        return kxdriver::kOk;
    }
};

Figures deviceWriteToNotify(RemoteDeviceFixture &device)
{
    CountingObserver observer;
    device.memory()->AdviseParam(16, 1, &observer);
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < kRounds; ++i) {
        const int before = observer.reports.load();
        clock.start();
        device.set(16, 1, 1 + i % 120);
        while (observer.reports.load() == before && clock.nsecsElapsed() < 1000000000)
            ;
        times.push_back(clock.nsecsElapsed() / 1000.0);
    }
    device.memory()->UnadviseParam(16, 1, &observer);
    return figuresOf(times);
}

Figures changeToEcho(RemoteDeviceFixture &device, int clients)
{
    RemoteAccess access;
    RemoteHub hub(device.setup.get());
    OscRemoteServer osc(&hub, &access);
    WebRemoteServer web(&hub, &access);
    if (!osc.listen(QHostAddress::LocalHost, 0) || !web.listen(QHostAddress::LocalHost, 0))
        return {};

    const int pages = std::max(1, clients / 2);
    const int programs = clients - pages;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    std::vector<int> lastSeen(size_t(clients), -1);
    for (int i = 0; i < pages; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(
            socket.get(), &QWebSocket::textMessageReceived, [&lastSeen, i](const QString &text) {
                const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
                if (message.value(QStringLiteral("address")).toString() == kAddress)
                    lastSeen[size_t(i)] = message.value(QStringLiteral("value")).toInt();
            });
        socket->open(QUrl(
            QStringLiteral("ws://127.0.0.1:%1/ws?token=%2").arg(web.port()).arg(access.token())));
        sockets.push_back(std::move(socket));
    }
    std::vector<std::unique_ptr<QUdpSocket>> listeners;
    for (int i = 0; i < programs; ++i) {
        auto socket = std::make_unique<QUdpSocket>();
        socket->bind(QHostAddress::LocalHost, 0);
        QUdpSocket *raw = socket.get();
        const size_t slot = size_t(pages + i);
        QObject::connect(raw, &QUdpSocket::readyRead, [raw, &lastSeen, slot] {
            while (raw->hasPendingDatagrams()) {
                const auto message = OscCodec::decode(raw->receiveDatagram().data());
                if (message && message->path == kAddress)
                    lastSeen[slot] = message->arguments.value(1).toInt();
            }
        });
        raw->writeDatagram(OscCodec::encode(QStringLiteral("/subscribe"), {access.token()}),
                           QHostAddress::LocalHost, osc.port());
        listeners.push_back(std::move(socket));
    }
    spinUntil([&] { return web.clientCount() == pages && osc.subscriberCount() == programs; });

    // The writer is one more phone page; it is rate-limited like any client,
    // so the rounds are paced under its rate.
    QWebSocket writer;
    writer.open(
        QUrl(QStringLiteral("ws://127.0.0.1:%1/ws?token=%2").arg(web.port()).arg(access.token())));
    spinUntil([&] { return web.clientCount() == pages + 1; });

    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < kRounds; ++i) {
        const int value = 1 + i % 120;
        clock.start();
        writer.sendTextMessage(
            QStringLiteral(R"({"type":"set","address":"%1","value":%2})").arg(kAddress).arg(value));
        spinUntil([&] {
            return std::all_of(lastSeen.begin(), lastSeen.end(),
                               [value](int seen) { return seen == value; });
        });
        times.push_back(clock.nsecsElapsed() / 1000.0);
        QElapsedTimer pause;
        pause.start();
        spinUntil([&] { return pause.elapsed() >= 6; }); // under the client's 200 messages a second
    }
    return figuresOf(times);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    RemoteDeviceFixture device;
    const Figures devicePath = deviceWriteToNotify(device);
    std::printf("device write-to-notify (in-process):  median %8.1f us   p99 %8.1f us\n",
                devicePath.median, devicePath.p99);
    for (int clients : {1, 16}) {
        const Figures echo = changeToEcho(device, clients);
        std::printf("remote change-to-echo, %2d client(s):  median %8.1f us   p99 %8.1f us\n",
                    clients, echo.median, echo.p99);
    }
    std::printf("(%d rounds each; the real driver's write-to-notify: kx460-bench-driver)\n",
                kRounds);
    return 0;
}
