#pragma once

#include <QList>
#include <QObject>

class ChannelNames;
class NameBand;
class ToggleButtonController;

// The user's names and colours of the four mixes on their tabs: the tab's
// caption (the device's "MIX n" without a name or where the name does not
// fit; in the panel's narrower font where only that takes it), tooltip and
// reader name ("Drummer (MIX 2)"), a colour band along the tab's foot, and
// the right-click menu that renames (in place over the tab), colours and
// resets the mix.
class MixTabNames : public QObject
{
    Q_OBJECT
public:
    // A child of the tabs' parent; `names` may be null: the tabs keep their
    // captions.
    MixTabNames(const QList<ToggleButtonController *> &tabs, ChannelNames *names);

    NameBand *band(int mix) const { return m_bands.value(mix); }
    // Opens the in-place editor over the tab of `mix`.
    void startRenaming(int mix);
    void refresh(int mix);

private:
    QList<ToggleButtonController *> m_tabs;
    QList<NameBand *> m_bands;
    ChannelNames *m_names;
};
