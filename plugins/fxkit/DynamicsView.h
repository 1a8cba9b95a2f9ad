#pragma once

#include "FxDisplay.h"

// The compressor's and gate's transfer curve: output level over input level
// from -60 to 0 dB, with threshold, ratio, make-up and the gate's threshold,
// and a dot where the current gain reduction puts the signal.
class DynamicsView : public FxDisplay
{
    Q_OBJECT

public:
    DynamicsView(FxParamModel &model, const QColor &accent, QWidget *parent);

    // Output level for an input level (dB), by the unit's settings.
    Q_INVOKABLE double outputDb(double inputDb) const;

protected:
    void paintContent(QPainter &p) override;

private:
    QPointF pointOf(double inDb, double outDb) const;
};
