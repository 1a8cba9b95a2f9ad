#pragma once

#include "PanelState.h"

#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace kxproto {
class BlockingClient;
class MessageWriter;
} // namespace kxproto

// The control panel's link to the virtual KX460 daemon, through the same
// protocol client kx460-vdevctl uses (as a control client: requests only). It
// lives on a worker thread, so a daemon that is slow or gone never freezes the
// window: it reads the device's state every poll interval, reconnects while
// the daemon cannot be reached, and sends what the person does at the panel.
class PanelLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 500;
    static constexpr int kCallTimeoutMs = 2000;

    explicit PanelLink(const QString &socketPath, QObject *parent = nullptr);
    ~PanelLink() override;

public slots:
    // Starts polling; call on the link's own thread.
    void slotStart();
    void slotStop();
    void slotPoll();
    void slotPlug(bool plugged);
    void slotRate(int hz);
    void slotPhantom(int group, bool on);
    // channel 0..27, or -1 for the DAW return; kind as the device's SignalKind.
    void slotSignal(int channel, int kind, double peakDbfs);

signals:
    void stateRead(const PanelState &state);
    void unreachable(const QString &why);
    void refused(const QString &what);

private:
    bool ensureConnected();
    void send(const kxproto::MessageWriter &request, const QString &what);

    QString m_socketPath;
    std::unique_ptr<kxproto::BlockingClient> m_client;
    QTimer *m_timer = nullptr;
};
