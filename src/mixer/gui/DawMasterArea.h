#pragma once

#include "app/BaseArea.h"

#include <QPixmap>

class DawUnit;
class HeadPhoneUnit;
class MasterUnit;
class OutputUnit;

// The fixed block right of the input strips: the DAW return, the master with
// the reverb, the mix tabs and the headphone source buttons, on one
// background picture that is compacted in the meter view.
class DawMasterArea : public BaseArea
{
    Q_OBJECT
public:
    DawMasterArea(QWidget *parent, SetupData *setupData);

    DawUnit *dawUnit() const { return m_dawUnit; }
    MasterUnit *masterUnit() const { return m_masterUnit; }
    OutputUnit *outputUnit() const { return m_outputUnit; }
    HeadPhoneUnit *headPhoneUnit() const { return m_headPhoneUnit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_meterViewBack;
    QPixmap m_mixerViewBack;
    DawUnit *m_dawUnit;
    MasterUnit *m_masterUnit;
    OutputUnit *m_outputUnit;
    HeadPhoneUnit *m_headPhoneUnit;
};
