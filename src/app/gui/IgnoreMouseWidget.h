#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

// A widget that swallows mouse presses, so they never reach the widgets below
// it; with a colour it also fills its rectangle.
class IgnoreMouseWidget : public QWidget
{
    Q_OBJECT
public:
    IgnoreMouseWidget(QWidget *parent, std::optional<QColor> colour, const QRect &rect);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
