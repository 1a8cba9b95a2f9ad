/*
 * Gives everything that can carry a user's name one key and stores a label per key: 0..27 are the
 * inputs, 28 the DAW return and 29..32 the mixes. The static methods translate between keys,
 * channel indexes, mixes and the device's own names. The reading methods fall back to the device
 * name when a label has no name of its own, so a blank book still names everything.
 */
#include "mixer/NameBook.h"

#include "params/ChannelLayouts.h"

int NameBook::keyOfChannel(int channelIndex)
{
    if (channelIndex >= 0 && channelIndex < kInputKeys)
        return channelIndex;
    if (channelIndex == kDawKey || channelIndex == kDawKey + 1)
        return kDawKey;
    return -1;
}

int NameBook::keyOfMix(int mix)
{
    return mix >= 0 && mix < kMixes ? kFirstMixKey + mix : -1;
}

int NameBook::mixOfKey(int key)
{
    return key >= kFirstMixKey && key < kKeyCount ? key - kFirstMixKey : -1;
}

QString NameBook::deviceName(int key)
{
    if (!isKey(key))
        return {};
    // Mix keys are taken out first because keys and channel indexes part ways after 28: key 29 is
    // MIX 1, but channel index 29 is the right DAW return.
    if (const int mix = mixOfKey(key); mix >= 0)
        return QStringLiteral("MIX %1").arg(mix + 1);
    return QString::fromStdString(kxvdev::ChannelLayouts::channelName(key));
}

QString NameBook::addressKey(int key)
{
    return deviceName(key).remove(QLatin1Char(' '));
}

int NameBook::keyOfAddress(const QString &addressKey)
{
    for (int key = 0; key < kKeyCount; ++key) {
        // The qualified call is needed because the parameter hides the method of the same name.
        if (NameBook::addressKey(key) == addressKey)
            return key;
    }
    return -1;
}

NameBook::Label NameBook::label(int key) const
{
    return isKey(key) ? m_labels[size_t(key)] : Label();
}

QString NameBook::displayName(int key) const
{
    const QString own = name(key);
    return own.isEmpty() ? deviceName(key) : own;
}

QString NameBook::readerName(int key) const
{
    const QString own = name(key);
    return own.isEmpty() ? deviceName(key) : QStringLiteral("%1 (%2)").arg(own, deviceName(key));
}

int NameBook::keyOfName(const QString &name) const
{
    // Unnamed labels hold an empty name, so an empty search would match them.
    if (name.isEmpty())
        return -1;
    int found = -1;
    for (int key = 0; key < kKeyCount; ++key) {
        if (m_labels[size_t(key)].name != name)
            continue;
        if (found >= 0)
            return -1;
        found = key;
    }
    return found;
}

void NameBook::setLabel(int key, const Label &label)
{
    if (isKey(key))
        m_labels[size_t(key)] = label;
}

bool NameBook::isBlank() const
{
    for (const Label &label : m_labels) {
        if (!label.name.isEmpty() || label.colour != kNoColour)
            return false;
    }
    return true;
}
