#pragma once

#include <QPixmap>
#include <QWidget>

// Covers an output level knob while the device's own knob governs the pair:
// it lies above the knob and shows the greyed knob picture in its place.
class KnobBlocker : public QWidget
{
    Q_OBJECT
public:
    KnobBlocker(QWidget *parent, const QRect &geometry, const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
