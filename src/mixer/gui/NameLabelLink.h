#pragma once

#include <QObject>

class ChStripBase;
class ChannelNames;
class NameBand;

// Shows the user's name and colour of a strip's channel: the name label's
// text (the device's name without one), its tooltip and what screen readers
// call the strip ("Kick (ANLG 1) strip"), the colour band above the label.
// Double-clicking the label renames the channel in place; its right-click
// menu renames, colours and resets. Follows the names and the digital layout.
class NameLabelLink : public QObject
{
    Q_OBJECT
public:
    // A child of `strip`; without a names book the label keeps the device's
    // name and stays fixed.
    explicit NameLabelLink(ChStripBase *strip);

    int key() const;
    NameBand *band() const { return m_band; }

    // Shows the names book's label of the strip's channel now.
    void refresh();

private:
    void slotEdited(const QString &text);

    ChStripBase *m_strip;
    ChannelNames *m_names;
    NameBand *m_band;
};
