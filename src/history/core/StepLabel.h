#pragma once

#include <QCoreApplication>
#include <QString>

struct HistoryStep;
namespace kxdriver {
class IMemoryApi;
}

// What a step changed, in the user's words, from its values alone: "ANLG 3 fader, Mix 2:
// -6.00 dB -> -12.50 dB", "Solo ADAT A1, Mix 1", "Mute ANLG 2, all mixes", "Effect on ANLG 1
// (FX 2)". Steps that know better (a scene recall, a file opened) bring their own label.
class StepLabel
{
    Q_DECLARE_TR_FUNCTIONS(StepLabel)

public:
    // `device` gives the values' texts and which channel holds an effect unit.
    static QString describe(const HistoryStep &step, kxdriver::IMemoryApi *device);
    // The label with the remote client that made the step: "... (OSC 127.0.0.1:9000)".
    static QString withSource(const HistoryStep &step);
};
