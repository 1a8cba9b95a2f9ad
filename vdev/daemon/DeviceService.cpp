/*
 * Carries out the requests of connected clients on the shared device model and tells driver
 * clients what changed. handle decodes a message, takes the introduction first, and passes device
 * commands to handleCommand and the types it does not know to handleDeviceSide. A request that
 * alters parameters collects its changes, broadcasts them and then queues the reply, so a driver
 * sees the new values before the status. A false result means the message was malformed or out of
 * turn, while a refused request still gets a reply and returns true.
 */
#include "DeviceService.h"

#include "protocol/MessageReader.h"
#include "protocol/StateBlock.h"

namespace kxvdev {

using namespace kxdriver;
using namespace kxproto;

namespace {

// The condition for receiving broadcasts and meter frames and for being counted as a driver. A
// connection marked as dropped no longer qualifies, even while it is still in the list.
bool isComponent(const ClientConnection &c)
{
    return c.introduced && c.role == kRoleComponent && !c.dropped();
}

// The identification of command 11: the bytes up to the first zero, kept
// printable and short so that `clients` shows one line per client.
std::string identificationText(const std::vector<uint8_t> &bytes)
{
    std::string out;
    for (uint8_t b : bytes) {
        if (b == 0 || out.size() >= 200)
            break;
        // A newline becomes a space and other control characters a question mark. Bytes from 0x80
        // up pass unchanged, so UTF-8 text stays readable.
        out += (b == '\n') ? ' ' : (b < 0x20 || b == 0x7f) ? '?' : char(b);
    }
    return out;
}

} // namespace

DeviceService::DeviceService(DeviceModel *model) : m_model(model) {}

void DeviceService::reply(ClientConnection &client, uint32_t sequence, int32_t status)
{
    MessageWriter w(kReply);
    w.putI32(status);
    // The request's sequence number is echoed so that the client can match the answer. Frames sent
    // unasked carry 0 in its place.
    client.queue(w.frame(sequence));
}

void DeviceService::broadcastChanges(const Changes &changes, Connections &all,
                                     ClientConnection *writer, bool writerQuiet)
{
    // A request that changed nothing, or was refused without changes, sends no frame.
    if (changes.empty())
        return;
    std::vector<StateEntry> entries;
    entries.reserve(changes.size());
    for (const ParamChange &c : changes)
        entries.push_back({c.id, c.channel, c.value});
    // Both frames carry the same entries and differ only in the leading flag byte. Each is built
    // once and queued to as many clients as need it.
    MessageWriter loud(kChanged);
    loud.putU8(0);
    writeEntries(&loud, entries);
    const std::vector<uint8_t> loudFrame = loud.frame(0);
    std::vector<uint8_t> quietFrame;
    if (writerQuiet) {
        MessageWriter quiet(kChanged);
        quiet.putU8(kChangedQuiet);
        writeEntries(&quiet, entries);
        quietFrame = quiet.frame(0);
    }
    for (auto &c : all) {
        if (!isComponent(*c))
            continue;
        // A writer that asked for quiet still gets the new values, only with the quiet flag; the
        // other drivers get the ordinary frame.
        c->queue(writerQuiet && c.get() == writer ? quietFrame : loudFrame);
    }
}

void DeviceService::sendStatus(ClientConnection &client, int32_t kind, int32_t value,
                               const std::vector<std::string> &texts)
{
    MessageWriter w(kStatus);
    // The number of texts goes ahead of them, and each text has a byte 1 in front of it.
    w.putI32(kind).putI32(value).putU32(uint32_t(texts.size()));
    for (const std::string &t : texts)
        w.putU8(1).putText(t);
    client.queue(w.frame(0));
}

void DeviceService::broadcastStatus(int32_t kind, int32_t value, Connections &all)
{
    for (auto &c : all) {
        if (isComponent(*c))
            sendStatus(*c, kind, value, {});
    }
}

void DeviceService::sendState(ClientConnection &client, uint8_t type, uint32_t sequence)
{
    StateBlock block;
    block.plugged = m_model->isPlugged();
    block.sampleRate = m_model->sampleRate();
    const auto &addresses = DeviceModel::allAddresses();
    block.entries.reserve(addresses.size());
    for (const ParamAddress &a : addresses) {
        int32_t value = 0;
        // An address the model cannot read is left out of the block, so it does not show up as a
        // false zero.
        if (m_model->get(a.id, a.channel, &value) >= 0)
            block.entries.push_back({a.id, a.channel, value});
    }
    MessageWriter w(type);
    // An answer to a request starts with a status word; a state sent unasked starts directly with
    // the block.
    if (type == kReply)
        w.putI32(kOk);
    block.write(&w);
    client.queue(w.frame(sequence));
}

void DeviceService::logAllChannels(uint16_t id, int32_t value)
{
    // Writes one log line for each channel the id has. An id without addresses leaves no line.
    for (const ParamAddress &a : DeviceModel::allAddresses()) {
        if (a.id == id)
            m_log.addSet(a.id, a.channel, value);
    }
}

void DeviceService::setPlugged(bool plugged, Connections &all)
{
    // Plugging in a device that is already plugged in is no event, so drivers hear only of real
    // transitions.
    if (m_model->isPlugged() == plugged)
        return;
    m_model->setPlugged(plugged);
    broadcastStatus(kStatusConnection, plugged ? 1 : 0, all);
}

std::string DeviceService::clientList(const Connections &all, const ClientConnection &asking) const
{
    std::string out;
    for (const auto &c : all) {
        // Connections that have not said hello have no role to show, and dropped ones are about to
        // go.
        if (!c->introduced || c->dropped())
            continue;
        out += std::to_string(c->id());
        out += c->role == kRoleComponent ? " driver" : " control";
        out += " pid " + std::to_string(c->peerPid);
        out += c->metering ? " meters on" : " meters off";
        if (!c->identification.empty())
            out += " \"" + c->identification + "\"";
        if (c.get() == &asking)
            out += " (this)";
        out += '\n';
    }
    return out;
}

bool DeviceService::handleCommand(ClientConnection &client, uint32_t sequence, MessageReader &in)
{
    int32_t code = 0;
    std::vector<uint8_t> bytes;
    if (!in.getI32(&code) || !in.getBytes(&bytes) || !in.atEnd())
        return false;
    // Logged before the plug test and the switch, so commands that are then refused also appear in
    // the log.
    if (client.role == kRoleComponent)
        m_log.addCommand(code, uint32_t(bytes.size()));
    if (!m_model->isPlugged()) {
        reply(client, sequence, kErrNoDevice);
        return true;
    }
    switch (code) {
    case kCmdStoreCompleted:
        // The status frame is queued ahead of the kOk reply at the end, so the client receives the
        // event first. The versions and resync cases keep the same order.
        sendStatus(client, kStatusStoreCompleted, 0, {});
        break;
    case kCmdRequestVersions: {
        const auto versions = m_model->firmwareVersions();
        sendStatus(client, kStatusVersions, 0, {versions[0], versions[1], versions[2]});
        break;
    }
    case kCmdIdentify:
        client.identification = identificationText(bytes);
        break;
    case kCmdResync:
        sendState(client, kState, 0);
        break;
    case kCmdOpenSession:
        // Opening a session resets what the earlier one left on this connection: its
        // identification text and its metering.
        client.identification.clear();
        client.metering = false;
        break;
    default:
        // An unknown code is a refusal and not a malformed message, so the connection goes on.
        reply(client, sequence, kErrInvalidArg);
        return true;
    }
    reply(client, sequence, kOk);
    return true;
}

bool DeviceService::handleDeviceSide(ClientConnection &client, const Message &message,
                                     MessageReader &in, Connections &all)
{
    const uint32_t seq = message.sequence;
    Changes changes;
    switch (message.type) {
    case kPlug: {
        uint8_t on = 0;
        if (!in.getU8(&on) || !in.atEnd())
            return false;
        setPlugged(on != 0, all);
        reply(client, seq, kOk);
        return true;
    }
    case kRate: {
        int32_t hz = 0;
        if (!in.getI32(&hz) || !in.atEnd())
            return false;
        // The rate is compared before and after, because setting the current rate again can
        // succeed without a change, and then no status is sent.
        const int32_t before = m_model->sampleRate();
        const int32_t status = m_model->setSampleRate(hz, &changes);
        // With no writer given, each driver gets the ordinary change frame, as for a change made
        // at the hardware.
        broadcastChanges(changes, all, nullptr, false);
        if (status >= 0 && m_model->sampleRate() != before)
            broadcastStatus(kStatusSampleRate, m_model->sampleRate(), all);
        reply(client, seq, status);
        return true;
    }
    case kPhantom: {
        uint8_t group = 0, on = 0;
        if (!in.getU8(&group) || !in.getU8(&on) || !in.atEnd())
            return false;
        const int32_t status = m_model->setPhantom(group, on != 0, &changes);
        broadcastChanges(changes, all, nullptr, false);
        reply(client, seq, status);
        return true;
    }
    case kFault: {
        uint8_t on = 0;
        if (!in.getU8(&on) || !in.atEnd())
            return false;
        m_model->setAttachFault(on != 0);
        reply(client, seq, kOk);
        return true;
    }
    case kSignal: {
        int32_t channel = 0;
        uint8_t kind = 0;
        double dbfs = 0;
        if (!in.getI32(&channel) || !in.getU8(&kind) || !in.getF64(&dbfs) || !in.atEnd())
            return false;
        // The number is checked before it is cast to the enum. Only NaN is unequal to itself, so
        // the second test refuses a level that is not a number.
        if (kind > uint8_t(SignalKind::Program) || !(dbfs == dbfs)) {
            reply(client, seq, kErrInvalidArg);
            return true;
        }
        reply(client, seq, m_model->setSignal(channel, TestSignal{SignalKind(kind), dbfs}));
        return true;
    }
    case kDeviceSet: {
        uint16_t id = 0, channel = 0;
        int32_t value = 0;
        if (!in.getU16(&id) || !in.getU16(&channel) || !in.getI32(&value) || !in.atEnd())
            return false;
        // Uses setAtDevice where a client's kSet uses set: the change counts as made on the device
        // itself, and it is not entered in the log of driver writes.
        const int32_t status = m_model->setAtDevice(id, channel, value, &changes);
        broadcastChanges(changes, all, nullptr, false);
        reply(client, seq, status);
        return true;
    }
    case kListClients: {
        if (!in.atEnd())
            return false;
        MessageWriter w(kReply);
        w.putI32(kOk).putText(clientList(all, client));
        client.queue(w.frame(seq));
        return true;
    }
    case kReadLog: {
        uint8_t clear = 0;
        if (!in.getU8(&clear) || !in.atEnd())
            return false;
        MessageWriter w(kReply);
        // A clearing request is answered with an empty text, so the lines it removes are not
        // returned.
        w.putI32(kOk).putText(clear ? std::string() : m_log.text());
        if (clear)
            m_log.clear();
        client.queue(w.frame(seq));
        return true;
    }
    case kQuit:
        if (!in.atEnd())
            return false;
        // Only raises a flag; the reply is still queued, and the client then waits for its
        // connection to close.
        m_quit = true;
        reply(client, seq, kOk);
        return true;
    default:
        reply(client, seq, kErrNotImplemented);
        return true;
    }
}

bool DeviceService::handle(ClientConnection &client, const Message &message, Connections &all)
{
    MessageReader in(message.payload);
    const uint32_t seq = message.sequence;
    if (message.type == kHello) {
        uint8_t role = 0;
        uint32_t pid = 0;
        // The role is checked against the highest known one before it is cast to the enum below.
        if (!in.getU8(&role) || !in.getU32(&pid) || !in.atEnd() || role > kRoleControl)
            return false;
        client.introduced = true;
        client.role = Role(role);
        MessageWriter w(kReply);
        // The client reads these fields in this order: status, plugged flag, sample rate and its
        // own connection id.
        w.putI32(kOk)
            .putU8(m_model->isPlugged() ? 1 : 0)
            .putI32(m_model->sampleRate())
            .putU32(client.id());
        client.queue(w.frame(seq));
        return true;
    }
    // Nothing but a hello is accepted before the introduction. Sequence 0 is refused because it
    // marks the frames the daemon sends unasked, so a reply to it could not be told from those.
    if (!client.introduced || seq == 0)
        return false;

    const bool fromDriver = client.role == kRoleComponent;
    const bool plugged = m_model->isPlugged();
    Changes changes;
    switch (message.type) {
    case kAttach:
        if (!in.atEnd())
            return false;
        // A missing device takes precedence over the simulated fault: unplugged gives kErrNoDevice
        // even when the fault is on.
        reply(client, seq, !plugged ? kErrNoDevice : m_model->attachFault() ? kErrFail : kOk);
        return true;
    case kGetState:
        if (!in.atEnd())
            return false;
        // Answered even while unplugged; the block itself carries the plugged flag.
        sendState(client, kReply, seq);
        return true;
    case kGet: {
        uint16_t id = 0, channel = 0;
        if (!in.getU16(&id) || !in.getU16(&channel) || !in.atEnd())
            return false;
        int32_t value = 0;
        const int32_t status = m_model->get(id, channel, &value);
        MessageWriter w(kReply);
        // The value follows the status even on failure, so the reply has the same layout in both
        // cases.
        w.putI32(status).putI32(value);
        client.queue(w.frame(seq));
        return true;
    }
    case kSet: {
        uint16_t id = 0, channel = 0, option = 0;
        int32_t value = 0;
        uint8_t notify = 1;
        if (!in.getU16(&id) || !in.getU16(&channel) || !in.getI32(&value) || !in.getU16(&option)
            || !in.getU8(&notify) || !in.atEnd())
            return false;
        // Driver writes are logged as received, before the model judges them, so refused writes
        // are in the log too. Writes from control clients are left out.
        if (fromDriver)
            m_log.addSet(id, channel, value);
        const int32_t status =
            plugged ? m_model->set(id, channel, value, option, &changes) : kErrNoDevice;
        // A notify byte of 0 makes this client's own frame quiet and has no effect on what the
        // others get. After a refusal for a missing device the list is empty and nothing is sent.
        broadcastChanges(changes, all, &client, notify == 0);
        reply(client, seq, status);
        return true;
    }
    case kSetAllChannels: {
        uint16_t id = 0;
        int32_t value = 0;
        uint8_t notify = 1;
        if (!in.getU16(&id) || !in.getI32(&value) || !in.getU8(&notify) || !in.atEnd())
            return false;
        if (fromDriver)
            logAllChannels(id, value);
        const int32_t status =
            plugged ? m_model->setAllChannels(id, value, &changes) : kErrNoDevice;
        broadcastChanges(changes, all, &client, notify == 0);
        reply(client, seq, status);
        return true;
    }
    case kSetAllMixes: {
        uint16_t base = 0, channel = 0;
        int32_t value = 0;
        uint8_t notify = 1;
        if (!in.getU16(&base) || !in.getU16(&channel) || !in.getI32(&value) || !in.getU8(&notify)
            || !in.atEnd())
            return false;
        if (fromDriver) {
            // The four ids of the block are logged as separate writes: base 100 gives lines for
            // 100 to 103.
            for (uint16_t k = 0; k < 4; ++k)
                m_log.addSet(uint16_t(base + k), channel, value);
        }
        const int32_t status =
            plugged ? m_model->setAllMixes(base, channel, value, &changes) : kErrNoDevice;
        broadcastChanges(changes, all, &client, notify == 0);
        reply(client, seq, status);
        return true;
    }
    case kAssignEffect: {
        int32_t type = 0, position = 0;
        uint16_t channel = 0;
        if (!in.getI32(&type) || !in.getU16(&channel) || !in.getI32(&position) || !in.atEnd())
            return false;
        const int32_t status =
            plugged ? m_model->assignEffect(type, channel, position, &changes) : kErrNoDevice;
        // There is no notify field in this request, so the client that asked gets the same
        // ordinary frame as the others.
        broadcastChanges(changes, all, nullptr, false);
        reply(client, seq, status);
        return true;
    }
    case kReleaseEffect: {
        int32_t type = 0;
        uint16_t channel = 0;
        if (!in.getI32(&type) || !in.getU16(&channel) || !in.atEnd())
            return false;
        const int32_t status =
            plugged ? m_model->releaseEffect(type, channel, &changes) : kErrNoDevice;
        broadcastChanges(changes, all, nullptr, false);
        reply(client, seq, status);
        return true;
    }
    case kEffectUnavailable: {
        int32_t type = 0;
        uint16_t channel = 0;
        if (!in.getI32(&type) || !in.getU16(&channel) || !in.atEnd())
            return false;
        // The status word serves as the answer here: 1 means unavailable, 0 available. Without a
        // device each effect counts as unavailable, and the model is not asked.
        reply(client, seq, (!plugged || m_model->effectUnavailable(type, channel)) ? 1 : 0);
        return true;
    }
    case kGetSnapshot: {
        if (!in.atEnd())
            return false;
        if (!plugged) {
            reply(client, seq, kErrNoDevice);
            return true;
        }
        const std::vector<uint8_t> block = m_model->snapshot();
        MessageWriter w(kReply);
        w.putI32(kOk).putBytes(block.data(), block.size());
        client.queue(w.frame(seq));
        return true;
    }
    case kSetSnapshot: {
        std::vector<uint8_t> block;
        uint8_t notify = 1;
        if (!in.getBytes(&block) || !in.getU8(&notify) || !in.atEnd())
            return false;
        const int32_t status =
            plugged ? m_model->applySnapshot(block.data(), block.size(), &changes) : kErrNoDevice;
        broadcastChanges(changes, all, &client, notify == 0);
        // Only the client that sent the snapshot is told of its completion, after the parameter
        // changes and before the reply.
        if (status >= 0)
            sendStatus(client, kStatusStoreCompleted, 0, {});
        reply(client, seq, status);
        return true;
    }
    case kIsModified:
        if (!in.atEnd())
            return false;
        reply(client, seq, m_model->isModified() ? 1 : 0);
        return true;
    case kClearModified:
        if (!in.atEnd())
            return false;
        m_model->clearModified();
        reply(client, seq, kOk);
        return true;
    case kCommand:
        return handleCommand(client, seq, in);
    case kBegin:
    case kEnd:
        if (!in.atEnd())
            return false;
        // Metering is turned on only by kBegin from a driver. A control client also gets kOk, but
        // its flag stays false.
        client.metering = message.type == kBegin && client.role == kRoleComponent;
        reply(client, seq, kOk);
        return true;
    case kPing:
        if (!in.atEnd())
            return false;
        reply(client, seq, kOk);
        return true;
    case kQueryCount: {
        if (!in.atEnd())
            return false;
        int32_t count = 0;
        for (const auto &c : all)
            count += isComponent(*c) ? 1 : 0;
        // The count travels in the status word and includes the asking client if it is a driver.
        reply(client, seq, count);
        return true;
    }
    default:
        // Types not handled above are tried as device-side requests, where an unknown one gets
        // kErrNotImplemented.
        return handleDeviceSide(client, message, in, all);
    }
}

bool DeviceService::meteringWanted(const Connections &all) const
{
    // No meter frames are wanted while unplugged, whatever the clients asked for. Otherwise one
    // metering driver is enough, and the search ends there.
    if (!m_model->isPlugged())
        return false;
    for (const auto &c : all) {
        if (c->metering && isComponent(*c))
            return true;
    }
    return false;
}

void DeviceService::sendMeterFrame(double dtSeconds, Connections &all)
{
    m_model->nextMeterFrame(dtSeconds, &m_frame);
    // The number of words precedes the words themselves. The frame is encoded once and the same
    // bytes go to each receiver.
    MessageWriter w(kMeter);
    w.putU32(uint32_t(m_frame.size()));
    for (uint32_t word : m_frame)
        w.putU32(word);
    const std::vector<uint8_t> frame = w.frame(0);
    for (auto &c : all) {
        // A client with 64 KiB or more still unsent misses this frame but stays connected.
        // Parameter changes are not held back this way, since a skipped one would leave the client
        // with a stale value.
        if (c->metering && isComponent(*c) && c->pendingOutput() < ClientConnection::kMeterBacklog)
            c->queue(frame);
    }
    // What the device changed on its own while metering (gain reduction).
    broadcastChanges(m_model->takeDeviceChanges(), all, nullptr, false);
}

} // namespace kxvdev
