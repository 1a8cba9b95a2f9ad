// Change-to-echo latency of the editor's remote service, on the path a user's
// change takes: the real editor (ctrldesk-kx460, with its driver component)
// against a real kx460-vdev, on the display of DISPLAY (else a private Xvfb).
// The clients are processes of their own (this program with --client):
// phone pages over WebSocket and OSC programs subscribed over UDP with the
// pairing token from the token file, in equal numbers. The writer (this
// process) sends one fader value over UDP with the token; each client notes
// on the monotonic clock when the confirmed value reaches it, and a round
// lasts until the last one has it. Printed for 1 and 16 clients as median and
// 99th percentile, beside the floor measured in the same run, before each of
// three passes: a UDP ping-pong between two processes (forked: the child only
// echoes). Prints figures only; never fails.
//   kx460-bench-remote [rounds per pass] [--offscreen]      (default 150)

#include "BenchSandbox.h"
#include "PingPong.h"
#include "ProcessStats.h"
#include "Samples.h"

#include "remote/OscCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>
#include <QWebSocket>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

const QString kAddress = QStringLiteral("/mix/1/input/ANLG1/fader");
constexpr int kRoundPauseMs = 10; // under a client's 200 messages a second
constexpr int kRoundTimeoutMs = 2000;
constexpr int kPasses = 3;

qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// --- a client process -----------------------------------------------------
// Prints "ready" once it follows the service, then "<value> <ns>" for every
// value of kAddress that reaches it.

// Runs the event loop until a line (or the end) comes on standard input; then
// `last` runs and the client ends.
int runUntilInput(const std::function<void()> &last)
{
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        input.setEnabled(false);
        last();
        QCoreApplication::exit(0);
    });
    return QCoreApplication::exec();
}

int runOscClient(quint16 port, const QString &token)
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    QObject::connect(&socket, &QUdpSocket::readyRead, [&socket] {
        while (socket.hasPendingDatagrams()) {
            const QByteArray bytes = socket.receiveDatagram().data();
            const qint64 at = monotonicNs();
            const auto message = OscCodec::decode(bytes);
            if (!message)
                continue;
            if (message->path == kAddress)
                say(QByteArray::number(message->arguments.value(1).toInt()) + ' '
                    + QByteArray::number(at));
            else if (message->path == QLatin1String("/subscribed"))
                say("ready");
            else if (message->path == QLatin1String("/error"))
                std::fprintf(stderr, "OSC client: %s\n",
                             qPrintable(message->arguments.value(0).toString()));
        }
    });
    socket.writeDatagram(OscCodec::encode(QStringLiteral("/subscribe"), {token}),
                         QHostAddress::LocalHost, port);
    // Its subscription would otherwise hold one of the host's places for a while.
    return runUntilInput([&] {
        socket.writeDatagram(OscCodec::encode(QStringLiteral("/unsubscribe"), {token}),
                             QHostAddress::LocalHost, port);
    });
}

int runPageClient(quint16 port, const QString &token)
{
    QWebSocket socket;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [](const QString &text) {
        const qint64 at = monotonicNs();
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString type = message.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("state"))
            say("ready");
        else if (type == QLatin1String("value")
                 && message.value(QStringLiteral("address")).toString() == kAddress)
            say(QByteArray::number(message.value(QStringLiteral("value")).toInt()) + ' '
                + QByteArray::number(at));
    });
    QObject::connect(&socket, &QWebSocket::disconnected, [] { QCoreApplication::exit(0); });
    // A program, not a browser: no Origin, so the token goes with the request.
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws?token=%2").arg(port).arg(token)));
    return runUntilInput([&socket] { socket.close(); });
}

// --- the coordinator ------------------------------------------------------

// One client process and what it last reported.
struct Client {
    std::unique_ptr<QProcess> process;
    QByteArray pending;
    bool ready = false;
    int lastValue = -1;
    qint64 lastAt = 0;
};

class EchoBench
{
public:
    EchoBench(quint16 oscPort, quint16 httpPort, QString token)
        : m_oscPort(oscPort), m_httpPort(httpPort), m_token(std::move(token))
    {
        m_writer.bind(QHostAddress::LocalHost, 0);
    }

