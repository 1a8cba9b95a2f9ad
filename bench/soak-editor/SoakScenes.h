#pragma once

#include <QList>
#include <QString>

// The scene file the soak opens in the editor once: scenes 1 and 2, recalled
// in turn from the scene list later, each the device's mixer with the
// writers' faders at EchoClock's scene values and one fader nobody writes (the
// sentinel) at a value of its own, so that the sentinel shows that a recall
// took place; its current data is scene 1. Made through the driver component
// before the editor starts, which then finds the device unchanged (opening
// the file asks nothing).
class SoakScenes
{
public:
    struct Fader {
        quint16 id;
        quint16 channel;
    };
    static constexpr int kSentinelA = 30;
    static constexpr int kSentinelB = 100;

    // False with a reason when the device cannot be reached or a file cannot
    // be written.
    static bool make(const QList<Fader> &writers, Fader sentinel, const QString &path,
                     QString *error);
};
