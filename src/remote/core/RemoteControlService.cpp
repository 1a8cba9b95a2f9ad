/*
 * Runs the remote servers according to the stored preferences. The setters write a preference and
 * then call applyPreferences(), which reads the preferences back, updates the access rules and
 * replaces the running hub and servers. start() and stop() build and destroy that set as a whole,
 * so a change of address, port or token takes hold through a restart that drops connected clients.
 * The accessors also work while the service is stopped and the pointers are null.
 */
#include "remote/RemoteControlService.h"

#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "device/LogCategories.h"
#include "remote/OscRemoteServer.h"
#include "remote/RemoteHub.h"
#include "remote/WebRemoteServer.h"

#include <QNetworkInterface>

namespace {

// Takes the first IPv4 address that is neither loopback nor link-local; with several interfaces,
// the order in which Qt lists them decides. With no such address it falls back to loopback.
QString localNetworkAddress()
{
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()
            && !address.isLinkLocal())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace

RemoteControlService::RemoteControlService(SetupData *setup, QObject *parent)
    : QObject(parent), m_setup(setup)
{}

RemoteControlService::~RemoteControlService()
{
    stop();
}

void RemoteControlService::applyPreferences()
{
    MySettings settings;
    m_enabled = settings
                    .value(QLatin1String(PreferenceKeys::kRemoteControl),
                           PreferenceKeys::kRemoteControlDefault)
                    .toBool();
    const bool network = settings
                             .value(QLatin1String(PreferenceKeys::kRemoteNetwork),
                                    PreferenceKeys::kRemoteNetworkDefault)
                             .toBool();
    // Must run before setNetworkEnabled() below, which overwrites the old state tested here. That
    // state starts as off, so the first call with the network preference on renews the token too;
    // a later call with it still on keeps the token.
    if (network && !m_access.networkEnabled())
        m_access.renewToken(); // each opening to the network pairs afresh
    m_access.setNetworkEnabled(network);
    const QHostAddress networkAddress(
        settings
            .value(QLatin1String(PreferenceKeys::kRemoteNetworkAddress),
                   QLatin1String(PreferenceKeys::kRemoteNetworkAddressDefault))
            .toString());
    // Text that is not an address parses to a null QHostAddress, which is replaced by every IPv4
    // interface.
    m_access.setNetworkAddress(networkAddress.isNull() ? QHostAddress(QHostAddress::AnyIPv4)
                                                       : networkAddress);
    // Runs even when nothing changed: the servers are given their address and ports only in
    // start().
    stop();
    if (m_enabled)
        start();
    emit stateChanged();
}

void RemoteControlService::setEnabled(bool on)
{
    MySettings().setValue(QLatin1String(PreferenceKeys::kRemoteControl), on);
    applyPreferences();
}

void RemoteControlService::setNetworkEnabled(bool on)
{
    MySettings().setValue(QLatin1String(PreferenceKeys::kRemoteNetwork), on);
    applyPreferences();
}

void RemoteControlService::renewToken()
{
    m_access.renewToken();
    if (m_enabled) {
        // Drops every client paired with the old token.
        stop();
        start();
    }
    emit stateChanged();
}

void RemoteControlService::start()
{
    m_problem.clear();
    MySettings settings;
    const int oscPort = settings
                            .value(QLatin1String(PreferenceKeys::kRemoteOscPort),
                                   PreferenceKeys::kRemoteOscPortDefault)
                            .toInt();
    const int httpPort = settings
                             .value(QLatin1String(PreferenceKeys::kRemoteHttpPort),
                                    PreferenceKeys::kRemoteHttpPortDefault)
                             .toInt();
    // The hub comes first because both servers are given its pointer.
    m_hub = std::make_unique<RemoteHub>(m_setup);
    m_osc = std::make_unique<OscRemoteServer>(m_hub.get(), &m_access);
    m_web = std::make_unique<WebRemoteServer>(m_hub.get(), &m_access);
    connect(m_osc.get(), &OscRemoteServer::subscribersChanged, this,
            &RemoteControlService::stateChanged);
    connect(m_web.get(), &WebRemoteServer::clientsChanged, this,
            &RemoteControlService::stateChanged);

    const QHostAddress address = m_access.listenAddress();
    // Port 0 lets the system choose a free port.
    QStringList problems;
    // The range test comes before the cast, which would wrap 70000 to 4464. A failure here does
    // not keep the web server from being tried, so one can run without the other.
    if (oscPort < 0 || oscPort > 65535 || !m_osc->listen(address, quint16(oscPort)))
        problems << tr("OSC port %1 cannot be used.").arg(oscPort);
    if (httpPort < 0 || httpPort > 65535 || !m_web->listen(address, quint16(httpPort)))
        problems << tr("Web port %1 cannot be used.").arg(httpPort);
    // This user's local programs read the token from a file only they can read.
    if (!m_access.publishToken(true))
        qCWarning(lcRemote) << "remote control: no private runtime folder for the token file";
    m_problem = problems.join(QLatin1Char(' '));
    if (!m_problem.isEmpty())
        qCWarning(lcRemote) << "remote control:" << m_problem;
    qCInfo(lcRemote).noquote() << "kx460-remote" << statusLine();
}

void RemoteControlService::stop()
{
    // The reverse of start(): the servers go before the hub they were given. Resetting an empty
    // pointer does nothing, so stop() may be called when nothing runs.
    m_web.reset();
    m_osc.reset();
    m_hub.reset();
    m_access.publishToken(false);
}

bool RemoteControlService::isRunning() const
{
    return (m_osc && m_osc->isListening()) || (m_web && m_web->isListening());
}

// Gives the port in use rather than the preferred one; the two differ when the preference is 0. A
// server that is not listening gives 0.
quint16 RemoteControlService::oscPort() const
{
    return m_osc && m_osc->isListening() ? m_osc->port() : 0;
}

quint16 RemoteControlService::httpPort() const
{
    return m_web && m_web->isListening() ? m_web->port() : 0;
}

int RemoteControlService::clientCount() const
{
    return (m_osc ? m_osc->subscriberCount() : 0) + (m_web ? m_web->clientCount() : 0);
}

QString RemoteControlService::pageUrl() const
{
    if (!httpPort())
        return QString();
    const QHostAddress listening = m_access.listenAddress();
    // The any-address is something to listen on, not something a phone can open, so a local
    // address of this computer replaces it.
    const QString host = !m_access.networkEnabled() ? QStringLiteral("127.0.0.1")
        : listening == QHostAddress::AnyIPv4        ? localNetworkAddress()
                                                    : listening.toString();
    // The page's socket presents the token in every mode: without it another
    // user of this computer could drive the mixer over loopback.
    return QStringLiteral("http://%1:%2/?token=%3").arg(host).arg(httpPort()).arg(m_access.token());
}

QString RemoteControlService::statusLine() const
{
    return QStringLiteral("osc=%1 http=%2 network=%3")
        .arg(oscPort())
        .arg(httpPort())
        .arg(m_access.networkEnabled() ? 1 : 0);
}
