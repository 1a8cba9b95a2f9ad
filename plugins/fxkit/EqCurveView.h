#pragma once

#include "effects/EffectHost.h"

#include "EqResponse.h"
#include "FxDisplay.h"

// The channel strip's EQ curve, computed from the unit's parameters at the
// device's sampling rate: the sum in a filled curve, each band's own curve
// faintly, and a node at each band's frequency and gain.
//
// The nodes are handles: a drag moves a band's frequency (across) and gain
// (up and down), the wheel on a node steps its Q, a double-click on it sets
// the band back to the device's defaults. Every change is written through the
// model, so the knobs and the device follow.
class EqCurveView : public FxDisplay
{
    Q_OBJECT

public:
    EqCurveView(FxParamModel &model, const QColor &accent, QWidget *parent);

    void setSampleRate(int hz);
    // The curve's gain at `hz` in dB.
    Q_INVOKABLE double gainAt(double hz) const { return response().magnitudeDb(hz); }
    // The EQ the unit's parameters describe now.
    EqResponse response() const;

    static constexpr double kRangeDb = 20.0; // the plot shows -20 .. +20 dB
    static constexpr double kNodeRadius = 5.0;
    // How far from a node's centre a press or the wheel still takes it.
    static constexpr double kGrabRadius = 9.0;

    // Where band 0 (low), 1 (mid) or 2 (high) has its node now.
    Q_INVOKABLE QPointF nodePosition(int band) const;
    // The band whose node is at `pos`, or -1.
    int nodeAt(const QPointF &pos) const;
    double xOf(double hz) const;
    double yOf(double db) const;
    double hzAt(double x) const;
    double dbAt(double y) const;

protected:
    void paintContent(QPainter &p) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct BandIds {
        uint16_t gain, freq, q;
    };
    static const BandIds kBands[3];
    // The value of `id` (a frequency index) nearest to `hz`, within its range.
    int frequencyIndexNear(uint16_t id, double hz) const;

    int m_sampleRate = kKXEffectDefaultSampleRate;
    int m_dragBand = -1;
    QPointF m_pressAt;
    double m_pressHz = 0;
    double m_pressDb = 0;
    int m_wheelRest = 0;
};
