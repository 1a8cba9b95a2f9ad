#pragma once

#include <QColor>
#include <QWidget>

class FxParamModel;

// The base of the live displays: a black well that redraws whenever one of
// the model's values changes.
class FxDisplay : public QWidget
{
    Q_OBJECT

public:
    FxDisplay(FxParamModel &model, const QColor &accent, QWidget *parent);

protected:
    FxParamModel &model() const { return m_model; }
    QColor accent() const { return m_accent; }
    // The inside of the well.
    QRectF plotArea() const { return QRectF(rect()).adjusted(2, 2, -2, -2); }
    virtual void paintContent(QPainter &p) = 0;
    void paintEvent(QPaintEvent *event) override;
    // A press on a display is the display's: it never drags the window the
    // panel sits in (the host drags on presses nobody took).
    void mousePressEvent(QMouseEvent *event) override;
    // Grid lines and their labels.
    void drawGridLine(QPainter &p, const QLineF &line, bool major) const;
    void drawLabel(QPainter &p, const QPointF &at, const QString &text, Qt::Alignment align) const;

private:
    FxParamModel &m_model;
    QColor m_accent;
};
