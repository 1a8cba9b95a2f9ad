#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QLocalSocket;
class QTimer;

// The second instance's side of the activation-token channel
// (ActivationTokenChannel): hands the token it was launched with to the running
// instance before the scene-name hand-over, and emits finished() once the reply
// came, when there is no token, when no first instance listens there (an older
// build), on any error, or after kLimitMs.
class ActivationTokenSender : public QObject
{
    Q_OBJECT

public:
    static constexpr int kConnectLimitMs = 1000;
    static constexpr int kLimitMs = 2000;

    struct Options {
        QString serverPath; // empty: ActivationTokenChannel::socketPath()
        // None: taken from the environment (and removed from it).
        std::optional<QByteArray> token;
        int limitMs = kLimitMs;
    };

    explicit ActivationTokenSender(const Options &options, QObject *parent = nullptr);
    ~ActivationTokenSender() override;

    // The token written to the server; empty when nothing was sent.
    QByteArray sentToken() const { return m_sentToken; }

signals:
    void finished();

private:
    void send();
    void finish();

    Options m_options;
    QLocalSocket *m_socket;
    QTimer *m_limitTimer;
    QByteArray m_sentToken;
    bool m_finished = false;
};
