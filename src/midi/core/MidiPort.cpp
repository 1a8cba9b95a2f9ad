/*
 * Runs a pair of RtMidi ports and feeds what arrives into the inbox. open() closes the old pair,
 * builds the new one, notes whether the chosen ports are there and starts the timer; watch()
 * compares that note with the present state and calls open() again when it differs. close() is the
 * one way down, used by open(), by its error path and by the destructor. RtMidi calls receive()
 * with a bare inbox pointer, so the callback must be cancelled before m_inbox is let go.
 */
#include "midi/MidiPort.h"

#include "midi/MidiInbox.h"
#include "midi/MidiLog.h"

#include <RtMidi.h>
#include <jack/jack.h>

#include <vector>

namespace {

// The system travels as an int through the slots; any value but Jack ends up as ALSA.
RtMidi::Api apiOf(int system)
{
    return MidiPort::System(system) == MidiPort::System::Jack ? RtMidi::UNIX_JACK
                                                              : RtMidi::LINUX_ALSA;
}

void receive(double, std::vector<unsigned char> *bytes, void *context)
{
    if (!bytes || !context)
        return;
    auto *inbox = static_cast<MidiInbox *>(context);
    // Bytes that are no channel message parse to status 0, which put() refuses, so no check is
    // needed here.
    inbox->put(MidiMessage::parse(
        QByteArray(reinterpret_cast<const char *>(bytes->data()), qsizetype(bytes->size()))));
}

// The JACK library prints every failed connection (no server: twice a second
// while the ports are watched); its words go to the MIDI log category instead.
void jackSays(const char *text)
{
    qCDebug(lcMidi) << "jack:" << text;
}

// RtMidi reports warnings through this instead of printing them.
void quiet(RtMidiError::Type, const std::string &, void *) {}

// Ports are looked up by exact name each time, since their numbers shift as devices come and go.
// The first match wins; -1 means not found.
template <class Port>
int findPort(Port &port, const QString &name)
{
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (QString::fromStdString(port.getPortName(i)) == name)
            return int(i);
    }
    return -1;
}

template <class Port>
QStringList portNames(Port &port)
{
    QStringList names;
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        const QString name = QString::fromStdString(port.getPortName(i));
        // The editor's own ports are not controllers.
        if (!name.startsWith(QLatin1String("ctrlDesk KX460")))
            names << name;
    }
    return names;
}

} // namespace

MidiPort::MidiPort(std::shared_ptr<MidiInbox> inbox) : m_inbox(std::move(inbox))
{
    // The JACK library keeps these handlers for the whole process, not per client.
    jack_set_error_function(&jackSays);
    jack_set_info_function(&jackSays);
}

MidiPort::~MidiPort()
{
    close();
}

QString MidiPort::systemKey(System system)
{
    return system == System::Jack ? QStringLiteral("jack") : QStringLiteral("alsa");
}

// An unknown or empty key falls back to ALSA.
MidiPort::System MidiPort::systemFromKey(const QString &key)
{
    return key == QLatin1String("jack") ? System::Jack : System::Alsa;
}

