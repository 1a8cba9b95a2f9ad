#pragma once

#include "FxPanel.h"

class DecayView;
class FxPluginBase;

// The editor panel of an ORB-Z reverb: its decay drawn from the parameters,
// the space (time, pre-delay, size, diffusion, early reflections) and the
// tone (damping, low and high cut, width).
class ReverbPanel : public FxPanel
{
    Q_OBJECT

public:
    static constexpr QSize kSize{520, 300};

    // `reverbType`: 0 hall, 1 room, 2 plate, whose character the decay shows.
    ReverbPanel(FxPluginBase &plugin, int reverbType, const QString &title, const QColor &accent,
                QWidget *parent);

    DecayView *decay() const { return m_decay; }

protected:
    void paintSections(QPainter &p) override;

private:
    void showSampleRate(int hz);

    DecayView *m_decay;
};
