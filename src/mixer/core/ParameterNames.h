#pragma once

#include <QString>

// The name a user gives a parameter, built from its address alone: the
// channel (or section) and the function, in the words on the panel ("ANLG 1
// fader", "ADAT A3 mute", "Master reverb time", "Headphone 2 mix"). Screen
// readers hear it and tooltips show it; because it comes from the address, a
// control that is bound again (another mix, another digital layout) is
// renamed with it.
class ParameterNames
{
public:
    // Empty for an address that has no name (an unknown id, an input id on a
    // parameter channel that carries no input).
    static QString name(quint16 id, quint16 paramChannel);

    // The input channel index (0..27) that talks to a parameter channel; -1
    // for a parameter channel that no input uses.
    static int inputOfParamChannel(quint16 paramChannel);

    // The device's display text of a value with its unit, as readers speak
    // it: levels get "dB" ("-4.00 dB", "-inf dB"); texts that carry their
    // unit ("2.0s", "80Hz") or have none (pan "C") stay as they are.
    static QString valueText(quint16 id, const QString &deviceText);

    // How a two-state parameter reads: "On" or "Off".
    static QString switchText(bool on);
};
