#pragma once

#include "controls/ToggleButtonController.h"

#include <functional>

// A latching image button that toggles on press (mute, solo). Every click
// toggles, double-clicks included. Draws two rows, off and on; a picture
// wider than the button holds the disabled look in its second column. A
// checked button whose owner says it is dimmed draws the third row instead
// (the mute key of a channel silenced by another channel's solo).
class SimpleToggleButtonController : public ToggleButtonController
{
    Q_OBJECT
public:
    SimpleToggleButtonController(QWidget *parent, const QPoint &topLeft, const QString &imagePath,
                                 bool hasDisabledRow = false);

    int currentRow() const override;

    // Asked at every paint of the checked button; none: never dimmed. Readers
    // hear `note` while the button is dimmed.
    void setDimmedWhen(std::function<bool()> dimmed, const QString &note = QString());
    bool isDimmed() const;
    QString accessibleNote() const override;

protected:
    void paintControl(QPainter *painter) override;
    // Reports before it writes, for the mouse and the accessibility action.
    void toggleByUser() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::function<bool()> m_dimmed;
    QString m_dimmedNote;
};
