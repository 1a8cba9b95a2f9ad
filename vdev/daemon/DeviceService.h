#pragma once

#include "ClientConnection.h"
#include "CommandLog.h"
#include "DeviceModel.h"
#include "protocol/MessageReader.h"
#include "protocol/MessageWriter.h"
#include "protocol/Protocol.h"

#include <memory>
#include <vector>

namespace kxvdev {

// What the device does with the requests of its clients: applies them to the
// model, answers, and tells every driver client what changed. Everything a
// request causes is queued before its reply. Single-threaded, driven by
// VdevServer.
class DeviceService
{
public:
    using Connections = std::vector<std::unique_ptr<ClientConnection>>;

    explicit DeviceService(DeviceModel *model);

    // Handles one message of `client`. False when it does not parse, or comes
    // before the client introduced itself: the client is then dropped.
    bool handle(ClientConnection &client, const kxproto::Message &message, Connections &all);

    // True while a plugged device has a client whose meter stream is on.
    bool meteringWanted(const Connections &all) const;
    void sendMeterFrame(double dtSeconds, Connections &all);

    bool quitRequested() const { return m_quit; }
    CommandLog &log() { return m_log; }

private:
    using Changes = std::vector<ParamChange>;

    void reply(ClientConnection &client, uint32_t sequence, int32_t status);
    void broadcastChanges(const Changes &changes, Connections &all, ClientConnection *writer,
                          bool writerQuiet);
    void broadcastStatus(int32_t kind, int32_t value, Connections &all);
    void sendStatus(ClientConnection &client, int32_t kind, int32_t value,
                    const std::vector<std::string> &texts);
    void sendState(ClientConnection &client, uint8_t type, uint32_t sequence);
    bool handleCommand(ClientConnection &client, uint32_t sequence, kxproto::MessageReader &in);
    bool handleDeviceSide(ClientConnection &client, const kxproto::Message &message,
                          kxproto::MessageReader &in, Connections &all);
    void setPlugged(bool plugged, Connections &all);
    std::string clientList(const Connections &all, const ClientConnection &asking) const;
    void logAllChannels(uint16_t id, int32_t value);

    DeviceModel *m_model;
    CommandLog m_log;
    bool m_quit = false;
    MeterFrame m_frame{};
};

} // namespace kxvdev
