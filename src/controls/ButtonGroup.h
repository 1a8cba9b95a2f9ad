#pragma once

#include <QList>
#include <QObject>

class ToggleButtonController;

// Makes a set of toggle buttons exclusive: checking one unchecks the current
// one, and the current one cannot be switched off.
class ButtonGroup : public QObject
{
    Q_OBJECT
public:
    explicit ButtonGroup(QObject *parent = nullptr);

    // Ignored when the button is already in the group.
    virtual void addButton(ToggleButtonController *button);
    // Checks button `index` as a click would (buttonChanged is emitted).
    void selectIndex(int index);

    int currentIndex() const { return m_currentIndex; }
    int count() const { return int(m_buttons.size()); }
    ToggleButtonController *button(int index) const;
    int indexOf(const QObject *button) const;

signals:
    void buttonChanged(int id);
    void buttonPressed(int id);
    void buttonReleased(int id);

public slots:
    void slotBtnPressed();
    void slotBtnReleased();
    void slotBtnToggled(bool checked);

private:
    QList<ToggleButtonController *> m_buttons;
    int m_currentIndex = 0;
};
