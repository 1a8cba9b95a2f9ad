#pragma once

#include "midi/MidiLearnTable.h"
#include "midi/MidiPort.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class MackieSurface;
class MidiInbox;
class MidiMeterTap;
class MidiWritePath;
class QThread;
class RemoteHub;
class SetupData;

// The editor's MIDI control: a controller's ports, opened on their own thread
// while the user has MIDI on, and what the controller's messages do: drive a
// Mackie Control surface, or the learned pairs. Nothing opens a port while MIDI
// is off. The choices live in the preferences (MidiPreferenceKeys); the
// learned pairs are kept there too, whatever the protocol.
class MidiControlService : public QObject
{
    Q_OBJECT

public:
    enum class Protocol { Mackie, Learn };

    // How often the surface's meters are sent: its LEDs fall by themselves
    // within about 300 ms, so ten frames a second keep them moving.
    static constexpr int kMeterIntervalMs = 100;

    explicit MidiControlService(SetupData *setup, QObject *parent = nullptr);
    ~MidiControlService() override;

    // Reads the preferences and opens, reopens or closes the ports.
    void applyPreferences();

    // Store a choice in the preferences and apply it.
    void setEnabled(bool on);
    void setSystem(MidiPort::System system);
    void setPorts(const QString &input, const QString &output);
    void setProtocol(Protocol protocol);

    bool isEnabled() const { return m_enabled; }
    // Both ports open (and connected to the chosen ones).
    bool isOpen() const { return m_open; }
    MidiPort::System system() const { return m_system; }
    Protocol protocol() const { return m_protocol; }
    const QString &input() const { return m_input; }
    const QString &output() const { return m_output; }
    // Why the ports are not open although MIDI is on; empty else.
    const QString &problem() const { return m_problem; }
    // One line for logs and tests: "midi=<on|off> open=<0|1> protocol=<...>".
    QString statusLine() const;

    // Asks the port thread for the ports of the current system; portsListed() answers.
    void requestPorts();
    const QStringList &knownInputs() const { return m_knownInputs; }
    const QStringList &knownOutputs() const { return m_knownOutputs; }

    MidiLearnTable &learnTable() { return m_learn; }
    // Arms learning for a parameter; false unless MIDI is open in Learn mode.
    bool learn(quint16 id, quint16 channel, bool momentary);
    bool canLearn() const { return m_open && m_protocol == Protocol::Learn; }

    MackieSurface *surface() const { return m_surface.get(); }

    static QString protocolKey(Protocol protocol);

signals:
    void stateChanged();
    void portsListed();
    void sendBytes(const QByteArray &bytes);
    void openPorts(int system, const QString &client, const QString &input, const QString &output);
    void listPorts(int system);

protected:
    void customEvent(QEvent *event) override;

private:
    void start();
    void stop();
    void onOpened(const QString &problem);
    void saveLearned();
    void loadLearned();
    void ensureThread();

    SetupData *m_setup;
    MidiLearnTable m_learn;
    std::shared_ptr<MidiInbox> m_inbox;
    QThread *m_thread = nullptr;
    MidiPort *m_port = nullptr;
    std::unique_ptr<RemoteHub> m_hub;
    std::unique_ptr<MidiWritePath> m_writer;
    std::unique_ptr<MackieSurface> m_surface;
    std::unique_ptr<MidiMeterTap> m_meterTap;
    QTimer m_meterTimer;
    bool m_enabled = false;
    bool m_open = false;
    MidiPort::System m_system = MidiPort::System::Alsa;
    Protocol m_protocol = Protocol::Mackie;
    QString m_input;
    QString m_output;
    QString m_problem;
    QStringList m_knownInputs;
    QStringList m_knownOutputs;
};
