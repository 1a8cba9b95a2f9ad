#pragma once

#include "mixer/TabPage.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class MixTabNames;
class OutputTabGroup;
class SetupData;
class ToggleButtonController;

// The four mix tabs "MIX 1" .. "MIX 4": a tab (or Ctrl+1 .. Ctrl+4) selects
// the mix the strips edit; dragging one tab onto another copies the whole mix
// after a question. While a tab is held in the mixer view a red frame joins
// the mixer to it.
class OutputUnit : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTabs = 4;

    OutputUnit(QWidget *parent, SetupData *setupData);

    OutputTabGroup *tabGroup() const { return m_tabGroup; }
    ToggleButtonController *tab(int index) const;
    // The frame while it exists, else null.
    TabPage *tabPage() const { return m_tabPage; }
    MixTabNames *tabNames() const { return m_tabNames; }
    bool isDragging() const { return m_dragging; }

public slots:
    void slotOutputRadioButtonChanged(int index);
    void slotOutputRadioButtonPressed(int index);
    void slotOutputRadioButtonReleased(int index);
    void slotOutputRadioButtonMouseEntered(int index);
    void slotOutputRadioButtonMouseLeaved(int index);
    void slotOutputRadioButtonMouseDrag(int index);
    void selectOut1();
    void selectOut2();
    void selectOut3();
    void selectOut4();
    void slotOutputChannelChanged(int index);

private:
    void selectOut(int index);
    // The tab other than `held` under the pointer, or -1.
    int tabUnderPointer(int held) const;
    void copyMix(int from, int to);

    OutputTabGroup *m_tabGroup;
    MixTabNames *m_tabNames = nullptr;
    QPointer<TabPage> m_tabPage;
    QPoint m_pressPos;
    bool m_dragging = false;
    SetupData *m_setupData;
};
