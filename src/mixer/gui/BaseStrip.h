#pragma once

#include <QWidget>

class SetupData;

namespace kxdriver {
class IMemoryApi;
class IDeviceApi;
} // namespace kxdriver

// What every mixer strip knows about itself: its strip slot, the channel
// index the slot shows under the current digital layout (-1 for none) and
// that channel's parameter channel.
class BaseStrip : public QWidget
{
    Q_OBJECT

public:
    // An input strip: the channel comes from the slot and the current layout.
    BaseStrip(QWidget *parent, SetupData *setupData, int slot);
    // A strip with a fixed channel (DAW 28, master 30).
    BaseStrip(QWidget *parent, int slot, int channelIndex, quint16 paramChannel,
              SetupData *setupData);

    SetupData *setupData() const { return m_setupData; }
    int channelIndex() const { return m_channelIndex; }
    quint16 paramChannel() const { return m_paramChannel; }
    // False while the slot shows no channel under the current layout.
    bool showsChannel() const { return m_channelIndex >= 0; }

    // Recomputes the channel index and parameter channel from the slot and the
    // current digital layout.
    virtual void remap();

    // The strip as screen readers hear it: "ANLG 1 strip", "DAW strip",
    // "Master"; empty for no channel.
    static QString groupName(int channelIndex);

protected:
    // The driver interfaces of the setup state, or null.
    kxdriver::IMemoryApi *memoryApi() const;
    kxdriver::IDeviceApi *deviceApi() const;

private:
    // Names the strip for the channel it shows now; a strip without one is
    // hidden from readers.
    void nameGroup();

    SetupData *m_setupData;
    int m_slot;
    int m_channelIndex = -1;
    quint16 m_paramChannel = 0;
};
