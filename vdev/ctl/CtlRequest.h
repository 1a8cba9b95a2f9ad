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

    kxproto::MessageWriter message {0};
    Output output = Output::Nothing;

    // Empty when the arguments are not a valid command.
    static std::optional<CtlRequest> parse(const std::vector<std::string> &args);
    static const char *usage();
};

} // namespace kxvdev
