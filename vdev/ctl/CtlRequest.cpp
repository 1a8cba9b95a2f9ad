/*
 * Turns the words of a command line into one request message plus the way its answer is to be
 * printed. parse() matches the first word together with the argument count, converts the operands
 * with the strict helpers above it, and appends them to the message that simple() started. The
 * order and width of the put calls form the payload, so they must agree with what the receiver
 * reads. Nothing is sent here, and a request is returned only when its operands were all accepted.
 */
#include "CtlRequest.h"

#include "DeviceModel.h"
#include "protocol/Protocol.h"

#include <charconv>
#include <cmath>

namespace kxvdev {

using namespace kxproto;

namespace {

// The text is read as a long long and compared with the limits before narrowing, so "300" for a
// uint8_t is refused and not wrapped to 44. from_chars skips no blanks and takes no plus sign, and
// the test of ptr refuses trailing characters, as in "48000Hz".
template <typename T>
bool parseInt(const std::string &text, T min, T max, T *out)
{
    long long v = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < static_cast<long long>(min)
        || v > static_cast<long long>(max))
        return false;
    *out = T(v);
    return true;
}

// stod throws on text without a number and on values beyond a double, hence the catch-all. It also
// stops quietly at the first character it cannot use and accepts "inf" and "nan": for "-12dB" it
// uses 3 of 5 characters, so the last test refuses it, and isfinite refuses the other two. *out
// may have been written even when the result is false.
bool parseDouble(const std::string &text, double *out)
{
    if (text.empty())
        return false;
    size_t used = 0;
    try {
        *out = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size() && std::isfinite(*out);
}

// Only these two lower-case words count; for other text *out keeps its value.
bool parseOnOff(const std::string &text, uint8_t *out)
{
    if (text == "on" || text == "off") {
        *out = text == "on" ? 1 : 0;
        return true;
    }
    return false;
}

// Starts a fresh message of the given type. Commands without operands return it as it is, the
// others append their payload to it.
CtlRequest simple(uint8_t type, CtlRequest::Output output = CtlRequest::Output::Nothing)
{
    CtlRequest r;
    r.message = MessageWriter(type);
    r.output = output;
    return r;
}

} // namespace

// The argument limits named in this text are enforced separately in parse(), so a change on one
// side needs the same change on the other.
const char *CtlRequest::usage()
{
    return "usage: kx460-vdevctl [--socket PATH] COMMAND\n"
           "commands (what a person does at the KX460):\n"
           "  plug | unplug                      connect or pull out the device\n"
           "  rate 44100|48000|88200|96000       set the sampling rate\n"
           "  phantom GROUP on|off               phantom power of analog pair GROUP 0..3\n"
           "  fault attach on|off                make the driver's Attach fail\n"
           "  signal CH off|sine DBFS|noise DBFS|program\n"
           "                                     test signal of parameter channel CH 0..27,\n"
           "                                     or of the DAW return (CH = daw); DBFS = peak\n"
           "  get ID CH [--names]                print a parameter's value (with --names:\n"
           "                                     'value text<TAB>name')\n"
           "  set ID CH VALUE                    change a parameter on the device\n"
           "  dump [--names]                     every parameter as 'id channel value text'\n"
           "                                     (with --names: a tab and the parameter's\n"
           "                                     name, such as 'Mix 1 fader', after the text)\n"
           "  clients                            the connected clients\n"
           "  log [--clear]                      the last 1000 commands and writes of driver\n"
           "                                     clients, oldest first (or clear them)\n"
           "  quit                               end the virtual device\n";
}

std::optional<CtlRequest> CtlRequest::parse(const std::vector<std::string> &args)
{
    if (args.empty())
        return std::nullopt;
    const std::string &cmd = args[0];
    const size_t n = args.size();

    // The count is part of the match: "plug now" fits no branch and ends at the final nullopt.
    if ((cmd == "plug" || cmd == "unplug") && n == 1) {
        CtlRequest r = simple(kPlug);
        r.message.putU8(cmd == "plug" ? 1 : 0);
        return r;
    }
    if (cmd == "rate" && n == 2) {
        int32_t hz = 0;
        // parseInt only bounds the number; the supported rates are then compared one by one, so
        // 44000 is refused.
        if (!parseInt<int32_t>(args[1], 0, 1000000, &hz)
            || (hz != 44100 && hz != 48000 && hz != 88200 && hz != 96000))
            return std::nullopt;
        CtlRequest r = simple(kRate);
        r.message.putI32(hz);
        return r;
    }
    if (cmd == "phantom" && n == 3) {
        uint8_t group = 0, on = 0;
        if (!parseInt<uint8_t>(args[1], 0, 3, &group) || !parseOnOff(args[2], &on))
            return std::nullopt;
        CtlRequest r = simple(kPhantom);
        r.message.putU8(group).putU8(on);
        return r;
    }
    if (cmd == "fault" && n == 3 && args[1] == "attach") {
        uint8_t on = 0;
        if (!parseOnOff(args[2], &on))
            return std::nullopt;
        CtlRequest r = simple(kFault);
        r.message.putU8(on);
        return r;
    }
    if (cmd == "signal" && (n == 3 || n == 4)) {
        // The DAW return travels as channel -1, which cannot be typed as a number because the
        // accepted range starts at 0.
        int32_t channel = 0;
        if (args[1] == "daw")
            channel = -1;
        else if (!parseInt<int32_t>(args[1], 0, 27, &channel))
            return std::nullopt;
        SignalKind kind;
        double dbfs = 0.0;
        const std::string &what = args[2];
        // These two take no level, and a fourth argument sends them to the last else. They still
        // fill in dbfs, so that the payload has the same three fields for each kind of signal.
        if ((what == "off" || what == "program") && n == 3) {
            kind = what == "off" ? SignalKind::Off : SignalKind::Program;
            dbfs = what == "off" ? 0.0 : -12.0;
        } else if ((what == "sine" || what == "noise") && n == 4) {
            kind = what == "sine" ? SignalKind::Sine : SignalKind::Noise;
            if (!parseDouble(args[3], &dbfs) || dbfs < -200.0 || dbfs > 20.0)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        CtlRequest r = simple(kSignal);
        r.message.putI32(channel).putU8(uint8_t(kind)).putF64(dbfs);
        return r;
    }
    // n >= 2 keeps the command word itself from being taken for the option. "get 5 --names" has
    // the right count for the short form, but its last word then fails as a channel number.
    const bool names = n >= 2 && args[n - 1] == "--names";
    if (cmd == "get" && (n == 3 || (n == 4 && names))) {
        uint16_t id = 0, channel = 0;
        if (!parseInt<uint16_t>(args[1], 0, 65535, &id)
            || !parseInt<uint16_t>(args[2], 0, 65535, &channel))
            return std::nullopt;
        CtlRequest r = simple(kGet, Output::Value);
        r.message.putU16(id).putU16(channel);
        r.names = names;
        r.id = id;
        r.channel = channel;
        return r;
    }
    // Any 32-bit value is accepted; whether the parameter exists and can take it is not tested at
    // this point.
    if (cmd == "set" && n == 4) {
        uint16_t id = 0, channel = 0;
        int32_t value = 0;
        if (!parseInt<uint16_t>(args[1], 0, 65535, &id)
            || !parseInt<uint16_t>(args[2], 0, 65535, &channel)
            || !parseInt<int32_t>(args[3], INT32_MIN, INT32_MAX, &value))
            return std::nullopt;
        CtlRequest r = simple(kDeviceSet);
        r.message.putU16(id).putU16(channel).putI32(value);
        return r;
    }
    if (cmd == "dump" && (n == 1 || (n == 2 && names))) {
        CtlRequest r = simple(kGetState, Output::Dump);
        r.names = names;
        return r;
    }
    if (cmd == "clients" && n == 1)
        return simple(kListClients, Output::Text);
    if (cmd == "log" && (n == 1 || (n == 2 && args[1] == "--clear"))) {
        // With --clear the byte is 1 and no text is to be printed; a plain "log" sends 0 and
        // prints the answer.
        CtlRequest r = simple(kReadLog, n == 1 ? Output::Text : Output::Nothing);
        r.message.putU8(n == 2 ? 1 : 0);
        return r;
    }
    if (cmd == "quit" && n == 1)
        return simple(kQuit, Output::Quit);
    return std::nullopt;
}

} // namespace kxvdev
