#pragma once

#include <QString>

#include <array>

// The musician's own names and colours for the things the mixer names: the 28
// input channels, the DAW return and the four mixes. A label with an empty
// name shows the device's name ("ANLG 1", "DAW", "MIX 1"), which stays the
// identity everywhere: in files, addresses and as the fallback where a name
// does not fit. A plain value: copying a book copies every label.
class NameBook
{
public:
    static constexpr int kInputKeys = 28;
    static constexpr int kDawKey = 28;
    static constexpr int kFirstMixKey = 29;
    static constexpr int kMixes = 4;
    static constexpr int kKeyCount = kFirstMixKey + kMixes;
    static constexpr int kNoColour = -1;

    struct Label {
        QString name;           // empty: the device's name
        int colour = kNoColour; // an index of NamePalette, or kNoColour
        bool operator==(const Label &) const = default;
    };

    static bool isKey(int key) { return key >= 0 && key < kKeyCount; }
    // The key of a channel index: 0..27 themselves, 28 and 29 the DAW return;
    // -1 for the master and anything else.
    static int keyOfChannel(int channelIndex);
    // The key of mix 0..3; -1 otherwise.
    static int keyOfMix(int mix);
    // The mix of a key, -1 when it is not a mix.
    static int mixOfKey(int key);
    // "ANLG 1", "ADAT A3", "SPDIF B2", "DAW", "MIX 1"; empty for no key.
    static QString deviceName(int key);
    // The device's name without spaces, as it stands in addresses and files:
    // "ANLG1", "ADATA3", "DAW", "MIX1"; empty for no key.
    static QString addressKey(int key);
    // The key of an address key (exact spelling); -1 when none has it.
    static int keyOfAddress(const QString &addressKey);

    Label label(int key) const;
    QString name(int key) const { return label(key).name; }
    int colour(int key) const { return label(key).colour; }
    // The name, or the device's name when there is none.
    QString displayName(int key) const;
    // What a screen reader says: "Kick (ANLG 1)", or "ANLG 1" without a name.
    QString readerName(int key) const;
    // The key whose own name is exactly `name`, -1 when none or more than one
    // has it.
    int keyOfName(const QString &name) const;
    // Nothing for a key outside the book. The caller has checked the name
    // (NameRules) and the colour (NamePalette).
    void setLabel(int key, const Label &label);
    // True when no label has a name or a colour.
    bool isBlank() const;

    bool operator==(const NameBook &) const = default;

private:
    std::array<Label, kKeyCount> m_labels;
};
