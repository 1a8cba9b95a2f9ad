/*
 * Owns the life of a MIDI session: the port thread, the hub and write path, and either a surface
 * or the learned pairs. Each setter stores its choice and calls applyPreferences(), which reads
 * everything back, stops the session and starts a new one if MIDI is on. Requests to the port
 * thread are queued, so opening finishes later in onOpened(), and the surface is first drawn
 * there. Incoming messages wait in the inbox until customEvent() takes them on the service's own
 * thread. The thread itself is made once and kept between sessions.
 */
#include "midi/MidiControlService.h"

#include "app/MySettings.h"
#include "device/IDeviceApi.h"
#include "device/SetupData.h"
#include "midi/MackieSurface.h"
#include "midi/MidiInbox.h"
#include "midi/MidiLog.h"
#include "midi/MidiMeterTap.h"
#include "midi/MidiPreferenceKeys.h"
#include "midi/MidiWritePath.h"
#include "remote/RateLimiter.h"
#include "remote/RemoteHub.h"

#include <QThread>

namespace {

const QString kClientName = QStringLiteral("ctrlDesk KX460");

} // namespace

MidiControlService::MidiControlService(SetupData *setup, QObject *parent)
    : QObject(parent), m_setup(setup), m_inbox(std::make_shared<MidiInbox>())
{
    m_meterTimer.setInterval(kMeterIntervalMs);
    connect(&m_meterTimer, &QTimer::timeout, this, [this] {
        if (m_surface && m_meterTap)
            m_surface->showMeters(m_meterTap->frame());
    });
    // The pairs are loaded before the connection is made, so reading them does not write them
    // straight back.
    loadLearned();
    connect(&m_learn, &MidiLearnTable::changed, this, &MidiControlService::saveLearned);
}

MidiControlService::~MidiControlService()
{
    stop();
    if (m_thread) {
        m_thread->quit();
        // The port thread closes its ports before it ends; at exit it is waited for.
        m_thread->wait(3000);
        delete m_thread;
    }
}

QString MidiControlService::protocolKey(Protocol protocol)
{
    return protocol == Protocol::Learn ? QStringLiteral("learn") : QStringLiteral("mackie");
}

// Called for listing ports as well as for opening them, so the thread can run while MIDI is off.
void MidiControlService::ensureThread()
{
    if (m_thread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("kx460-midi"));
    // The port has no parent, because Qt cannot move an object with a parent to another thread.
    // The finished signal below therefore takes care of deleting it.
    m_port = new MidiPort(m_inbox);
    m_port->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_port, &QObject::deleteLater);
    // The port lives on the other thread, so Qt queues these signals and runs the slots there; its
    // answers come back to this thread in the same way.
    connect(this, &MidiControlService::openPorts, m_port, &MidiPort::open);
    connect(this, &MidiControlService::sendBytes, m_port, &MidiPort::send);
    connect(this, &MidiControlService::listPorts, m_port, &MidiPort::listPorts);
    connect(m_port, &MidiPort::opened, this, &MidiControlService::onOpened);
    connect(m_port, &MidiPort::portsListed, this,
            [this](const QStringList &inputs, const QStringList &outputs) {
                m_knownInputs = inputs;
                m_knownOutputs = outputs;
                emit portsListed();
            });
    m_thread->start();
}

void MidiControlService::applyPreferences()
{
    MySettings settings;
    m_enabled =
        settings
            .value(QLatin1String(MidiPreferenceKeys::kEnabled), MidiPreferenceKeys::kEnabledDefault)
            .toBool();
    m_system = MidiPort::systemFromKey(settings
                                           .value(QLatin1String(MidiPreferenceKeys::kSystem),
                                                  QLatin1String(MidiPreferenceKeys::kSystemDefault))
                                           .toString());
    m_input = settings.value(QLatin1String(MidiPreferenceKeys::kInput)).toString();
    m_output = settings.value(QLatin1String(MidiPreferenceKeys::kOutput)).toString();
    // Any stored text other than "learn" selects the Mackie protocol.
    m_protocol =
        settings.value(QLatin1String(MidiPreferenceKeys::kProtocol),
                       QLatin1String(MidiPreferenceKeys::kProtocolDefault))
                .toString()
            == QLatin1String("learn")
        ? Protocol::Learn
        : Protocol::Mackie;
    stop();
    if (m_enabled)
        start();
    // Sent before the ports have answered, so isOpen() is still false here; onOpened() signals
    // again with the outcome.
    emit stateChanged();
}

void MidiControlService::setEnabled(bool on)
{
    MySettings().setValue(QLatin1String(MidiPreferenceKeys::kEnabled), on);
    applyPreferences();
}

void MidiControlService::setSystem(MidiPort::System system)
{
    MySettings().setValue(QLatin1String(MidiPreferenceKeys::kSystem), MidiPort::systemKey(system));
    applyPreferences();
}