    // Starts `pages` page clients and `programs` OSC clients; false when not
    // all of them are following within a few seconds.
    bool startClients(int pages, int programs);
    void stopClients();
    // Times `rounds` changes; rounds that time out are counted, not timed.
    Samples measure(int rounds, int *timeouts);

private:
    void read(Client &client);
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    void send(int value);

    quint16 m_oscPort;
    quint16 m_httpPort;
    QString m_token;
    QUdpSocket m_writer;
    std::vector<std::unique_ptr<Client>> m_clients;
    QEventLoop *m_loop = nullptr;
    std::function<bool()> m_done;
};

bool EchoBench::startClients(int pages, int programs)
{
    for (int i = 0; i < pages + programs; ++i) {
        auto client = std::make_unique<Client>();
        client->process = std::make_unique<QProcess>();
        Client *raw = client.get();
        QObject::connect(raw->process.get(), &QProcess::readyReadStandardOutput,
                         [this, raw] { read(*raw); });
        raw->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments = i < pages
            ? QStringList{"--client", "page", QString::number(m_httpPort), m_token}
            : QStringList{"--client", "osc", QString::number(m_oscPort), m_token};
        raw->process->start(QCoreApplication::applicationFilePath(), arguments);
        m_clients.push_back(std::move(client));
    }
    return waitUntil(
        [this] {
            return std::all_of(m_clients.begin(), m_clients.end(),
                               [](const auto &c) { return c->ready; });
        },
        10000);
}

void EchoBench::stopClients()
{
    for (auto &client : m_clients) {
        client->process->write("quit\n");
        client->process->closeWriteChannel();
        if (!client->process->waitForFinished(3000))
            BenchSandbox::stop(*client->process);
    }
    m_clients.clear();
}

void EchoBench::read(Client &client)
{
    client.pending += client.process->readAllStandardOutput();
    qsizetype end;
    while ((end = client.pending.indexOf('\n')) >= 0) {
        const QByteArray line = client.pending.left(end);
        client.pending.remove(0, end + 1);
        if (line == "ready") {
            client.ready = true;
            continue;
        }
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2) {
            client.lastValue = fields[0].toInt();
            client.lastAt = fields[1].toLongLong();
        }
    }
    if (m_loop && m_done && m_done())
        m_loop->quit();
}

bool EchoBench::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(timeoutMs);
    m_loop = &loop;
    m_done = done;
    loop.exec();
    m_loop = nullptr;
    m_done = nullptr;
    return done();
}

void EchoBench::send(int value)
{
    m_writer.writeDatagram(OscCodec::encode(kAddress, {value, m_token}), QHostAddress::LocalHost,
                           m_oscPort);
}

