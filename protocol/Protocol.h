#pragma once

// The wire protocol between the virtual KX460 (kx460-vdev) and its clients
// (the driver component libkx460mixer.so and the command line kx460-vdevctl),
// over a Unix-domain stream socket.
//
// Framing. Every message is
//     u32 length | u8 type | u32 sequence | payload
// with all integers little-endian and `length` counting the bytes after the
// length field (type, sequence and payload): kMinBody .. kMaxBody. A peer that
// announces a length outside these bounds, or sends a message whose payload
// does not parse, is disconnected; nothing else is affected.
//
// Requests carry a nonzero sequence chosen by the client; the daemon answers
// every request with exactly one kReply carrying the same sequence, whose
// payload starts with an i32 status (device/DriverTypes.h codes, negative =
// failure). Messages the daemon sends on its own (kChanged, kStatus, kMeter,
// kState) carry sequence 0. Requests of one connection are handled in order,
// and whatever a request causes to be sent (changes, state, status) is sent
// before its reply.
//
// Requests (payload -> reply payload after the status):
//   kHello          u8 role, u32 pid -> u8 plugged, i32 sampleRate, u32 clientId
//                   Must be the first request. Only kRoleComponent clients
//                   receive kChanged, kStatus, kMeter and kState.
//   kAttach         -> (status only; kErrFail while "fault attach" is on)
//   kGetState       -> state block (below)
//   kGet            u16 id, u16 channel -> i32 value
//   kSet            u16 id, u16 channel, i32 value, u16 option, u8 notify
//   kSetAllChannels u16 id, i32 value, u8 notify
//   kSetAllMixes    u16 baseId, u16 channel, i32 value, u8 notify
//                   notify 0: the writer's own copy of the resulting kChanged
//                   carries kChangedQuiet (every other client is told as usual).
//   kAssignEffect   i32 type, u16 channel, i32 insertPosition
//   kReleaseEffect  i32 type, u16 channel
//   kEffectUnavailable i32 type, u16 channel  (status 1 = unavailable, 0 = free)
//   kGetSnapshot    -> u32 size, bytes
//   kSetSnapshot    u32 size, bytes, u8 notify
//   kIsModified     (status 1 = modified since the last kClearModified, else 0)
//   kClearModified
//   kCommand        i32 code, u32 size, bytes   (see kxdriver::Command)
//   kBegin, kEnd    start / stop this client's meter stream
//   kQueryCount     (status = number of component clients connected)
//   kPing           (status only) the driver's heartbeat: a service that
//                   leaves it unanswered for about a second counts as gone
// Device side (what a person does at the hardware; any role may send them):
//   kPlug           u8 plugged
//   kRate           i32 hz
//   kPhantom        u8 group, u8 on
//   kFault          u8 attachFault
//   kSignal         i32 channel (0..27, -1 = DAW return), u8 kind (SignalKind), f64 peakDbfs
//   kDeviceSet      u16 id, u16 channel, i32 value
//   kListClients    -> text
//   kReadLog        u8 clear -> text (oldest line first, '\n' after each line)
//   kQuit           the daemon answers, saves its state file and ends
//
// Messages from the daemon:
//   kChanged   u8 flags, u32 count, count x (u16 id, u16 channel, i32 value)
//              values that changed, in the order they changed
//   kStatus    i32 kind, i32 value, u32 textCount, textCount x (u8 present,
//              u32 size, UTF-8 bytes)   (kxdriver::StatusKind; kind 1 has 3 texts)
//   kMeter     u32 count, count x u32   (kxdriver::kMeterWords words)
//   kState     state block: the answer to command 12
// kStatus kinds 0 and 1 (store completed, firmware versions) go to the client
// whose request caused them; kinds 2 and 3 (plug, sampling rate) and every
// kChanged go to every driver client, the writer included.
//
// State block: u8 plugged, i32 sampleRate, u32 count,
//              count x (u16 id, u16 channel, i32 value)

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kxproto {

inline constexpr uint32_t kLengthSize = 4;
inline constexpr uint32_t kMinBody = 5;        // type + sequence
inline constexpr uint32_t kMaxBody = 1u << 20; // 1 MiB: far above any state block

enum MessageType : uint8_t {
    kHello = 1,
    kAttach = 2,
    kGetState = 3,
    kGet = 4,
    kSet = 5,
    kSetAllChannels = 6,
    kSetAllMixes = 7,
    kAssignEffect = 8,
    kReleaseEffect = 9,
    kEffectUnavailable = 10,
    kGetSnapshot = 11,
    kSetSnapshot = 12,
    kIsModified = 13,
    kClearModified = 14,
    kCommand = 15,
    kBegin = 16,
    kEnd = 17,
    kQueryCount = 18,
    kPing = 19,

    kPlug = 32,
    kRate = 33,
    kPhantom = 34,
    kFault = 35,
    kSignal = 36,
    kDeviceSet = 37,
    kListClients = 38,
    kReadLog = 39,
    kQuit = 40,

    kReply = 64,
    kChanged = 80,
    kStatus = 81,
    kMeter = 82,
    kState = 83,
};

enum Role : uint8_t {
    kRoleComponent = 0, // a driver component: receives changes, status and meters
    kRoleControl = 1,   // the command line: requests only
};

enum ChangedFlags : uint8_t {
    kChangedQuiet = 1, // update the mirror, do not call observers
};

struct Message {
    uint8_t type = 0;
    uint32_t sequence = 0;
    std::vector<uint8_t> payload;
};

} // namespace kxproto