// Stores both names before applying, so the ports are reopened once and not with a mixed pair.
void MidiControlService::setPorts(const QString &input, const QString &output)
{
    MySettings settings;
    settings.setValue(QLatin1String(MidiPreferenceKeys::kInput), input);
    settings.setValue(QLatin1String(MidiPreferenceKeys::kOutput), output);
    applyPreferences();
}

void MidiControlService::setProtocol(Protocol protocol)
{
    MySettings().setValue(QLatin1String(MidiPreferenceKeys::kProtocol), protocolKey(protocol));
    applyPreferences();
}

// Builds from the bottom up, as the writer needs the hub and the surface needs both. In Learn mode
// there is no surface and no meter tap, and the write path serves the learned pairs.
void MidiControlService::start()
{
    m_problem.clear();
    ensureThread();
    m_hub = std::make_unique<RemoteHub>(m_setup);
    m_writer = std::make_unique<MidiWritePath>(m_setup, m_hub.get());
    if (m_protocol == Protocol::Mackie) {
        m_surface = std::make_unique<MackieSurface>(m_setup, m_hub.get(), m_writer.get());
        connect(m_surface.get(), &MackieSurface::outgoing, this, &MidiControlService::sendBytes);
        kxdriver::IDeviceApi *device = m_setup ? m_setup->deviceApi() : nullptr;
        if (device) {
            m_meterTap = std::make_unique<MidiMeterTap>();
            device->AdviseMeter(m_meterTap.get());
        }
    }
    // Throws away messages left from the last session, which would otherwise act on the new one.
    m_inbox->take();
    m_inbox->setReader(this);
    emit openPorts(int(m_system), kClientName, m_input, m_output);
}

// Takes the session down in the reverse order of start(). It also works when nothing is running,
// as on the first applyPreferences().
void MidiControlService::stop()
{
    m_inbox->setReader(nullptr);
    m_meterTimer.stop();
    m_learn.cancelLearn();
    if (m_meterTap) {
        kxdriver::IDeviceApi *device = m_setup ? m_setup->deviceApi() : nullptr;
        // The device must let go of the tap before it is destroyed.
        if (device)
            device->UnadviseMeter(m_meterTap.get());
        m_meterTap.reset();
    }
    // The surface goes first because it holds plain pointers to the writer and the hub.
    m_surface.reset();
    m_writer.reset();
    m_hub.reset();
    if (m_port)
        QMetaObject::invokeMethod(m_port, &MidiPort::close, Qt::QueuedConnection);
    m_open = false;
}

void MidiControlService::onOpened(const QString &problem)
{
    if (!m_enabled || !m_hub)
        return; // turned off meanwhile
    m_problem = problem;
    m_open = problem.isEmpty();
    if (!problem.isEmpty())
        qCWarning(lcMidi).noquote() << "midi:" << problem;
    if (m_surface) {
        m_surface->refreshAll();
        m_meterTimer.start();
    }
    qCInfo(lcMidi).noquote() << "kx460-midi" << statusLine();
    emit stateChanged();
}

void MidiControlService::customEvent(QEvent *event)
{
    if (event->type() != MidiInbox::eventType())
        return;
    // The inbox is emptied before the test, so an event that arrives after stop() drops its
    // messages.
    const QList<MidiMessage> messages = m_inbox->take();
    if (!m_hub)
        return;
    // One time stamp serves the whole batch.
    const qint64 now = RateLimiter::monotonicMs();
    for (const MidiMessage &message : messages) {
        if (m_surface)
            m_surface->handle(message);
        else if (m_protocol == Protocol::Learn)
            m_learn.handle(message, *m_writer, now);
    }
}

bool MidiControlService::learn(quint16 id, quint16 channel, bool momentary)
{
    if (!canLearn())
        return false;
    m_learn.learn(id, channel, momentary);
    return true;
}

void MidiControlService::requestPorts()
{
    ensureThread();
    emit listPorts(int(m_system));
}

// Writes the whole list on each change, so removed pairs disappear from the preferences too.
void MidiControlService::saveLearned()
{
    QStringList texts;
    for (const MidiLearnBinding &binding : m_learn.bindings())
        texts << binding.toText();
    MySettings().setValue(QLatin1String(MidiPreferenceKeys::kLearned), texts);
}

void MidiControlService::loadLearned()
{
    const QStringList texts =
        MySettings().value(QLatin1String(MidiPreferenceKeys::kLearned)).toStringList();
    QList<MidiLearnBinding> bindings;
    for (const QString &text : texts) {
        MidiLearnBinding binding;
        // Entries that cannot be parsed are left out, and the next save drops them from the
        // preferences.
        if (MidiLearnBinding::fromText(text, binding))
            bindings << binding;
    }
    // Filling the table is not a change by the user, so changed() is held back until this function
    // ends.
    const QSignalBlocker blocker(m_learn);
    m_learn.setBindings(bindings);
}

QString MidiControlService::statusLine() const
{
    return QStringLiteral("midi=%1 open=%2 protocol=%3 system=%4")
        .arg(m_enabled ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(m_open ? 1 : 0)
        .arg(protocolKey(m_protocol), MidiPort::systemKey(m_system));
}