Samples EchoBench::measure(int rounds, int *timeouts)
{
    Samples samples;
    *timeouts = 0;
    const auto allHave = [this](int value) {
        return [this, value] {
            return std::all_of(m_clients.begin(), m_clients.end(),
                               [value](const auto &c) { return c->lastValue == value; });
        };
    };
    send(5); // a value no round uses, so that the first round changes it
    waitUntil(allHave(5), kRoundTimeoutMs);
    for (int i = 0; i < rounds; ++i) {
        const int value = 10 + i % 100;
        const qint64 sentAt = monotonicNs();
        send(value);
        if (!waitUntil(allHave(value), kRoundTimeoutMs)) {
            ++*timeouts;
            continue;
        }
        qint64 last = 0;
        for (const auto &client : m_clients)
            last = std::max(last, client->lastAt);
        samples.add(double(last - sentAt) / 1000.0);
        QEventLoop pause;
        QTimer::singleShot(kRoundPauseMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return samples;
}

// Reads the editor's error output until `done` holds on it.
bool waitForEditor(QProcess &editor, QByteArray &err, const std::function<bool()> &done,
                   int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < timeoutMs && editor.state() == QProcess::Running) {
        editor.waitForReadyRead(50);
        err += editor.readAllStandardError();
    }
    return done();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 4 && qstrcmp(argv[1], "--client") == 0) {
        QCoreApplication app(argc, argv);
        const quint16 port = quint16(QByteArray(argv[3]).toUInt());
        const QString token = argc >= 5 ? QString::fromLatin1(argv[4]) : QString();
        if (qstrcmp(argv[2], "osc") == 0)
            return runOscClient(port, token);
        return runPageClient(port, token);
    }

    QCoreApplication app(argc, argv);
    const int rounds = BenchSandbox::countArgument(150);
    const bool offscreen = BenchSandbox::offscreenArgument();

    Samples floor;
    BenchSandbox sandbox;
    if (!sandbox.open({"ctrldesk-kx460", "kx460-vdev", "kx460-vdevctl", "libkx460mixer.so"},
                      offscreen))
        return 0;
    // Ports the system chooses; the editor names them in its log.
    sandbox.setPreference(QStringLiteral("RemoteOscPort"), 0);
    sandbox.setPreference(QStringLiteral("RemoteHttpPort"), 0);

    QProcess editor;
    QByteArray err;
    if (!sandbox.startEditor(editor, sandbox.environment())) {
        std::printf("the editor does not start; no figures\n");
        return 0;
    }
    const QString tokenFile =
        sandbox.runtimeDir() + QStringLiteral("/kx460-remote-token.%1").arg(::geteuid());
    const bool up = waitForEditor(
        editor, err,
        [&] {
            return err.contains("kx460-state mask=none blind=0")
                && err.contains("kx460-remote osc=") && QFile::exists(tokenFile);
        },
        20000);
    static const QRegularExpression ports(QStringLiteral("kx460-remote osc=(\\d+) http=(\\d+)"));
    const QRegularExpressionMatch match = ports.match(QString::fromLocal8Bit(err));
    const quint16 oscPort = quint16(match.captured(1).toUInt());
    const quint16 httpPort = quint16(match.captured(2).toUInt());
    QFile file(tokenFile);
    if (!up || oscPort == 0 || httpPort == 0 || !file.open(QIODevice::ReadOnly)) {
        std::printf("the editor's remote service does not come up; no figures\n%s\n",
                    err.right(2000).constData());
        BenchSandbox::stop(editor);
        return 0;
    }
    const QString token = QString::fromLatin1(file.readAll().trimmed());

    std::printf("remote change to echo: ctrldesk-kx460 with its driver against kx460-vdev, %s; "
                "the writer and every client a process of its own; %d passes of %d rounds, the "
                "floor measured before each (load average %.1f)\n",
                qPrintable(sandbox.displayDescription()), kPasses, rounds,
                ProcessStats::loadAverage());
    constexpr int counts[] = {1, 16};
    Samples echo[2];
    int timeouts[2] = {0, 0};
    for (int pass = 0; pass < kPasses; ++pass) {
        floor.add(PingPong::udp(rounds));
        for (int k = 0; k < 2; ++k) {
            EchoBench bench(oscPort, httpPort, token);
            const int pages = counts[k] / 2;
            if (!bench.startClients(pages, counts[k] - pages)) {
                std::printf("  %2d client(s): not all of them follow the service\n", counts[k]);
                bench.stopClients();
                continue;
            }
            int timedOut = 0;
            echo[k].add(bench.measure(rounds, &timedOut));
            timeouts[k] += timedOut;
            bench.stopClients();
        }
    }
    std::printf("  floor, UDP ping-pong between two processes: median %7.1f us   p99 %7.1f us\n",
                floor.median(), floor.percentile(0.99));
    for (int k = 0; k < 2; ++k) {
        const int pages = counts[k] / 2;
        std::printf("  %2d client(s) (%d page(s), %d OSC): median %7.1f us   p99 %7.1f us   "
                    "ratio to the floor %.1fx / %.1fx",
                    counts[k], pages, counts[k] - pages, echo[k].median(), echo[k].percentile(0.99),
                    Samples::ratio(echo[k].median(), floor.median()),
                    Samples::ratio(echo[k].percentile(0.99), floor.percentile(0.99)));
        if (timeouts[k])
            std::printf("   (%d rounds timed out)", timeouts[k]);
        std::printf("\n");
    }
    BenchSandbox::stop(editor);
    return 0;
}
