/*
 * Lays out the channel strip's editor at fixed coordinates: knobs and switches tied to parameter
 * ids, displays that are handed the shared parameter model, and section frames painted behind
 * them. What the model does not carry, namely sampling rate, stereo link and a change of target,
 * arrives as plug-in signals. Those signals lead to the EQ curve, the subtitle and the link lamp.
 * The constructor connects them first and then sets the same state once by hand, because a signal
 * reports only later changes.
 */
#include "ChannelStripPanel.h"

#include "DynamicsView.h"
#include "EqCurveView.h"
#include "FxParamModel.h"
#include "FxPluginBase.h"
#include "FxStyle.h"
#include "FxSwitch.h"
#include "GainReductionMeter.h"
#include "SkinColours.h"
#include "device/EffectParamIds.h"

#include <QPainter>

using namespace kxdriver;

namespace {
// Neighbouring sections are 4 pixels apart, with 6 pixels left at both sides of the 640-pixel
// panel: 6 + 66 + 4 = 76 starts the equalizer. The knobs use absolute coordinates, so moving a
// section means moving its knobs as well.
const QRect kInput(6, 32, 66, 264);
const QRect kEq(76, 32, 300, 264);
const QRect kDynamics(380, 32, 186, 264);
const QRect kOutput(570, 32, 64, 264);
} // namespace

ChannelStripPanel::ChannelStripPanel(FxPluginBase &plugin, QWidget *parent)
    : FxPanel(plugin.model(), QStringLiteral("Tonal Focus Blend Ch.Strip"), SkinColours::kAccent,
              parent),
      m_plugin(plugin)
{
    setObjectName(QStringLiteral("channelStripPanel"));
    resize(kSize);

    addKnob(kChStripInputGain, tr("GAIN"), 10, 52, 58);
    addSwitch(kChStripGateOn, tr("GATE"), QRect(15, 160, 48, 16))
        ->setLamp(SkinColours::lamp(QStringLiteral("green")));
    addKnob(kChStripGateThreshold, tr("THRESH"), 10, 182, 58);

    // QRect::right() is left + width - 1, here 375, so the switch covers x 331 to 370 and ends 5
    // pixels inside the frame.
    addSwitch(kChStripEqOn, tr("ON"), QRect(kEq.right() - 44, 35, 40, 14));
    // The displays are children of the panel, so Qt deletes them with it and the member pointers
    // own nothing.
    m_eq = new EqCurveView(model(), accent(), this);
    m_eq->setObjectName(QStringLiteral("eqCurve"));
    m_eq->setGeometry(82, 52, 288, 100);
    // Rows must stay in the order of bandNames, and the columns in the order gain, frequency, Q,
    // because the loop picks the captions by index.
    const uint16_t bands[3][3] = {{kChStripEqLowGain, kChStripEqLowFreq, kChStripEqLowQ},
                                  {kChStripEqMidGain, kChStripEqMidFreq, kChStripEqMidQ},
                                  {kChStripEqHighGain, kChStripEqHighFreq, kChStripEqHighQ}};
    const QString bandNames[3] = {tr("LOW"), tr("MID"), tr("HIGH")};
    for (int b = 0; b < 3; ++b) {
        // Band columns start at x 82, 178 and 274; FREQ takes the left half of the 96 pixels and Q
        // the right half.
        const int x = 82 + b * 96;
        addKnob(bands[b][0], bandNames[b], x + 18, 158, 60);
        addKnob(bands[b][1], tr("FREQ"), x, 222, 48, 40);
        addKnob(bands[b][2], tr("Q"), x + 48, 222, 48, 40);
    }

    addSwitch(kChStripCompOn, tr("ON"), QRect(kDynamics.right() - 44, 35, 40, 14))
        ->setLamp(SkinColours::lamp(QStringLiteral("amber")));
    m_dynamics = new DynamicsView(model(), SkinColours::lamp(QStringLiteral("amber")), this);
    m_dynamics->setObjectName(QStringLiteral("dynamicsCurve"));
    m_dynamics->setGeometry(386, 52, 130, 100);
    m_gr = new GainReductionMeter(model(), accent(), this);
    m_gr->setObjectName(QStringLiteral("gainReduction"));
    m_gr->setGeometry(520, 52, 42, 100);
    addKnob(kChStripCompThreshold, tr("THRESH"), 386, 158, 60);
    addKnob(kChStripCompRatio, tr("RATIO"), 446, 158, 60);
    addKnob(kChStripCompMakeup, tr("MAKEUP"), 506, 158, 60);
    addKnob(kChStripCompAttack, tr("ATTACK"), 396, 222, 60, 40);
    addKnob(kChStripCompRelease, tr("RELEASE"), 476, 222, 60, 40);

    addKnob(kChStripBlend, tr("BLEND"), 573, 52, 58);
    addKnob(kChStripOutputGain, tr("OUTPUT"), 573, 158, 58);

    connect(&m_plugin, &FxPluginBase::sampleRateChanged, m_eq, &EqCurveView::setSampleRate);
    connect(&m_plugin, &FxPluginBase::sampleRateChanged, this, &ChannelStripPanel::updateSubtitle);
    connect(&m_plugin, &FxPluginBase::stereoChanged, this, &ChannelStripPanel::updateSubtitle);
    connect(&m_plugin, &FxPluginBase::targetChanged, this, &ChannelStripPanel::updateSubtitle);
    m_eq->setSampleRate(m_plugin.sampleRate());
    updateSubtitle();
}

void ChannelStripPanel::updateSubtitle()
{
    const QString link = m_plugin.isStereo() ? tr("STEREO LINK") : tr("MONO");
    setSubtitle(tr("UNIT %1   %2   %3 kHz")
                    .arg(model().channel() + 1)
                    .arg(link)
                    .arg(m_plugin.sampleRate() / 1000.0, 0, 'f', 1));
    // The link lamp is painted by paintSections inside kOutput, so a stereo change needs this area
    // redrawn, not just a new subtitle.
    update(kOutput);
}

// Child widgets paint over their parent, so the frames end up behind the controls. The lamp reads
// isStereo() at paint time and keeps no state of its own; it has to stay inside kOutput for
// updateSubtitle to refresh it.
void ChannelStripPanel::paintSections(QPainter &p)
{
    FxStyle::paintSection(p, kInput, tr("INPUT"), accent());
    FxStyle::paintSection(p, kEq, tr("EQUALIZER"), accent());
    FxStyle::paintSection(p, kDynamics, tr("DYNAMICS"), SkinColours::lamp(QStringLiteral("amber")));
    FxStyle::paintSection(p, kOutput, tr("OUTPUT"), accent());

    // The link lamp: lit while the unit serves a stereo pair.
    const QRectF lamp(kOutput.center().x() - 5, 242, 10, 10);
    p.setPen(QPen(SkinColours::kEdgeDark, 1));
    p.setBrush(m_plugin.isStereo() ? SkinColours::lamp(QStringLiteral("blue"))
                                   : SkinColours::kWell);
    p.drawEllipse(lamp);
    p.setFont(FxStyle::captionFont(9));
    p.setPen(SkinColours::kCaption);
    p.drawText(QRect(kOutput.left(), 256, kOutput.width(), 14), Qt::AlignCenter, tr("LINK"));
}
