#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class MidiInbox;
class RtMidiIn;
class RtMidiOut;

// The editor's MIDI input and output ports, on a thread of their own: opening
// a port, connecting it and sending never wait on the user-interface thread.
// Incoming channel messages go into the inbox (system exclusive, clock and
// active sensing are dropped); outgoing bytes are sent in the order given.
// Every slot runs on the port's thread (queued connections). While open, the
// port looks every kWatchMs whether the chosen ports came or went (a controller
// plugged in late, unplugged and plugged in again) and then opens afresh, which
// it answers with opened() as at the start.
class MidiPort : public QObject
{
    Q_OBJECT

public:
    enum class System { Alsa, Jack };
    static constexpr int kWatchMs = 500;

    explicit MidiPort(std::shared_ptr<MidiInbox> inbox);
    ~MidiPort() override;

    static QString systemKey(System system);
    static System systemFromKey(const QString &key);

public slots:
    // Opens "<client> in" and "<client> out" and connects them to the named
    // ports (empty: left unconnected, for the user's patchbay). Answers with opened().
    void open(int system, const QString &client, const QString &input, const QString &output);
    void send(const QByteArray &bytes);
    void close();
    // Answers with portsListed().
    void listPorts(int system);

signals:
    // Empty `problem` when both ports are open.
    void opened(const QString &problem);
    void portsListed(const QStringList &inputs, const QStringList &outputs);

private:
    bool chosenPortsPresent();
    void watch();

    std::shared_ptr<MidiInbox> m_inbox;
    QTimer *m_watch = nullptr;
    int m_system = 0;
    QString m_client;
    QString m_input;
    QString m_output;
    bool m_present = false;
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiOut> m_out;
    int m_sendFailures = 0;
};
