#pragma once

#include "device/IMeterObserver.h"
#include "device/UncountedObserver.h"

#include <QtGlobal>

#include <array>
#include <mutex>

// Keeps the device's latest meter frame for a reader that looks at its own
// pace (a surface's meter LEDs at the surface's rate). Notify runs on the
// driver's thread and only copies; nothing is posted per frame.
class MidiMeterTap final : public UncountedObserver<kxdriver::IMeterObserver>
{
public:
    static constexpr int kWords = 64;
    using Frame = std::array<quint32, kWords>;

    MidiMeterTap() = default;
    ~MidiMeterTap() = default;

    int32_t Notify(const uint32_t *values, int32_t count) override;
    Frame frame() const;

private:
    mutable std::mutex m_mutex;
    Frame m_frame{};
};
