/*
 * Lays out a reverb editor at fixed pixel positions, a decay view above one row of nine knobs. The
 * constructor places the children, while paintSections draws the frames around them from separate
 * rectangles, so the two must be changed together. The subtitle follows the plug-in's sample rate.
 */
#include "ReverbPanel.h"

#include "DecayView.h"
#include "FxPluginBase.h"
#include "FxStyle.h"
#include "ReverbParams.h"
#include "device/EffectParamIds.h"

#include <QPainter>

using namespace kxdriver;

namespace {
// Panel coordinates within kSize, with 4 pixels between frames: kSpace ends at x 306 and kTone
// starts at 310.
const QRect kDecay(6, 32, 508, 122);
const QRect kSpace(6, 158, 300, 138);
const QRect kTone(310, 158, 204, 138);
} // namespace

ReverbPanel::ReverbPanel(FxPluginBase &plugin, int reverbType, const QString &title,
                         const QColor &accent, QWidget *parent)
    : FxPanel(plugin.model(), title, accent, parent)
{
    setObjectName(QStringLiteral("reverbPanel"));
    resize(kSize);

    m_decay = new DecayView(model(), accent, this);
    m_decay->setObjectName(QStringLiteral("decay"));
    m_decay->setGeometry(12, 52, 496, 98);
    m_decay->setCharacter(reverbType);

    const int y = 184;
    addKnob(ReverbParams::kTime, tr("TIME"), 12, y, 58, 60);
    addKnob(kReverbPreDelay, tr("PRE-DELAY"), 70, y, 58, 60);
    addKnob(kReverbRoomSize, tr("SIZE"), 128, y, 58, 60);
    addKnob(kReverbDiffusion, tr("DIFFUSION"), 186, y, 58, 60);
    addKnob(kReverbEarlyLevel, tr("EARLY"), 244, y, 58, 60);
    addKnob(kReverbDamping, tr("DAMPING"), 314, y, 50, 60);
    addKnob(kReverbLowCut, tr("LOW CUT"), 364, y, 50, 60);
    addKnob(kReverbHighCut, tr("HIGH CUT"), 414, y, 50, 60);
    addKnob(kReverbWidth, tr("WIDTH"), 464, y, 48, 60);

    // With the panel as context object, the connection ends when the panel is destroyed, so the
    // lambda cannot run on a deleted one.
    connect(&plugin, &FxPluginBase::sampleRateChanged, this,
            [this](int hz) { showSampleRate(hz); });
    showSampleRate(plugin.sampleRate());
}

void ReverbPanel::showSampleRate(int hz)
{
    // Dividing by 1000.0 keeps the fraction: 44100 shows as 44.1 and 48000 as 48.0.
    setSubtitle(tr("REVERB   %1 kHz").arg(hz / 1000.0, 0, 'f', 1));
}

void ReverbPanel::paintSections(QPainter &p)
{
    FxStyle::paintSection(p, kDecay, tr("DECAY"), accent());
    FxStyle::paintSection(p, kSpace, tr("SPACE"), accent());
    FxStyle::paintSection(p, kTone, tr("TONE"), accent());
}
