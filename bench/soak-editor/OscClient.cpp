/*
 * Writes fader values over UDP at a steady rate and settles them by the replies that come back on
 * the same socket. A timer tick turns elapsed time into credit and spends it on messages; incoming
 * datagrams go through handle() to the echo clock or the tally. Both run in the client's own
 * thread, and each ends with publish() so that other threads see the new state. start() has to
 * succeed first, because the other slots do nothing without the write timer.
 */
#include "OscClient.h"

#include "RemoteLogin.h"
#include "SoakTally.h"

#include "remote/OscCodec.h"

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {

constexpr int kTickMs = 10;

} // namespace

// The final `true` marks drops as expected, so a write without an echo is counted, not reported as
// an error.
OscClient::OscClient(int number, QString address, quint16 serverPort, double rate, SoakTally *tally)
    : SoakClient(number, std::move(address), tally, &tally->osc, true),
      m_serverPort(serverPort),
      m_rate(rate)
{}

void OscClient::start()
{
    m_socket = new QUdpSocket(this);
    // Port 0 lets the system choose a free one. On failure m_writeTimer stays null, which the
    // other slots take as a sign not to touch the socket.
    if (!m_socket->bind(QHostAddress::LocalHost, 0)) {
        m_tally->error(QStringLiteral("OSC client cannot bind"));
        return;
    }
    // A larger receive buffer: every client hears every change.
    m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 << 20);
    connect(m_socket, &QUdpSocket::readyRead, this, &OscClient::readPending);
    m_writeTimer = new QTimer(this);
    m_writeTimer->setTimerType(Qt::PreciseTimer);
    m_writeTimer->setInterval(kTickMs);
    connect(m_writeTimer, &QTimer::timeout, this, &OscClient::tick);
    m_renewTimer = new QTimer(this);
    m_renewTimer->setInterval(kRenewMs);
    connect(m_renewTimer, &QTimer::timeout, this, &OscClient::greet);
    m_renewTimer->start();
    // Subscribes at once; the timer's first renewal comes only after a full period.
    greet();
}

void OscClient::greet()
{
    m_socket->writeDatagram(RemoteLogin::oscMessage(QStringLiteral("/subscribe"), {}),
                            QHostAddress::LocalHost, m_serverPort);
}

void OscClient::setWriting(bool on)
{
    if (!m_writeTimer)
        return;
    if (on) {
        // Credit left from an earlier run would otherwise send a message too early.
        m_credit = 0;
        m_writeTimer->start();
    } else {
        m_writeTimer->stop();
    }
}

void OscClient::writeOnce()
{
    if (!m_writeTimer)
        return;
    // Goes past the credit and the marker count, so it also works while the write timer is
    // stopped.
    send(m_clock.nextMarker(), true);
    publish();
}

void OscClient::stop()
{
    if (!m_writeTimer)
        return;
    m_writeTimer->stop();
    m_renewTimer->stop();
    m_socket->writeDatagram(RemoteLogin::oscMessage(QStringLiteral("/unsubscribe"), {}),
                            QHostAddress::LocalHost, m_serverPort);
}

void OscClient::tick()
{
    m_clock.expire();
    // Each tick earns a hundredth of the rate and the fraction left over is kept: at 50 messages a
    // second a tick adds 0.5, so one message leaves on each second tick.
    m_credit = std::min(m_credit + m_rate * kTickMs / 1000.0, m_rate);
    while (m_credit >= 1.0) {
        m_credit -= 1.0;
        // Messages 20, 40, 60 and so on are markers, the 19 between them fillers.
        const bool marker = ++m_sent % kMarkerEvery == 0;
        send(marker ? m_clock.nextMarker() : m_clock.nextFiller(), marker);
    }
    publish();
}

void OscClient::send(int value, bool marker)
{
    m_socket->writeDatagram(RemoteLogin::oscMessage(address(), {value}), QHostAddress::LocalHost,
                            m_serverPort);
    // Noting the write after sending cannot miss its echo: replies are read in this same thread,
    // after this method returns.
    if (marker)
        m_clock.sentMarker(value);
    else
        m_clock.sent(value);
    ++m_clock.figures()->writes;
}

void OscClient::readPending()
{
    // Empties the socket completely, since one readyRead signal may stand for several datagrams.
    while (m_socket->hasPendingDatagrams())
        handle(m_socket->receiveDatagram().data());
    publish();
}

void OscClient::handle(const QByteArray &datagram)
{
    // Counted before decoding, so broken datagrams are in the figure too.
    ++m_clock.figures()->received;
    const std::optional<OscCodec::Message> message = OscCodec::decode(datagram);
    if (!message) {
        m_tally->error(QStringLiteral("OSC reply that does not decode"));
        return;
    }
    const QVariantList &args = message->arguments;
    if (message->path == QLatin1String("/subscribed")) {
        m_subscribed = true;
        return;
    }
    if (message->path == QLatin1String("/error")) {
        // "REASON" with the address as a second string, or "REASON: ADDRESS".
        const QString reason = args.value(0).toString();
        if (args.value(1).toString() == address()
            || reason.endsWith(QStringLiteral(": ") + address())) {
            // Only a refusal of this client's own address takes a marker off the queue; errors
            // about other addresses go to the tally as failures.
            m_clock.refused();
            m_tally->refusal(reason);
        } else {
            m_tally->error(QStringLiteral("OSC error: %1").arg(reason.left(80)));
        }
        return;
    }
    // A value: f:<dB> i:<raw> s:<text> for levels, else i:<value> s:<text>.
    const bool level = args.size() >= 3
        && (args.value(0).typeId() == QMetaType::Double
            || args.value(0).typeId() == QMetaType::Float);
    // For a level the first argument is in dB and the second is the raw value that was written, so
    // only the second can match a marker. Other values come first.
    reported(message->path, args.value(level ? 1 : 0).toInt());
}
