#pragma once

#include "app/BaseArea.h"
#include "device/DriverRef.h"
#include "device/FirmVersionReceiver.h"
#include "update/EasterEgg.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class NoDeviceState;
class ConfirmUpdate;
class FirmVersionObserver;
class IgnoreMouseWidget;
class QLabel;
class ToggleButtonController;

namespace kxdriver {
class IDeviceApi;
}

// The about page (view type 3): the program's name and version, the versions
// of the device's three firmware parts as the device reports them, and the
// button that starts the online update check. The firmware versions are asked
// for once the page is shown; without an answer within the time-out the rows
// read "cannot get version." and the button stays disabled. A press on a small
// spot of the background shows the acknowledgements. The view is built afresh
// each time it is entered and deletes itself when closed.
class AboutView : public BaseArea, public FirmVersionReceiver
{
    Q_OBJECT

public:
    static constexpr int kFirmwareRows = 3;
    static constexpr int kDefaultFirmwareTimeoutMs = 5000;

    // `noDevice` (may be null) tells whether the "No device found." mask is up.
    AboutView(QWidget *parent, SetupData *setupData, const NoDeviceState *noDevice);
    ~AboutView() override;

    // How long the page waits for the firmware versions (tests shorten it).
    // Takes effect at the next request.
    void setFirmwareTimeout(int ms) { m_timeoutMs = ms; }

    // Called by the firmware version observer on the driver's thread.
    void reportFirmwareVersions(int kind, const char16_t *const *texts, int value) override;

    // "Boot,V1.02", "Main,V1.02", ... as last reported, in order.
    QStringList firmwareTexts() const;
    QLabel *versionLabel() const { return m_versionLabel; }
    QLabel *firmwareNameLabel(int row) const { return m_nameLabels.value(row); }
    QLabel *firmwareVersionLabel(int row) const { return m_versionLabels.value(row); }
    ToggleButtonController *updateButton() const { return m_updateButton; }
    IgnoreMouseWidget *updateMask() const { return m_mask; }
    EasterEgg *credits() const { return m_credits; }
    ConfirmUpdate *confirmUpdate() const { return m_confirmUpdate; }
    bool isWaitingForVersions() const { return m_timer.isActive(); }

    // The spot on the background that shows the acknowledgements.
    static QRect creditsSpot() { return {866, 394, 14, 16}; }

signals:
    // A scene file was dropped on the page (its local path).
    void sceneFileDropped(const QString &path);

public slots:
    void slotUpdateButtonClicked(bool toggle);
    void slotFirmwareVersionRequest();
    void slotTimeOut();
    void slotProcessFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    QLabel *createLabel(const QRect &geometry, Qt::Alignment alignment);
    void showFirmwareTexts();
    void closeCredits();
    void reportState() const;

    IgnoreMouseWidget *m_mask = nullptr;
    ToggleButtonController *m_updateButton = nullptr;
    QLabel *m_versionLabel = nullptr;
    QStringList m_firmwareTexts;                 // guarded by m_mutex
    DriverRef<kxdriver::IDeviceApi> m_deviceApi; // one reference of its own
    FirmVersionObserver *m_observer = nullptr;
    mutable QMutex m_mutex;
    QTimer m_timer;
    ConfirmUpdate *m_confirmUpdate = nullptr; // a child: goes with the view
    QList<QLabel *> m_nameLabels;
    QList<QLabel *> m_versionLabels;
    QPointer<EasterEgg> m_credits;
    const NoDeviceState *m_noDevice; // outlives the view: its owner closes it
    int m_timeoutMs = kDefaultFirmwareTimeoutMs;
};
