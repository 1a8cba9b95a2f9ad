#pragma once

#include "SoakClient.h"

class QTimer;
class QUdpSocket;

// One OSC program on loopback: subscribed to every confirmed change, writing
// its own fader at `rate` messages a second (the service's limit per client,
// so at that limit), one write in kMarkerEvery timed to its echo. Renews its
// subscription now and then.
class OscClient : public SoakClient
{
    Q_OBJECT

public:
    static constexpr int kMarkerEvery = 20;
    static constexpr int kRenewMs = 30000;

    OscClient(int number, QString address, quint16 serverPort, double rate, SoakTally *tally);

    bool isSubscribed() const { return m_subscribed.load(); }

public slots:
    void start() override;
    void setWriting(bool on) override;
    void writeOnce() override;
    void stop() override;

private:
    void greet();
    void tick();
    void send(int value, bool marker);
    void readPending();
    void handle(const QByteArray &datagram);

    quint16 m_serverPort;
    double m_rate;
    QUdpSocket *m_socket = nullptr;
    QTimer *m_writeTimer = nullptr;
    QTimer *m_renewTimer = nullptr;
    double m_credit = 0;
    int m_sent = 0;
    std::atomic<bool> m_subscribed{false};
};
