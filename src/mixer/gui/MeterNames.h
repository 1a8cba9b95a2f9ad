#pragma once

#include <QWidget>

class ChannelNames;
class MeterArea;

// The user's names in the meter view: over the channel number above each
// meter, the channel's name when it has one that fits (the number stays
// otherwise), with its colour as a short band under it; and the meters'
// reader names ("Kick (ANLG 1) meter"). Follows the names and the layout.
class MeterNames : public QWidget
{
    Q_OBJECT
public:
    // Covers the row of numbers of `area`; null `names`: shows nothing.
    MeterNames(MeterArea *area, ChannelNames *names);

    // The text shown over the meter of `slot`; empty where the number shows.
    QString shownName(int slot) const;
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The tag's rectangle over the meter of `slot`, in this widget.
    QRect tagRect(int slot) const;
    int keyOfSlot(int slot) const;

    MeterArea *m_area;
    ChannelNames *m_names;
};
