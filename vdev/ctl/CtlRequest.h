#pragma once

#include "protocol/MessageWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace kxvdev {

// One kx460-vdevctl command, parsed from its arguments: the request to send and
// how to print the answer.
struct CtlRequest {
    enum class Output { Nothing, Value, Text, Dump, Quit };

    kxproto::MessageWriter message{0};
    Output output = Output::Nothing;
    // "--names": each printed parameter gets its text and its name as well.
    bool names = false;
    // The address asked for by "get".
    uint16_t id = 0;
    uint16_t channel = 0;

    // Empty when the arguments are not a valid command.
    static std::optional<CtlRequest> parse(const std::vector<std::string> &args);
    static const char *usage();
};

} // namespace kxvdev
