#pragma once

#include <QScrollArea>

// The viewport through which the mixer row is seen. Only the strip scroll bar
// moves it: wheel turns and key presses that reach it are swallowed.
class ScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollArea(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
