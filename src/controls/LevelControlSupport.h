#pragma once

#include <QString>

class AbstractController;

// What the fader and the text slider share about their bound parameter.
class LevelControlSupport
{
public:
    // The input mix fader ids 16..19 (level of one input channel in mix 1..4).
    static bool isInputMixFader(quint16 id);

    // Before the first write of an input mix fader the channel must be active:
    // reads the channel activation flag (id 1) of the bound channel and writes
    // 1 to it when it reads 0. Does nothing for other ids or when unbound.
    static void ensureChannelActive(AbstractController *control);

    // The device's range of the bound id, or the local range when the driver
    // cannot tell (unbound, or the call fails). Asked anew every time.
    static void range(const AbstractController *control, int localMinimum, int localMaximum,
                      int &minimum, int &maximum);

    // The driver's value for a typed text and its canonical display text.
    // False (and nothing changed) when unbound or when the driver rejects it.
    static bool textToValue(AbstractController *control, const QString &typed, int &value,
                            QString &canonical);
};
