#pragma once

#include "app/MaskWidget.h"
#include "app/NoDeviceState.h"
#include "app/OwnedQPointer.h"
#include "device/NotificationTypes.h"
#include "device/SetupData.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class BaseArea;
class MainWindow;
class NotificationController;
class QAbstractSlider;
class QScrollArea;
class QVBoxLayout;
class QTimer;
class QXmlStreamReader;
class QXmlStreamWriter;
class MidiControlService;
class MidiLearnMenu;
class RemoteControlService;
class StatusObserver;
class ToolArea;

// The main window's central widget. It creates the shared SetupData, builds and
// lays out the areas, switches the views and sizes the window for them, keeps
// the mixer's three scroll positions in step, opens scene files (dropped,
// forwarded, or given at start) and runs the device link around SetupData: the
// masks over the views, device gone and present, and re-initialisation.
class AreaManager : public QWidget, public NoDeviceState
{
    Q_OBJECT

public:
    // `factory` creates the driver component (see SetupData::DriverFactory).
    AreaManager(MainWindow *mainWindow, SetupData::DriverFactory factory);
    ~AreaManager() override;

    SetupData *setupData() const { return m_setupData.get(); }
    ToolArea *toolArea() const;

    void openSceneFile(const QString &path);
    // True while the "No device found." mask is shown.
    bool isNoDeviceShown() const override;
    // The mask over the views, or null.
    MaskWidget *mask() const { return m_mask; }

    // The setup values of the settings file ("Dev" element).
    void readSettings(QXmlStreamReader &reader);
    void writeSettings(QXmlStreamWriter &writer);

    // Device link.
    void showMask(bool show, bool withText);
    void disable();
    bool reinitialize();
    // Posts close requests to the windows that must not stay open while the
    // device is gone or taken (transientWindows()), except to one that has a
    // dialog of its own open at that moment.
    void closeTransientWindows();
    // The open windows besides the main window that act on the device: the
    // tool area's scene store and import dialogs.
    QList<QWidget *> transientWindows() const;

    // Starts the remote-control service as the preferences say (the program
    // does, once its window is up; tests of the window do not).
    void startRemoteControl();
    // MIDI controllers: ports open only once the user turns MIDI on.
    void startMidiControl();
    // Shows the remote-control page over the main window.
    void openRemoteControlPage();

    // The scroll bar under the mixer and the meter area's selection bar, which
    // the mixer's horizontal position follows. Either may be null.
    void setScrollBars(QAbstractSlider *scrollBar, QAbstractSlider *selectionBar);
    // pixels / 51 rounded to the nearest strip (a remainder of 26 rounds up).
    static int nearestStrip(int pixels);
    // The window size of a view (0 mixer, 1 meter) for a visible channel count.
    static QSize windowSizeFor(int viewType, int channelCount);

    // One channel strip is 51 pixels wide.
    static constexpr int kStripWidth = 51;

signals:
    void closed();

public slots:
    void slotScrollChanged(int pos);
    void slotViewTypeChanged(int type);
    void slotDigitalLayoutChanged();
    void slotSliderReleased();
    void slotMeterAreaScrollChanged(int pos);
    void showDisable(bool showMsg);
    void showDisable();
    void slotDigitalModeChanged(UINT32 value);

protected:
    void customEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildAreas();
    // Builds the meter view's overview (once) and puts it above the mixer row.
    void ensureMeterArea();
    void layOutAreas();
    void applyViewType();
    void resizeWindow(const QSize &size);
    void deviceGone();
    void devicePresent();
    void samplingRateReported(int index);
    void resyncMuteSolo(bool force);
    MaskWidget *createMask(bool withText);
    QRect maskRect() const;
    void reportState() const;
    static bool hasOpenDialogChild(const QWidget *window);
    // Close requests to the open effect editors; deleting them at teardown.
    void requestCloseEffectEditors();
    void deleteEffectEditors();

    MainWindow *m_mainWindow;
    // Members that go in the reverse of their declared order before the
    // widget's own children do: the remote control and the status observer
    // first, then the views (the main window's children), the notifier and
    // the areas, all of which are bound through SetupData, and SetupData last.
    std::unique_ptr<SetupData> m_setupData;
    OwnedQPointer<BaseArea> m_meterArea;
    OwnedQPointer<BaseArea> m_dawMasterArea;
    OwnedQPointer<BaseArea> m_scrollBarArea;
    OwnedQPointer<QScrollArea> m_scrollArea; // holds the mixer area
    OwnedQPointer<ToolArea> m_toolArea;
    OwnedQPointer<NotificationController> m_digitalModeNotifier;
    OwnedQPointer<QWidget> m_aboutView; // deletes itself when closed
    OwnedQPointer<QWidget> m_setupView; // deletes itself when closed
    std::unique_ptr<StatusObserver> m_statusObserver;
    std::unique_ptr<RemoteControlService> m_remoteControl;
    std::unique_ptr<MidiControlService> m_midiControl;
    std::unique_ptr<MidiLearnMenu> m_midiLearnMenu;

    BaseArea *m_mixerArea = nullptr;
    QVBoxLayout *m_mixerColumn = nullptr; // the meter overview, the row, its scroll bar
    QPointer<MaskWidget> m_mask;
    bool m_maskWithText = true;
    QTimer *m_attachFailureTimer = nullptr;
    bool m_communicationBoxOpen = false;
    bool m_sceneFileOpened = false;

    QPointer<QAbstractSlider> m_scrollBar;
    QPointer<QAbstractSlider> m_selectionBar;
    int m_mixerVerticalPos = 0;
};
