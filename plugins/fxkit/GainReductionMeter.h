#pragma once

#include "FxDisplay.h"

// The compressor's gain reduction as the device reports it (read-only
// parameter, 0.1 dB steps): a bar that grows down from 0 to -30 dB, with a
// peak mark that holds the deepest recent reduction.
class GainReductionMeter : public FxDisplay
{
    Q_OBJECT
    Q_PROPERTY(double reductionDb READ reductionDb)

public:
    GainReductionMeter(FxParamModel &model, const QColor &accent, QWidget *parent);

    // The current reduction in dB (0 .. 30, positive).
    double reductionDb() const;

protected:
    void paintContent(QPainter &p) override;

private:
    double yOf(double db) const;
};
