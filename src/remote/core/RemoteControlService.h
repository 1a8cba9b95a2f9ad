#pragma once

#include "remote/RemoteAccess.h"

#include <QObject>
#include <QString>

#include <memory>

class OscRemoteServer;
class RemoteHub;
class SetupData;
class WebRemoteServer;

// The editor's remote control: the hub that follows the mixer, and the OSC and
// phone-page servers, started and stopped by the user's preferences. Nothing
// listens while the service is off; on loopback only unless the local network
// is switched on, and then only with the pairing token.
class RemoteControlService : public QObject
{
    Q_OBJECT

public:
    explicit RemoteControlService(SetupData *setup, QObject *parent = nullptr);
    ~RemoteControlService() override;

    // Reads the preferences and starts, restarts or stops the servers.
    void applyPreferences();

    // Store the choice in the preferences and apply it.
    void setEnabled(bool on);
    void setNetworkEnabled(bool on);
    // A new pairing token; every client paired with the old one must pair again.
    void renewToken();

    bool isEnabled() const { return m_enabled; }
    bool isNetworkEnabled() const { return m_access.networkEnabled(); }
    bool isRunning() const;
    const QString &token() const { return m_access.token(); }
    quint16 oscPort() const;
    quint16 httpPort() const;
    int clientCount() const;
    // Why the servers are not running although the service is on; empty else.
    const QString &problem() const { return m_problem; }

    // The phone page's address: this computer's address on the local network
    // (loopback while it is off), with the token.
    QString pageUrl() const;
    // One line for logs and tests: "osc=<port> http=<port> network=<0|1>".
    QString statusLine() const;

    RemoteHub *hub() const { return m_hub.get(); }

signals:
    void stateChanged();

private:
    void start();
    void stop();

    SetupData *m_setup;
    RemoteAccess m_access;
    std::unique_ptr<RemoteHub> m_hub;
    std::unique_ptr<OscRemoteServer> m_osc;
    std::unique_ptr<WebRemoteServer> m_web;
    bool m_enabled = false;
    QString m_problem;
};
