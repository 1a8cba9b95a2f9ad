#pragma once

#include "device/NotificationTypes.h"

#include <QPixmap>
#include <QWidget>

class ChStrip;
class NotificationController;
class SetupData;
class ToggleButtonController;

// A channel pair unit: the two input strips of slots (2n, 2n + 1) side by
// side on their common background, and the link button that makes them a
// stereo pair. The link state is id 0 on the left strip's parameter channel;
// the device owns it and the unit follows its reports.
class ChUnit : public QWidget
{
    Q_OBJECT

public:
    // `leftSlot`: the even slot of the pair; `backgroundPath`: the unit's
    // background picture (none when empty), drawn at the top-left.
    ChUnit(QWidget *parent, int leftSlot, SetupData *setupData, const QRect &geometry,
           const QString &backgroundPath);

    int leftSlot() const { return m_leftSlot; }
    int leftChannelIndex() const { return m_leftChannelIndex; }
    ChStrip *leftStrip() const { return m_leftStrip; }
    ChStrip *rightStrip() const { return m_rightStrip; }
    ToggleButtonController *linkButton() const { return m_linkButton; }
    // Whether the divider between the strips is drawn (the pair is unlinked).
    bool showsGap() const;
    // Replaces the background picture (a change drawn into it, too, goes
    // through here): the unit repaints with it, the meters take their pieces
    // of it anew, and the unit stays opaque only while the picture covers it.
    void setBackground(const QPixmap &picture);
    const QPixmap &background() const { return m_background; }

public slots:
    void slotLinkBtnClicked(bool toggle);
    void slotReassignPrmCh();
    void slotChPair(UINT32 val);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createLinkNotification();

    SetupData *m_setupData;
    int m_leftChannelIndex;
    int m_leftSlot;
    QPixmap m_background;
    QPixmap m_gap;
    NotificationController *m_linkNotification = nullptr;
    ToggleButtonController *m_linkButton = nullptr;
    ChStrip *m_leftStrip = nullptr;
    ChStrip *m_rightStrip = nullptr;
};
