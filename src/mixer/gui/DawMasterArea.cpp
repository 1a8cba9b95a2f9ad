/*
 * Places the DAW, master, output and headphone units on one common background. The constructor
 * creates the units with the shared setup data and sets their places once; later view changes
 * inside a unit are not handled here. This area only repaints when the view type changes, and
 * paintEvent() then picks the matching picture.
 */
#include "mixer/DawMasterArea.h"

#include "controls/RegionBlit.h"
#include "device/SetupData.h"
#include "mixer/DawUnit.h"
#include "mixer/HeadPhoneUnit.h"
#include "mixer/MasterUnit.h"
#include "mixer/OutputUnit.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Both corners belong to the rectangle: span(124, 17, 172, 158) is 49 wide and 142 high.
QRect span(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

DawMasterArea::DawMasterArea(QWidget *parent, SetupData *setupData)
    : BaseArea(parent, setupData),
      m_meterViewBack(QStringLiteral(":/images/kx_back_460_daw_master_meter.png")),
      m_mixerViewBack(QStringLiteral(":/images/kx_back_460_daw_master.png")),
      m_dawUnit(new DawUnit(this, setupData)),
      m_masterUnit(new MasterUnit(this, setupData)),
      m_outputUnit(new OutputUnit(this, setupData)),
      m_headPhoneUnit(new HeadPhoneUnit(this, setupData))
{
    setObjectName(QStringLiteral("DawMasterArea"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    // The strips shorten themselves in the meter view; their width is fixed.
    m_dawUnit->setGeometry(span(4, 17, 52, 17 + m_dawUnit->height() - 1));
    // The inclusive bottom needs the - 1: at a height of 496 it is 17 + 496 - 1 = 512, which keeps
    // the height the unit chose in its own constructor.
    m_masterUnit->setGeometry(span(55, 17, 121, 17 + m_masterUnit->height() - 1));
    m_outputUnit->setGeometry(span(124, 17, 172, 158));
    m_headPhoneUnit->setGeometry(span(126, 161, 172, 511));

    if (setupData)
        connect(setupData, &SetupData::viewTypeChanged, this, qOverload<>(&QWidget::update));
}

void DawMasterArea::paintEvent(QPaintEvent *event)
{
    BaseArea::paintEvent(event);
    // Without setup data, and for a view type other than 1, the mixer picture is drawn.
    const bool meterView = setupData() && setupData()->viewType() == 1;
    QPainter painter(this);
    RegionBlit::drawPicture(&painter, event->region(), QPoint(4, 0),
                            meterView ? m_meterViewBack : m_mixerViewBack);
}
