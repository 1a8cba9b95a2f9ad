/*
 * Holds one client connection to the daemon, turning panel actions into requests and replies into
 * signals. slotPoll() and send() both pass through ensureConnected(), and a call without a reply
 * closes the connection, so the next poll or request opens a new one. A request that got its reply
 * is followed by a poll, so the panel is refreshed from the device rather than from what was asked
 * for. Calls wait for their reply, so the slots belong on a worker thread.
 */
#include "PanelLink.h"

#include "device/DriverTypes.h"
#include "protocol/BlockingClient.h"
#include "protocol/MessageReader.h"
#include "protocol/StateBlock.h"

#include <QTimer>

namespace {

// Id of the state entries that carry phantom power; their channel is the group number.
constexpr uint16_t kPhantomId = 81;

QString statusText(int32_t status)
{
    switch (status) {
    case kxdriver::kErrInvalidArg:
        return QStringLiteral("invalid argument");
    case kxdriver::kErrUnknownAddress:
        return QStringLiteral("no such channel");
    case kxdriver::kErrOutOfRange:
        return QStringLiteral("value out of range");
    case kxdriver::kErrNoDevice:
        return QStringLiteral("the device is unplugged");
    default:
        return QStringLiteral("refused (%1)").arg(status);
    }
}

} // namespace

PanelLink::PanelLink(const QString &socketPath, QObject *parent)
    : QObject(parent),
      m_socketPath(socketPath),
      m_client(std::make_unique<kxproto::BlockingClient>())
{
    // stateRead crosses threads, and a queued connection has to copy its argument by its
    // registered type.
    qRegisterMetaType<PanelState>();
}

PanelLink::~PanelLink() = default;

void PanelLink::slotStart()
{
    // Made on the first start, not in the constructor, so that the timer belongs to the thread
    // that runs the link; a QTimer can only be started and stopped there. A second start reuses
    // it.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kPollIntervalMs);
        connect(m_timer, &QTimer::timeout, this, &PanelLink::slotPoll);
    }
    m_timer->start();
    slotPoll();
}

void PanelLink::slotStop()
{
    if (m_timer)
        m_timer->stop();
    m_client->close();
}

bool PanelLink::ensureConnected()
{
    if (m_client->isConnected())
        return true;
    if (m_client->connectTo(m_socketPath.toStdString(), kxproto::kRoleControl))
        return true;
    // The failure is announced here, so callers just return.
    emit unreachable(QString::fromStdString(m_client->errorText()));
    return false;
}

void PanelLink::slotPoll()
{
    if (!ensureConnected())
        return;
    const auto reply = m_client->call(kxproto::MessageWriter(kxproto::kGetState), kCallTimeoutMs);
    // A missing reply and a negative status both drop the connection; only the text differs, since
    // errorText() is used just when there is no reply.
    if (!reply || reply->status < 0) {
        m_client->close();
        emit unreachable(reply ? QStringLiteral("the virtual KX460 refused to report its state")
                               : QString::fromStdString(m_client->errorText()));
        return;
    }
    kxproto::MessageReader in(reply->payload);
    kxproto::StateBlock block;
    if (!block.read(&in)) {
        m_client->close();
        emit unreachable(QStringLiteral("malformed answer from the virtual KX460"));
        return;
    }
    PanelState state;
    state.plugged = block.plugged;
    state.sampleRate = block.sampleRate;
    for (const kxproto::StateEntry &e : block.entries) {
        // Other ids and channels beyond the last group are skipped. A group without an entry stays
        // off.
        if (e.id == kPhantomId && e.channel < PanelState::kPhantomGroups)
            state.phantom[e.channel] = e.value != 0;
    }
    emit stateRead(state);
}

void PanelLink::send(const kxproto::MessageWriter &request, const QString &what)
{
    if (!ensureConnected())
        return;
    const auto reply = m_client->call(request, kCallTimeoutMs);
    if (!reply) {
        m_client->close();
        emit unreachable(QString::fromStdString(m_client->errorText()));
        return;
    }
    // Unlike a missing reply, a refusal keeps the connection. The poll below runs then too, so a
    // control the person moved returns to the device's real value.
    if (reply->status < 0)
        emit refused(QStringLiteral("%1: %2").arg(what, statusText(reply->status)));
    // Show the device as it is now, not as it is believed to be.
    slotPoll();
}

void PanelLink::slotPlug(bool plugged)
{
    kxproto::MessageWriter request(kxproto::kPlug);
    request.putU8(plugged ? 1 : 0);
    send(request, plugged ? QStringLiteral("plug") : QStringLiteral("unplug"));
}

void PanelLink::slotRate(int hz)
{
    kxproto::MessageWriter request(kxproto::kRate);
    request.putI32(hz);
    send(request, QStringLiteral("sampling rate %1 Hz").arg(hz));
}

void PanelLink::slotPhantom(int group, bool on)
{
    kxproto::MessageWriter request(kxproto::kPhantom);
    request.putU8(uint8_t(group)).putU8(on ? 1 : 0);
    send(request, QStringLiteral("phantom power"));
}

void PanelLink::slotSignal(int channel, int kind, double peakDbfs)
{
    kxproto::MessageWriter request(kxproto::kSignal);
    // The channel goes out as a signed 32-bit number because -1 is a valid choice, the DAW return.
    request.putI32(channel).putU8(uint8_t(kind)).putF64(peakDbfs);
    send(request, QStringLiteral("test signal"));
}
