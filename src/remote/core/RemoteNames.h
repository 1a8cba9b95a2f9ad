#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class ChannelNames;

// The user's names as remote addresses. A name stands for its channel or mix
// wherever the device's key does: /mix/2/input/Kick/fader is
// /mix/2/input/ANLG1/fader, /mix/Drummer/master is /mix/2/master. The device's
// keys always win, and a name two channels share, or one holding "/", is no
// address. The names themselves are addressed as
//   /input/<KEY>/name    an input's name   /daw/name       the DAW return's
//   /mix/<1..4>/name     a mix's name
// (a name is accepted in place of KEY and the mix number there too).
class RemoteNames
{
public:
    explicit RemoteNames(ChannelNames *names) : m_names(names) {}

    // `path` with every name that stands for a channel or mix replaced by the
    // device's key or the mix number; unchanged when it holds none.
    QString resolve(const QString &path) const;
    // The names-book key a (resolved) name address stands for, -1 when the
    // path is not one.
    static int keyOfNameAddress(const QString &path);
    // The name address of a key: "/input/ANLG1/name", "/daw/name", "/mix/2/name".
    static QString nameAddress(int key);

    // The OSC report of a name: its address, the user's name (empty for none)
    // and the device's name.
    QByteArray nameMessage(int key) const;
    // Renames `key` to a client's value; why it is refused ("bad value" for
    // anything but a text, the rules' reason otherwise), or an empty text.
    QString rename(int key, const QVariant &value);

private:
    ChannelNames *m_names;
};
