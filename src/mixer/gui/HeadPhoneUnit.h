#pragma once

#include <QWidget>

class NotificationController;
class SetupData;
class ToggleButtonController;

// The two headphone source buttons. A button is lit while its headphone
// output plays the selected mix; pressing it routes the selected mix there
// (ids 68 and 69) and leaves it lit.
class HeadPhoneUnit : public QWidget
{
    Q_OBJECT
public:
    HeadPhoneUnit(QWidget *parent, SetupData *setupData);

    ToggleButtonController *headPhone1Button() const { return m_headPhone1; }
    ToggleButtonController *headPhone2Button() const { return m_headPhone2; }
    int selectedMix() const { return m_selectedMix; }

public slots:
    void slotHeadPhone1Changed(bool isOn);
    void slotHeadPhone2Changed(bool isOn);
    void slotOutputChannelChanged(int index);
    void slotViewTypeChanged(int viewType);
    void updateHeadPhone1Button();
    void updateHeadPhone2Button();

private:
    void routeSelectedMix(quint16 id);
    void updateButton(ToggleButtonController *button, quint16 id);

    SetupData *m_setupData;
    int m_selectedMix = 0;
    ToggleButtonController *m_headPhone1;
    ToggleButtonController *m_headPhone2;
    NotificationController *m_headPhone1Notifier = nullptr;
    NotificationController *m_headPhone2Notifier = nullptr;
};
