#pragma once

#include "FxPanel.h"

class DynamicsView;
class EqCurveView;
class FxPluginBase;
class GainReductionMeter;

// The editor panel of the channel-strip effect "Tonal Focus Blend Ch.Strip":
// input gain and gate, the three-band EQ with its curve, the compressor with
// its transfer curve and gain-reduction meter, and the output with the blend
// of processed and dry signal.
class ChannelStripPanel : public FxPanel
{
    Q_OBJECT

public:
    static constexpr QSize kSize{640, 300};

    ChannelStripPanel(FxPluginBase &plugin, QWidget *parent);

    EqCurveView *eqCurve() const { return m_eq; }
    GainReductionMeter *gainReduction() const { return m_gr; }

protected:
    void paintSections(QPainter &p) override;

private:
    void updateSubtitle();

    FxPluginBase &m_plugin;
    EqCurveView *m_eq;
    DynamicsView *m_dynamics;
    GainReductionMeter *m_gr;
};
