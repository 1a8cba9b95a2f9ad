#pragma once

#include "mixer/ChStripBase.h"

class MeterController;

// The DAW return strip: the controls of every fader strip on the DAW's
// per-mix ids (on 29, solo 25, fader 33, pan 37, channel 0) and two pairs of
// meters, small for the mixer view and large for the meter view.
class DawUnit : public ChStripBase
{
    Q_OBJECT
public:
    DawUnit(QWidget *parent, SetupData *setupData);

    // `right`: the meter of channel index 29 instead of 28.
    MeterController *smallMeter(bool right) const { return m_smallMeters[right ? 1 : 0]; }
    MeterController *largeMeter(bool right) const { return m_largeMeters[right ? 1 : 0]; }

public slots:
    void slotViewTypeChanged(int viewType);
    void slotOutputChannelChanged(int index);

private:
    MeterController *m_smallMeters[2] = {};
    MeterController *m_largeMeters[2] = {};
};
