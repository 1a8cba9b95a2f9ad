#pragma once

#include "PanelState.h"

#include <QThread>
#include <QWidget>

#include <array>

class PanelLink;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class SignalTable;

// vqusb_cp's window: what a person does at the virtual KX460. Plug and
// unplug it, set its sampling rate, switch phantom power per analog pair and
// choose the test signals. The device's state is read back continually, so
// the window also shows changes made elsewhere (kx460-vdevctl, another
// panel); while the daemon cannot be reached it says so and keeps retrying.
class PanelWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PanelWindow(const QString &socketPath, QWidget *parent = nullptr);
    ~PanelWindow() override;

    QLabel *statusLabel() const { return m_status; }
    QCheckBox *plugBox() const { return m_plug; }
    QComboBox *rateBox() const { return m_rate; }
    QCheckBox *phantomBox(int group) const { return m_phantom.at(size_t(group)); }
    SignalTable *signalTable() const { return m_signals; }
    bool isReachable() const { return m_reachable; }

signals:
    void requestPlug(bool plugged);
    void requestRate(int hz);
    void requestPhantom(int group, bool on);
    void requestSignal(int channel, int kind, double peakDbfs);

private slots:
    void slotStateRead(const PanelState &state);
    void slotUnreachable(const QString &why);
    void slotRefused(const QString &what);

private:
    QGroupBox *createDeviceGroup();
    QGroupBox *createPhantomGroup();
    QWidget *createSignalArea();
    void setControlsEnabled(bool enabled);

    QString m_socketPath;
    QThread m_linkThread;
    PanelLink *m_link = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_notice = nullptr;
    QCheckBox *m_plug = nullptr;
    QComboBox *m_rate = nullptr;
    std::array<QCheckBox *, PanelState::kPhantomGroups> m_phantom{};
    SignalTable *m_signals = nullptr;
    QList<QWidget *> m_deviceControls;
    bool m_reachable = false;
};
