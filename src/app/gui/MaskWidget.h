#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A solid (or translucent) cover over the views. It has no input handlers of
// its own: presses on it go to its parent, never to the views beneath it.
class MaskWidget : public QWidget
{
    Q_OBJECT
public:
    MaskWidget(QWidget *parent, const QRect &rect, const QColor &colour, const QString &text);

    QString text() const { return m_text; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    QString m_text;
};
