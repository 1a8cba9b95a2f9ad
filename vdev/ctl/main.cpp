// kx460-vdevctl: the virtual KX460's command line. Everything it does is done
// "at the hardware": driver clients hear of it as of any change of the device.

#include "CtlRequest.h"
#include "DeviceModel.h"
#include "ParamTable.h"
#include "platform/RuntimeDir.h"
#include "protocol/BlockingClient.h"
#include "protocol/MessageReader.h"
#include "protocol/StateBlock.h"

#include <cstdio>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The caller prints the numeric status next to this text, so a code that falls to the default can
// still be told apart.
const char *statusText(int32_t status)
{
    switch (status) {
    case kxdriver::kErrInvalidArg:
        return "invalid argument";
    case kxdriver::kErrUnknownAddress:
        return "no such parameter address";
    case kxdriver::kErrOutOfRange:
        return "value out of range";
    case kxdriver::kErrNoDevice:
        return "the device is unplugged";
    case kxdriver::kErrReadOnly:
        return "read-only parameter";
    case kxdriver::kErrNotImplemented:
        return "not supported by this daemon";
    default:
        return "refused";
    }
}

// "value text" of a parameter, with a tab and its name after the text when
// `names` is set. The text is empty for a value the model cannot show.
std::string describe(uint16_t id, uint16_t channel, int32_t value, bool names)
{
    std::string text;
    if (kxvdev::DeviceModel::toText(id, channel, value, &text) < 0)
        text.clear();
    // The space is added even when the text is empty, so value 5 without a text gives "5 " and a
    // following tab keeps its place.
    std::string line = std::to_string(value) + " " + text;
    if (names)
        line += "\t" + kxvdev::ParamTable::name(id);
    return line;
}

int printDump(const std::vector<uint8_t> &payload, bool names)
{
    kxproto::MessageReader in(payload);
    kxproto::StateBlock block;
    // An unreadable block is reported before any entry is printed, so a failed dump leaves nothing
    // on stdout.
    if (!block.read(&in)) {
        std::fputs("kx460-vdevctl: malformed answer from the virtual KX460\n", stderr);
        return 1;
    }
    for (const kxproto::StateEntry &e : block.entries)
        std::printf("%u %u %s\n", e.id, e.channel,
                    describe(e.id, e.channel, e.value, names).c_str());
    return 0;
}

// After "quit" the daemon saves its state and then closes every connection:
// waiting for that makes "quit" return once the state file is complete.
void waitForClose(int fd)
{
    // At most 100 waits of 100 ms each, so about ten seconds if the daemon never closes. Bytes
    // that still arrive are thrown away; a read of 0 or an error ends the wait.
    for (int i = 0; i < 100; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buffer[4096];
            if (::read(fd, buffer, sizeof buffer) <= 0)
                return;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string socketPath;
    // The option is recognised only ahead of the command, and is removed so that args[0] is the
    // command word from here on.
    if (args.size() >= 2 && args[0] == "--socket") {
        socketPath = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    // Help is answered before parsing and connecting, so it works without a running daemon.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kxvdev::CtlRequest::usage(), stdout);
        return 0;
    }
    auto request = kxvdev::CtlRequest::parse(args);
    if (!request) {
        if (args.empty())
            std::fputs("kx460-vdevctl: no command given\n", stderr);
        else
            std::fprintf(stderr, "kx460-vdevctl: invalid command or arguments: %s\n",
                         args[0].c_str());
        std::fputs(kxvdev::CtlRequest::usage(), stderr);
        // Exit status 2 means a bad command line; failures to connect, refusals and malformed
        // answers give 1.
        return 2;
    }
    if (socketPath.empty())
        socketPath = kxplatform::vdevSocketPath();

    kxproto::BlockingClient client;
    if (!client.connectTo(socketPath, kxproto::kRoleControl)) {
        std::fprintf(stderr, "kx460-vdevctl: %s\n", client.errorText().c_str());
        return 1;
    }
    const auto reply = client.call(request->message);
    // No reply at all is a connection failure described by the client, while a reply with a
    // negative status is a refusal by the device.
    if (!reply) {
        std::fprintf(stderr, "kx460-vdevctl: %s\n", client.errorText().c_str());
        return 1;
    }
    if (reply->status < 0) {
        std::fprintf(stderr, "kx460-vdevctl: the device refused %s: %s (%d)\n", args[0].c_str(),
                     statusText(reply->status), reply->status);
        return 1;
    }
    // The payload is read according to the output kind chosen by parse. A break out of this switch
    // means the expected field was not there and leads to the malformed-answer message at the end.
    kxproto::MessageReader in(reply->payload);
    using Output = kxvdev::CtlRequest::Output;
    switch (request->output) {
    case Output::Nothing:
        return 0;
    case Output::Value: {
        int32_t value = 0;
        if (!in.getI32(&value))
            break;
        if (request->names)
            std::printf("%s\n", describe(request->id, request->channel, value, true).c_str());
        else
            std::printf("%d\n", value);
        return 0;
    }
    case Output::Text: {
        std::string text;
        if (!in.getText(&text))
            break;
        // Written by length and without an added newline, because the daemon's client list and log
        // already end each line with one.
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    case Output::Dump:
        // printDump builds its own reader over the payload and does not depend on the position of
        // the one above.
        return printDump(reply->payload, request->names);
    case Output::Quit:
        // The reply only confirms that the request was taken; the close of the connection marks
        // the end of the daemon's work.
        waitForClose(client.fd());
        return 0;
    }
    std::fputs("kx460-vdevctl: malformed answer from the virtual KX460\n", stderr);
    return 1;
}
