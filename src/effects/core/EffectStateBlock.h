#pragma once

#include <QByteArray>

#include <optional>

namespace Quellmar {
class IStateComponent;
}

// An effect's whole state as the bytes its component writes, the form in
// which the effect window keeps a loaded preset and the other side of an A/B
// compare.
class EffectStateBlock
{
public:
    // The component's state now; none when the component fails.
    static std::optional<QByteArray> read(Quellmar::IStateComponent &component);
    // Reads `state` into the component; false when it refuses.
    static bool write(Quellmar::IStateComponent &component, const QByteArray &state);
};
