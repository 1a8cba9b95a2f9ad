/*
 * Holds two neighbouring channel strips and the button that links them as a stereo pair. The link
 * state lives in one device parameter on the left channel. A click goes from the button to the
 * effect manager, the right strip and then the device, while a change reported by the device comes
 * in through slotChPair() and updates the same parts without writing back. When the channel
 * assignment changes, button and notification are moved to the new left channel or released. The
 * unit paints its own background, plus the gap picture while unlinked.
 */
#include "mixer/ChUnit.h"

#include "controls/RegionBlit.h"
#include "controls/SkinPixmaps.h"
#include "controls/ToggleButtonController.h"
#include "device/IMemoryApi.h"
#include "device/NotificationController.h"
#include "device/SetupData.h"
#include "effects/EffectManager.h"
#include "mixer/ChStrip.h"
#include "mixer/MeterController.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>

ChUnit::ChUnit(QWidget *parent, int leftSlot, SetupData *setupData, const QRect &geometry,
               const QString &backgroundPath)
    : QWidget(parent),
      m_setupData(setupData),
      m_leftChannelIndex(setupData ? setupData->slotChannel(leftSlot)
                                   : MixerParamMap::slotChannel(0, leftSlot)),
      m_leftSlot(leftSlot),
      m_gap(SkinPixmaps::pixmap(QStringLiteral(":/images/kx_back_gap.png")))
{
    // Slots come in pairs, so halving numbers the units in sequence: left slot 6 gives ChUnit3.
    setObjectName(QStringLiteral("ChUnit%1").arg(leftSlot / 2));
    setGeometry(geometry);
    const int h = geometry.height();
    m_leftStrip = new ChStrip(this, leftSlot, setupData);
    m_leftStrip->setGeometry(QRect(QPoint(0, 0), QPoint(50, h - 1)));
    m_rightStrip = new ChStrip(this, leftSlot + 1, setupData);
    m_rightStrip->setGeometry(QRect(QPoint(51, 0), QPoint(99, h - 1)));

    // Both strips must exist by now, because setBackground() reaches into their meters.
    if (!backgroundPath.isEmpty())
        setBackground(SkinPixmaps::pixmap(backgroundPath));

    // Created after the strips so that it is stacked above them; it straddles the seam between the
    // two, and a strip made later would cover it.
    m_linkButton =
        new ToggleButtonController(this, QPoint(38, 0), QStringLiteral(":/images/kx_btn_link.png"));
    m_linkButton->setObjectName(QStringLiteral("LinkButton"));
    m_linkButton->setToolTip(tr("Link Channels"));
    connect(m_linkButton, &ToggleButtonController::toggled, this, &ChUnit::slotLinkBtnClicked);

    if (m_leftChannelIndex >= 0 && setupData)
        m_linkButton->bindParameter(ParamId::kStereoLink,
                                    MixerParamMap::paramChannel(m_leftChannelIndex),
                                    setupData->memoryApi());
    createLinkNotification();
    if (setupData)
        connect(setupData, &SetupData::assignPrmCh, this, &ChUnit::slotReassignPrmCh);
}

void ChUnit::setBackground(const QPixmap &picture)
{
    // The background is drawn by paintEvent, only where a repaint needs it:
    // a tiled palette brush would draw the whole picture behind every meter
    // that changes.
    m_background = picture;
    // A background that covers the whole unit hides what lies behind it: a
    // repaint of the unit then paints neither the row nor the window under it.
    const QSize pictureSize = SkinPixmaps::size(picture);
    // The attribute promises Qt that paintEvent() fills every pixel, so a picture that is missing,
    // has an alpha channel or is too small must not set it. The unit's size is read now; after a
    // resize the check needs running again.
    setAttribute(Qt::WA_OpaquePaintEvent,
                 !picture.isNull() && !picture.hasAlphaChannel() && pictureSize.width() >= width()
                     && pictureSize.height() >= height());
    // The meters draw the piece of the background under them themselves, so
    // that a changing meter repaints alone.
    for (ChStrip *strip : {m_leftStrip, m_rightStrip}) {
        MeterController *meter = strip->meter();
        // The meter's position is relative to its strip and has to be moved into unit coordinates:
        // x = 5 in the right strip, which starts at 51, becomes 56.
        const QRect under(strip->mapTo(this, meter->pos()), meter->size());
        meter->setBackImage(!picture.isNull() && SkinPixmaps::rect(picture).contains(under)
                                ? SkinPixmaps::part(picture, under)
                                : QPixmap());
    }
    update();
}

