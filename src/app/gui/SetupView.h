#pragma once

#include "app/BaseArea.h"
#include "app/OutputRoutingItems.h"
#include "device/NotificationTypes.h"

#include <QList>
#include <QPixmap>

class ButtonGroup;
class ComboBoxController;
class DialController;
class LabelController;
class NotificationController;
class PushButtonController;
class ToggleButtonController;

// The page of device-wide settings (view type 2): the driver's control panel
// button, the high-pass filter frequency of all inputs, the modes of the two
// optical ports, the source of every output pair, the output level knobs of
// the line outputs, and the editor's own knob and slider mouse modes. Every
// device setting is read from and written to the device; the page follows the
// device's reports, the sampling frequency and the digital mode. It is built
// afresh each time the view is entered and deletes itself when closed.
class SetupView : public BaseArea
{
    Q_OBJECT

public:
    // Positions of the lists in lists(): HPF, knob mouse, slider mouse, then
    // line outputs 1/2..7/8, port A outputs 1/2..7/8, port B outputs 1/2..7/8.
    enum ListIndex {
        kHpfList = 0,
        kKnobMouseList = 1,
        kSliderMouseList = 2,
        kFirstLineOutList = 3,
        kFirstPortAList = 7,
        kFirstPortBList = 11,
        kListCount = 15,
    };
    static constexpr int kOutputRows = 4;

    SetupView(QWidget *parent, SetupData *setupData);

    // The page's controls, in the orders above.
    const QList<ComboBoxController *> &lists() const { return m_lists; }
    const QList<LabelController *> &nameLabels() const { return m_nameLabels; }
    const QList<DialController *> &levelDials() const { return m_levelDials; }
    const QList<ToggleButtonController *> &knobToggles() const { return m_knobToggles; }
    const QList<QWidget *> &knobBlockers() const { return m_knobBlockers; }
    ButtonGroup *portAGroup() const { return m_portAGroup; }
    ButtonGroup *portBGroup() const { return m_portBGroup; }
    PushButtonController *controlPanelButton() const { return m_controlPanelButton; }
    PushButtonController *remoteControlButton() const { return m_remoteControlButton; }

signals:
    // The user asked for the remote-control page.
    void remoteControlRequested();
    // A scene file was dropped on the page (its local path).
    void sceneFileDropped(const QString &path);

public slots:
    void slotControlPanelButtonClicked();
    void slotDigitalModeA_RadioButtonChanged(int id);
    void slotDigitalModeB_RadioButtonChanged(int id);
    void slotOutputLevelKnob12ButtonClicked(bool checked);
    void slotOutputLevelKnob34ButtonClicked(bool checked);
    void slotOutputLevelKnob56ButtonClicked(bool checked);
    void slotOutputLevelKnob78ButtonClicked(bool checked);
    void slotSelectedHpf(int index);
    void slotSelectedKnobMouseControl(int index);
    void slotSelectedSliderMouseControl(int index);
    void slotSamplingFrequencyChanged(int fs);
    void slotDigitalModeChanged(UINT32 val);
    void slotOutputLevelKnobChanged(UINT32 val);
    void slotKnobMouseControlChanged(int val);
    void slotOutputRoutingSelected(int val);
    void slotUpdateOutputRoutingLine12(UINT32 val);
    void slotUpdateOutputRoutingLine34(UINT32 val);
    void slotUpdateOutputRoutingLine56(UINT32 val);
    void slotUpdateOutputRoutingLine78(UINT32 val);
    void slotUpdateOutputRoutingDigitalA12(UINT32 val);
    void slotUpdateOutputRoutingDigitalA34(UINT32 val);
    void slotUpdateOutputRoutingDigitalA56(UINT32 val);
    void slotUpdateOutputRoutingDigitalA78(UINT32 val);
    void slotUpdateOutputRoutingDigitalB12(UINT32 val);
    void slotUpdateOutputRoutingDigitalB34(UINT32 val);
    void slotUpdateOutputRoutingDigitalB56(UINT32 val);
    void slotUpdateOutputRoutingDigitalB78(UINT32 val);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createControlPanelButton();
    void createDigitalModeGroups();
    void createLists();
    void createNameLabels();
    void createOutputLevelRows();
    void connectControls();
    void createNotifications();

    ComboBoxController *createList(const QPoint &topLeft, const QSize &size = QSize(143, 20));
    ToggleButtonController *createSquareButton(const QPoint &topLeft);

    // The rebuilds run after a change of sampling frequency or digital mode.
    void rebuildAll();
    void rebuildLineOutputLists();
    void rebuildDigitalOutputLists(OutputRoutingItems::Port port);
    void rebuildNameLabels(OutputRoutingItems::Port port);
    // Selects, without writing, the first item of list `index` whose value is
    // `value`; none (showing "---") when no item has it.
    void selectValue(int index, int value);
    int readParam(quint16 id) const;
    bool portIsSpdif(OutputRoutingItems::Port port) const;
    void setKnobMouseMode(int knobMouseControl);

    ButtonGroup *m_portAGroup = nullptr;
    ButtonGroup *m_portBGroup = nullptr;
    QList<ComboBoxController *> m_lists;
    QList<LabelController *> m_nameLabels;
    QList<DialController *> m_levelDials;
    QList<ToggleButtonController *> m_knobToggles;
    QList<QWidget *> m_knobBlockers;
    QPixmap m_disabledKnob;

    PushButtonController *m_controlPanelButton = nullptr;
    PushButtonController *m_remoteControlButton = nullptr;
    QList<NotificationController *> m_notifications;
};
