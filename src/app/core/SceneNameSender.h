#pragma once

#include <QLocalSocket>
#include <QObject>
#include <QStringList>

class QTimer;

// The second instance's side of the hand-over: sends the last command-line
// argument (made absolute, so it names the same file from the first instance's
// folder) to the running instance and emits finished() when the reply came, on
// any failure, or when the overall limit ran out. Whatever happens, the second
// instance then ends.
class SceneNameSender : public QObject
{
    Q_OBJECT

public:
    static constexpr int kOverallLimitMs = 10000;
    static constexpr int kConnectLimitMs = 1000;
    static constexpr int kWriteLimitMs = 30000;

    struct Options {
        QString serverPath;    // empty: SceneNameChannel::socketPath()
        QStringList arguments; // empty: QCoreApplication::arguments()
        int overallLimitMs = kOverallLimitMs;
        // Connect even without a path, so that a first instance that cannot be
        // raised from outside raises itself.
        bool contactWithoutPath = false;
    };

    explicit SceneNameSender(const Options &options, QObject *parent = nullptr);
    SceneNameSender() : SceneNameSender(Options()) {}
    ~SceneNameSender() override;

    // The path that was written to the server; empty when nothing was sent.
    QString sentPath() const { return m_sentPath; }

signals:
    void finished();

private slots:
    void slotConnectionServer();
    void slotReadyRead();
    void slotError(QLocalSocket::LocalSocketError socketError);

private:
    void finish();
    bool connectToServer();

    Options m_options;
    QLocalSocket *m_socket = nullptr;
    QTimer *m_limitTimer = nullptr;
    QString m_sentPath;
    bool m_finished = false;
};
