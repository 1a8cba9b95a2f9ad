#pragma once

#include "effects/EffectHost.h"

#include "EqResponse.h"
#include "FxDisplay.h"

// The channel strip's EQ curve, computed from the unit's parameters at the
// device's sampling rate: the sum in a filled curve, each band's own curve
// faintly, and a handle at each band's frequency and gain.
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

protected:
    void paintContent(QPainter &p) override;

private:
    double xOf(double hz) const;
    double yOf(double db) const;

    int m_sampleRate = kKXEffectDefaultSampleRate;
};
