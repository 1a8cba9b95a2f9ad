/*
 * Shows a lamp picture over a fixed background while the observed parameter is not zero. Values
 * arrive through slotParamChanged(), which the constructor hands to a NotificationController
 * together with the group.
 */
#include "mixer/P48VModule.h"

#include "controls/LabelController.h"
#include "controls/SkinPixmaps.h"
#include "device/NotificationController.h"
#include "device/SetupData.h"
#include "mixer/ParamId.h"

#include <QPalette>

// Members are initialised in the order of their declaration, so the light and m_on are ready
// before the controller that can report a value is created.
P48VModule::P48VModule(QWidget *parent, int group, SetupData *setupData)
    : QWidget(parent),
      m_light(new LabelController(this, QPoint(3, 10), QStringLiteral(":/images/kx_led_48v_on.png"),
                                  false)),
      m_notification(new NotificationController(setupData ? setupData->memoryApi() : nullptr, this,
                                                ParamId::kPhantomPower, quint16(group),
                                                &P48VModule::slotParamChanged))
{
    setObjectName(QStringLiteral("P48VModule"));
    resize(kWidth, kHeight);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, SkinPixmaps::pixmap(QStringLiteral(":/images/kx_back_48v.png")));
    setPalette(pal);
    setAutoFillBackground(true);
    m_light->setObjectName(QStringLiteral("P48VLight"));
    // Has to agree with the initial m_on of false: a first value of 0 returns early and would not
    // hide the light.
    m_light->hide();
}

void P48VModule::slotParamChanged(UINT32 val)
{
    const bool on = val != 0;
    if (on == m_on)
        return;
    m_on = on;
    m_light->setVisible(on);
    m_light->update();
}
