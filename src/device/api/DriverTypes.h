#pragma once

// Basic types of the driver mixer interface: the boundary between the editor
// and the KX460's driver component (libkx460mixer.so). Everything here is plain
// C++ so that the component, the virtual device and the editor share it.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kxdriver {

// Status codes. Zero or positive is success; negative is failure.
enum Status : int32_t {
    kOk = 0,
    kFalse = 1,               // success, answer "no"
    kErrFail = -1,            // unspecified failure
    kErrNoInterface = -2,     // query-interface: not supported
    kErrInvalidArg = -3,      // null pointer, bad size, malformed text
    kErrUnknownAddress = -4,  // no such function id, or not on that channel
    kErrOutOfRange = -5,      // value outside the parameter's range
    kErrNoDevice = -6,        // the device is unplugged
    kErrNoService = -7,       // the device service (kx460-vdev) does not answer
    kErrCorrupt = -8,         // a snapshot block that does not check out
    kErrNoResource = -9,      // no free effect unit
    kErrNotImplemented = -10, // reserved slot
    kErrReadOnly = -11,       // a parameter only the device side changes
};

inline bool succeeded(int32_t status)
{
    return status >= 0;
}
inline bool failed(int32_t status)
{
    return status < 0;
}

// A 16-byte interface or class identifier.
struct Guid {
    uint8_t bytes[16];
    bool operator==(const Guid &other) const { return std::memcmp(bytes, other.bytes, 16) == 0; }
    bool operator!=(const Guid &other) const { return !(*this == other); }
};

// The identifiers of this driver family. The values are this project's own.
inline constexpr Guid kIidUnknown = {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xc0, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr Guid kClsidMixerComponent = {{0x6b, 0x78, 0x34, 0x36, 0x30, 0x2d, 0x4d, 0x58, 0x91,
                                               0x3e, 0x5a, 0x0c, 0x27, 0xd4, 0x18, 0x01}};
inline constexpr Guid kIidMemoryApi = {{0x6b, 0x78, 0x34, 0x36, 0x30, 0x2d, 0x4d, 0x45, 0x91, 0x3e,
                                        0x5a, 0x0c, 0x27, 0xd4, 0x18, 0x02}};
inline constexpr Guid kIidDeviceApi = {{0x6b, 0x78, 0x34, 0x36, 0x30, 0x2d, 0x44, 0x56, 0x91, 0x3e,
                                        0x5a, 0x0c, 0x27, 0xd4, 0x18, 0x03}};

// Slots 0 to 2 of every interface: query-interface, add-reference, release.
class IDriverUnknown
{
public:
    virtual int32_t QueryInterface(const Guid &iid, void **out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IDriverUnknown() = default;
};

// Commands of IDeviceApi::SendCommand, as this project defines them.
enum Command : int32_t {
    kCmdStoreCompleted = 1,  // the editor stored a scene; the device answers status kind 0
    kCmdRequestVersions = 9, // the device answers status kind 1 with three version texts
    kCmdIdentify = 11,       // bytes: "EDITOR\n<version>" with its zero terminator
    kCmdResync = 12,         // the device sends its whole parameter memory; the component
                             // updates its mirror and reports every address that differs
    kCmdOpenSession = 13,    // starts an editing session: the device forgets this client's
                             // earlier identification and stops its meter stream until Begin()
};

// Status kinds of IStatusObserver::Notify.
enum StatusKind : int32_t {
    kStatusStoreCompleted = 0,
    kStatusVersions = 1,   // data: const char16_t *const[3] (boot, main, sub; each may be null)
    kStatusConnection = 2, // value 0: device gone, nonzero: present
    kStatusSampleRate = 3, // value: 44100, 48000, 88200 or 96000
};

inline constexpr int kMeterWords = 64;

} // namespace kxdriver