void MidiPort::open(int system, const QString &client, const QString &input, const QString &output)
{
    // Leaves the stored names alone, which matters because watch() passes those very members in by
    // reference.
    close();
    m_system = system;
    m_client = client;
    m_input = input;
    m_output = output;
    QString problem;
    try {
        m_in = std::make_unique<RtMidiIn>(apiOf(system), client.toStdString());
        // From here RtMidi hands errors to quiet() instead of printing or throwing them, so a
        // failed opening has to be found with isPortOpen() below.
        m_in->setErrorCallback(&quiet, nullptr);
        m_in->ignoreTypes(true, true, true);
        m_in->setCallback(&receive, m_inbox.get());
        const std::string inName = "in";
        if (input.isEmpty()) {
            m_in->openVirtualPort(inName);
        } else {
            const int at = findPort(*m_in, input);
            // A missing input does not stop the output from being opened; both messages are then
            // joined with a space.
            if (at < 0)
                problem = tr("MIDI input %1 is not there.").arg(input);
            else
                m_in->openPort(unsigned(at), inName);
        }
        m_out = std::make_unique<RtMidiOut>(apiOf(system), client.toStdString());
        m_out->setErrorCallback(&quiet, nullptr);
        const std::string outName = "out";
        if (output.isEmpty()) {
            m_out->openVirtualPort(outName);
        } else {
            const int at = findPort(*m_out, output);
            if (at < 0)
                problem += (problem.isEmpty() ? QString() : QStringLiteral(" "))
                    + tr("MIDI output %1 is not there.").arg(output);
            else
                m_out->openPort(unsigned(at), outName);
        }
        // Without a server (JACK) the ports are quietly not opened.
        if (problem.isEmpty() && (!m_in->isPortOpen() || !m_out->isPortOpen()))
            problem = tr("The MIDI ports cannot be opened: is the MIDI system running?");
    } catch (const RtMidiError &error) {
        problem = tr("The MIDI system cannot be used: %1")
                      .arg(QString::fromStdString(error.getMessage()));
        // Drops a half-built pair, so m_in and m_out are either both set or both null afterwards.
        close();
    }
    // Taken after the attempt, as the state watch() compares with. With both names empty it stays
    // true while the pair exists, so the timer never causes a reopening.
    m_present = chosenPortsPresent();
    if (!m_watch) {
        m_watch = new QTimer(this); // made here: it lives on the port's thread
        m_watch->setInterval(kWatchMs);
        connect(m_watch, &QTimer::timeout, this, &MidiPort::watch);
    }
    // A chosen port that is missing still leaves both objects in place, so the watch runs and can
    // pick it up later. After an exception the timer stays stopped until the next open().
    if (m_in && m_out)
        m_watch->start();
    emit opened(problem);
}

bool MidiPort::chosenPortsPresent()
{
    try {
        return m_in && m_out && (m_input.isEmpty() || findPort(*m_in, m_input) >= 0)
            && (m_output.isEmpty() || findPort(*m_out, m_output) >= 0);
    } catch (const RtMidiError &) {
        // A failed query counts as the ports being absent.
        return false;
    }
}

// Unplugging turns true into false and reopens, which reports the missing port; plugging in again
// turns it back and reopens with a connection.
void MidiPort::watch()
{
    if (chosenPortsPresent() != m_present)
        open(m_system, m_client, m_input, m_output);
}

// Bytes sent while no output is open are discarded, not kept for later.
void MidiPort::send(const QByteArray &bytes)
{
    if (!m_out || !m_out->isPortOpen() || bytes.isEmpty())
        return;
    try {
        m_out->sendMessage(reinterpret_cast<const unsigned char *>(bytes.constData()),
                           size_t(bytes.size()));
    } catch (const RtMidiError &) {
        ++m_sendFailures;
    }
}

// May be called repeatedly or before any open(). The timer stops first so that watch() does not
// bring the ports back, and the callback is cancelled before its port closes.
void MidiPort::close()
{
    if (m_watch)
        m_watch->stop();
    try {
        if (m_in) {
            m_in->cancelCallback();
            m_in->closePort();
        }
        if (m_out)
            m_out->closePort();
    } catch (const RtMidiError &) {}
    // Outside the try, so both objects are released even when closing throws.
    m_in.reset();
    m_out.reset();
}

// Uses short-lived clients of its own, so the open pair is not disturbed. The signal is sent after
// an error too, with the names gathered until then.
void MidiPort::listPorts(int system)
{
    QStringList inputs;
    QStringList outputs;
    try {
        RtMidiIn in(apiOf(system), "ctrlDesk KX460 list");
        in.setErrorCallback(&quiet, nullptr);
        inputs = portNames(in);
        RtMidiOut out(apiOf(system), "ctrlDesk KX460 list");
        out.setErrorCallback(&quiet, nullptr);
        outputs = portNames(out);
    } catch (const RtMidiError &) {}
    emit portsListed(inputs, outputs);
}
