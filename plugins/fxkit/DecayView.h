#pragma once

#include "DecayShape.h"
#include "FxDisplay.h"

// The reverb's decay: pre-delay, early reflections and the tail (filled,
// with a line along its top) that falls 60 dB in the reverb time, from the
// reverb's parameters. The time axis grows with
// the reverb time so that the whole tail is always in view.
class DecayView : public FxDisplay
{
    Q_OBJECT

public:
    DecayView(FxParamModel &model, const QColor &accent, QWidget *parent);

    // The reverb's character (0 hall, 1 room, 2 plate), which the shape follows.
    void setCharacter(int reverbType);
    DecayShape shape() const;
    // The tail's 60 dB decay time of the low band, as drawn.
    Q_INVOKABLE double timeSeconds() const { return shape().timeSeconds; }
    // The seconds the time axis spans for a shape.
    static double axisSeconds(const DecayShape &shape);

protected:
    void paintContent(QPainter &p) override;

private:
    DecayShape::Character m_character = DecayShape::Hall;
};
