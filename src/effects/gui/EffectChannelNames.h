#pragma once

#include <QString>

class NameBook;

// How the channel-strip effect window names its channels with the user's
// names: the channel selector's items and the window title.
class EffectChannelNames
{
public:
    // An unlinked channel: its name ("Kick"), else the device's ("ANLG 1").
    // A linked pair: the device's pair name ("ANLG 1/2") while neither has a
    // name, else both names ("Kick/Snare", the device's for one without).
    static QString selectorText(const NameBook &book, int channel, bool linked);
    // `base` alone while the channel has no name, else "<base> - Kick (ANLG 1)".
    static QString title(const QString &base, const NameBook &book, int channel, bool linked);
};
