#pragma once

#include <QList>

namespace kxdriver {
class IMemoryApi;
}

// Every value a scene holds, read from the driver's local copy of the device (no round trip
// to the device): taken when a scene is stored or recalled, and compared with the values now
// to tell whether the mixer is still that scene.
class MixerFingerprint
{
public:
    // Empty when the device cannot be read.
    static MixerFingerprint take(kxdriver::IMemoryApi *device);
    bool isEmpty() const { return m_values.isEmpty(); }
    // False for an empty fingerprint.
    bool differsFrom(const MixerFingerprint &other) const;

private:
    QList<qint32> m_values;
};
