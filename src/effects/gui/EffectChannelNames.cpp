/*
 * Builds the selector and title texts from the name book and falls back to the device's names. A
 * linked pair is addressed by its even channel, found by clearing the lowest bit: channels 4 and 5
 * both give 4.
 */
#include "effects/EffectChannelNames.h"

#include "mixer/MixerParamMap.h"
#include "mixer/NameBook.h"

namespace {

// For a linked pair, a name on either side is enough.
bool hasName(const NameBook &book, int channel, bool linked)
{
    const int first = linked ? (channel & ~1) : channel;
    return !book.name(NameBook::keyOfChannel(first)).isEmpty()
        || (linked && !book.name(NameBook::keyOfChannel(first + 1)).isEmpty());
}

} // namespace

QString EffectChannelNames::selectorText(const NameBook &book, int channel, bool linked)
{
    if (!linked)
        return book.displayName(NameBook::keyOfChannel(channel));
    const int left = channel & ~1;
    if (!hasName(book, left, true))
        return MixerParamMap::pairName(left);
    return QStringLiteral("%1/%2").arg(book.displayName(NameBook::keyOfChannel(left)),
                                       book.displayName(NameBook::keyOfChannel(left + 1)));
}

QString EffectChannelNames::title(const QString &base, const NameBook &book, int channel,
                                  bool linked)
{
    // A negative channel returns here, before it can be turned into a key.
    if (channel < 0 || !hasName(book, channel, linked))
        return base;
    const int first = linked ? (channel & ~1) : channel;
    // A pair gets its device name added here, as in "Kick/Snare (ANLG 1/2)"; for a single channel
    // readerName supplies the whole text.
    const QString named = linked ? QStringLiteral("%1 (%2)").arg(selectorText(book, first, true),
                                                                 MixerParamMap::pairName(first))
                                 : book.readerName(NameBook::keyOfChannel(first));
    return QStringLiteral("%1 - %2").arg(base, named);
}