void ChUnit::createLinkNotification()
{
    // The pointer is cleared at once because the method may return before making a new object; the
    // next call would otherwise delete the old one a second time.
    delete m_linkNotification;
    m_linkNotification = nullptr;
    if (m_leftChannelIndex < 0 || !m_setupData)
        return;
    m_linkNotification = new NotificationController(
        m_setupData->memoryApi(), this, ParamId::kStereoLink,
        MixerParamMap::paramChannel(m_leftChannelIndex), &ChUnit::slotChPair);
}

bool ChUnit::showsGap() const
{
    return !m_linkButton->isChecked();
}

// The effect manager is called on both sides of the strip change: prepareLinkChange() while the
// right strip still has its old state, completeLinkChange() once it has the new one. The device
// parameter is written last.
void ChUnit::slotLinkBtnClicked(bool toggle)
{
    if (m_leftChannelIndex < 0)
        return;
    EffectManager *effects = m_setupData ? m_setupData->effectManager() : nullptr;
    if (effects)
        effects->prepareLinkChange(m_leftChannelIndex, toggle);
    m_rightStrip->setLinked(toggle);
    update();
    if (effects)
        effects->completeLinkChange(m_leftChannelIndex, toggle);
    if (kxdriver::IMemoryApi *api = m_setupData ? m_setupData->memoryApi() : nullptr)
        api->SetParam(ParamId::kStereoLink, MixerParamMap::paramChannel(m_leftChannelIndex),
                      toggle ? 1 : 0, 0, 0, 1);
}

void ChUnit::slotChPair(UINT32 val)
{
    const bool linked = val != 0;
    {
        // Without the blocker setChecked() would emit toggled and run slotLinkBtnClicked(), which
        // would write the parameter back and repeat the effect change. The inner scope lifts it
        // again before the strip is updated.
        const QSignalBlocker blocker(m_linkButton);
        m_linkButton->setChecked(linked);
    }
    m_rightStrip->setLinked(linked);
    if (EffectManager *effects = m_setupData ? m_setupData->effectManager() : nullptr)
        effects->applyLinkState(m_leftChannelIndex, linked);
    update();
}

// The new index must be stored first, since createLinkNotification() reads it; at -1 that call
// only deletes the old notification.
void ChUnit::slotReassignPrmCh()
{
    m_leftChannelIndex = m_setupData ? m_setupData->slotChannel(m_leftSlot) : -1;
    if (m_leftChannelIndex < 0) {
        // The pair shows nothing now: its link button and notification let go
        // of the channel they followed.
        m_linkButton->bindParameter(ParamId::kStereoLink, 0, nullptr);
        createLinkNotification();
        return;
    }
    // For these channels button and notification stay as they are: a left channel of 6 ends here,
    // one of 8 is bound anew. Past this point m_setupData can't be null, as a null one gives -1
    // and has already returned above.
    if (m_leftChannelIndex < 8 || m_leftChannelIndex >= MixerParamMap::kInputChannels)
        return;
    m_linkButton->bindParameter(ParamId::kStereoLink,
                                MixerParamMap::paramChannel(m_leftChannelIndex),
                                m_setupData->memoryApi());
    createLinkNotification();
}

void ChUnit::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The background goes first, so that the gap picture lies on top of it.
    RegionBlit::drawPicture(&painter, event->region(), QPoint(0, 0), m_background);
    if (showsGap())
        RegionBlit::drawPicture(&painter, event->region(), QPoint(49, 13), m_gap);
}
