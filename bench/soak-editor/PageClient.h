#pragma once

#include "SoakClient.h"

class QTimer;
class QWebSocket;

// One phone page, as a raw WebSocket client of the page's protocol: it keeps
// the state the service reports, writes its own fader like a finger on it,
// and times each write to its echo.
class PageClient : public SoakClient
{
    Q_OBJECT

public:
    static constexpr int kWritesPerSecond = 10;

    PageClient(int number, QString address, quint16 port, SoakTally *tally);

    bool isOpen() const { return m_open.load(); }

public slots:
    void start() override;
    void setWriting(bool on) override;
    void writeOnce() override;
    void stop() override;

private:
    void connectSocket();
    void onText(const QString &text);
    void onDisconnected();
    void write();

    quint16 m_port;
    QWebSocket *m_socket = nullptr;
    QTimer *m_writeTimer = nullptr;
    bool m_stopping = false;
    std::atomic<bool> m_open{false};
};
