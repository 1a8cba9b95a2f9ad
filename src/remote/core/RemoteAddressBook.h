#pragma once

#include "remote/RemoteParam.h"

#include <QHash>
#include <QString>

#include <vector>

// Every parameter a remote client can address, built once from the mixer's
// parameter map:
//   /mix/<1..4>/input/<KEY>/fader|pan|mute|solo   every input, KEY as channelKey()
//   /mix/<1..4>/daw/fader|pan|mute|solo           the DAW return
//   /mix/<1..4>/input/<KEY>/silenced, /mix/<1..4>/daw/silenced
//                                                 read-only: silenced by solo
//   /mix/<1..4>/master, /mix/<1..4>/master/mute   the mix's master fader and switch
//   /mix/<1..4>/reverb                            the mix's reverb return level
//   /input/<KEY>/send                             an input's reverb send
//   /phones/<1|2>/source                          the mix a headphone output plays
class RemoteAddressBook
{
public:
    RemoteAddressBook();

    const std::vector<RemoteParam> &params() const { return m_params; }
    int size() const { return int(m_params.size()); }
    const RemoteParam &at(int index) const { return m_params[size_t(index)]; }

    // Index of an address, -1 when no parameter has it.
    int find(const QString &address) const;
    // Index of the parameter at a device address, -1 when none (a silenced
    // state has none).
    int find(quint16 id, quint16 channel) const;

    // An input's name without spaces, as it stands in addresses: "ANLG1",
    // "ADATA3", "ADATB8", "SPDIFA1", "SPDIFB2"; "DAW" for 28/29; empty for
    // anything else.
    static QString channelKey(int channelIndex);

private:
    void add(RemoteParam param);

    std::vector<RemoteParam> m_params;
    QHash<QString, int> m_byAddress;
    QHash<quint32, int> m_byDeviceAddress;
};
