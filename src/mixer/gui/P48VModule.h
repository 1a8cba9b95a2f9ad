#pragma once

#include "device/NotificationTypes.h"

#include <QWidget>

class LabelController;
class NotificationController;
class SetupData;

// The +48 V phantom power indicator of an analog pair. A display only: the
// switch is on the device, which reports it as id 81 on the pair's phantom
// power group.
class P48VModule : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 15;
    static constexpr int kHeight = 21;

    // `group`: the phantom power group 0..3 of the pair.
    P48VModule(QWidget *parent, int group, SetupData *setupData);

    bool isOn() const { return m_on; }
    LabelController *light() const { return m_light; }

public slots:
    void slotParamChanged(UINT32 val);

private:
    LabelController *m_light;
    bool m_on = false;
    NotificationController *m_notification;
};
