#pragma once

#include "FxDisplay.h"

// The compressor's and gate's transfer curve: output level over input level
// from -60 to 0 dB, with threshold, ratio, make-up and the gate's threshold,
// and a dot where the current gain reduction puts the signal.
//
// A drag on the curve edits the compressor: across moves the threshold (as
// the input axis reads), down raises the ratio and up lowers it, a step per
// kRatioStepPixels. The values are written through the model.
class DynamicsView : public FxDisplay
{
    Q_OBJECT

public:
    DynamicsView(FxParamModel &model, const QColor &accent, QWidget *parent);

    // Output level for an input level (dB), by the unit's settings.
    Q_INVOKABLE double outputDb(double inputDb) const;
    // The pixels across that make one dB of threshold.
    double pixelsPerDb() const;
    static constexpr int kRatioStepPixels = 12;

protected:
    void paintContent(QPainter &p) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF pointOf(double inDb, double outDb) const;

    bool m_dragging = false;
    QPointF m_pressAt;
    int m_pressThreshold = 0;
    int m_pressRatio = 0;
};
