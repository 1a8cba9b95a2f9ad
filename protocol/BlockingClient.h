#pragma once

#include "protocol/FrameDecoder.h"
#include "protocol/MessageWriter.h"
#include "protocol/Protocol.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kxproto {

// A one-request-at-a-time client of the daemon for the command line and the
// benchmarks: sends a request and waits for its reply, skipping the messages
// the daemon sends on its own.
class BlockingClient
{
public:
    BlockingClient() = default;
    ~BlockingClient();
    BlockingClient(const BlockingClient &) = delete;
    BlockingClient &operator=(const BlockingClient &) = delete;

    // Connects and introduces itself with `role`. False when nobody answers;
    // errorText() then says why.
    bool connectTo(const std::string &path, Role role);
    void close();
    bool isConnected() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string &errorText() const { return m_error; }

    struct Reply {
        int32_t status = 0;
        std::vector<uint8_t> payload; // after the status
    };
    // Empty when the link failed or no reply came within timeoutMs.
    std::optional<Reply> call(const MessageWriter &request, int timeoutMs = 5000);

private:
    int m_fd = -1;
    uint32_t m_sequence = 0;
    FrameDecoder m_decoder;
    std::string m_error;
};

} // namespace kxproto
