/*
 * Keeps a cached value for each entry of the address book and carries changes both ways between
 * remote clients and the mixer. Device reports arrive as RemoteChangeEvent objects, are converted
 * by fromDevice(), stored in m_values and announced with valueChanged. Writes go to the device and
 * the mute and solo bookkeeping without touching the cache, which follows when the device reports
 * back. Silenced states have no device parameter, so they are worked out again from MuteSolo when
 * a switch, the solo state or the digital layout changes.
 */
#include "remote/RemoteHub.h"

#include "history/HistoryGroup.h"

#include "device/IMemoryApi.h"
#include "device/MuteSolo.h"
#include "device/SetupData.h"
#include "device/TaskBuffer.h"
#include "mixer/MixerParamMap.h"
#include "remote/RemoteChangeEvent.h"
#include "remote/RemoteObserver.h"

#include <QCoreApplication>

#include <algorithm>

RemoteHub::RemoteHub(SetupData *setup, QObject *parent)
    : QObject(parent), m_setup(setup), m_values(size_t(m_book.size()))
{
    m_observer = std::make_unique<RemoteObserver>(this);
    // Advising comes before reading: a change between the two then arrives as a posted event
    // instead of being missed.
    adviseAll();
    readAll();
    refreshSilenced(false);
    // A burst of switch reports (a solo writes every other entry's switch, a
    // scene recall all of them) is answered once.
    m_silencedRefresh.setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop; a start() before that only
    // restarts the timer.
    m_silencedRefresh.setInterval(0);
    connect(&m_silencedRefresh, &QTimer::timeout, this, [this] { refreshSilenced(true); });
    if (m_setup) {
        connect(m_setup, &SetupData::digitalLayoutChanged, this, &RemoteHub::layoutChanged);
        connect(m_setup, &SetupData::digitalLayoutChanged, &m_silencedRefresh,
                qOverload<>(&QTimer::start));
    }
    if (MuteSolo *muteSolo = m_setup ? m_setup->muteSolo() : nullptr)
        connect(muteSolo, &MuteSolo::stateChanged, &m_silencedRefresh, qOverload<>(&QTimer::start));
}

RemoteHub::~RemoteHub()
{
    // Must run while m_observer still exists, since the device was given its plain pointer.
    unadviseAll();
}

void RemoteHub::adviseAll()
{
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    if (!api)
        return;
    for (const RemoteParam &param : m_book.params()) {
        if (param.isDeviceParam())
            api->AdviseParam(param.id, param.channel, m_observer.get());
    }
}

void RemoteHub::unadviseAll()
{
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    if (!api)
        return;
    for (const RemoteParam &param : m_book.params()) {
        if (param.isDeviceParam())
            api->UnadviseParam(param.id, param.channel, m_observer.get());
    }
}

void RemoteHub::readAll()
{
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    if (!api)
        return;
    for (int i = 0; i < m_book.size(); ++i) {
        const RemoteParam &param = m_book.at(i);
        // A failed read leaves the entry at its default value until the device reports it.
        int32_t raw = 0;
        if (param.isDeviceParam()
            && kxdriver::succeeded(api->GetParam(param.id, param.channel, &raw, 0)))
            m_values[size_t(i)] = fromDevice(param, raw, deviceText(param, raw));
    }
}

ChannelNames *RemoteHub::channelNames() const
{
    return m_setup ? m_setup->channelNames() : nullptr;
}

RemoteHub::Value RemoteHub::value(int index) const
{
    if (index < 0 || index >= m_book.size())
        return {};
    return m_values[size_t(index)];
}

void RemoteHub::customEvent(QEvent *event)
{
    if (event->type() != RemoteChangeEvent::eventType())
        return;
    const auto *change = static_cast<RemoteChangeEvent *>(event);
    // Reports carry a device address; one that the book does not list is dropped.
    const int index = m_book.find(change->id(), change->channel());
    if (index < 0)
        return;
    const RemoteParam &param = m_book.at(index);
    const QString text =
        change->text().isEmpty() ? deviceText(param, change->value()) : change->text();
    // Stored before the signal, so a slot that calls value(index) reads the new value.
    m_values[size_t(index)] = fromDevice(param, change->value(), text);
    emit valueChanged(index);
    if (param.kind == RemoteParam::Kind::Mute || param.kind == RemoteParam::Kind::Solo)
        m_silencedRefresh.start();
}

// Recomputes the silenced entries and announces only those that changed. The constructor passes
// false to fill them in quietly.
void RemoteHub::refreshSilenced(bool notify)
{
    const MuteSolo *muteSolo = m_setup ? m_setup->muteSolo() : nullptr;
    for (int i = 0; i < m_book.size(); ++i) {
        const RemoteParam &param = m_book.at(i);
        if (param.kind != RemoteParam::Kind::Silenced)
            continue;
        const bool silenced = muteSolo && muteSolo->silencedBySolo(param.channelIndex, param.mix);
        Value &value = m_values[size_t(i)];
        const Value now{silenced ? 1 : 0, silenced ? QStringLiteral("On") : QStringLiteral("Off")};
        // An empty text marks an entry not yet filled in, so the first pass stores Off instead of
        // taking the initial value as unchanged.
        if (!value.text.isEmpty() && value.value == now.value)
            continue;
        value = now;
        if (notify)
            emit valueChanged(i);
    }
}

// Turns a raw device value into what clients see. With a range of 0 to 100, a reported 130 becomes
// 100. A mute is inverted, as the device holds an on switch: 0 gives 1 with On, and 1 gives 0 with
// Off. Switches ignore the passed text.
RemoteHub::Value RemoteHub::fromDevice(const RemoteParam &param, int deviceValue,
                                       const QString &text) const
{
    // A range with min above max is not used, since std::clamp is undefined for it.
    int min = 0;
    int max = 0;
    // A misbehaving device may report anything: clients see it within range.
    if (deviceRange(param, min, max) && min <= max)
        deviceValue = std::clamp(deviceValue, min, max);
    if (param.kind == RemoteParam::Kind::Mute) {
        const bool muted = deviceValue == 0;
        return {muted ? 1 : 0, muted ? QStringLiteral("On") : QStringLiteral("Off")};
    }
    if (param.kind == RemoteParam::Kind::Solo)
        return {deviceValue != 0 ? 1 : 0,
                deviceValue != 0 ? QStringLiteral("On") : QStringLiteral("Off")};
    return {deviceValue, text};
}

// Falls back to the plain number when there is no device, or when the conversion fails or yields
// no text.
QString RemoteHub::deviceText(const RemoteParam &param, int deviceValue) const
{
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    if (!api)
        return QString::number(deviceValue);
    TaskText text;
    QString result = QString::number(deviceValue);
    if (kxdriver::succeeded(api->ParamToText(param.id, param.channel, deviceValue, text.out()))
        && text)
        result = QString::fromUtf16(text.get());
    return result;
}

// The device's own range wins; MixerParamMap's is the fallback without a device or when the query
// fails. On false the caller must not use min and max.
bool RemoteHub::deviceRange(const RemoteParam &param, int &min, int &max) const
{
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    int32_t lo = 0;
    int32_t hi = 0;
    int32_t flag = 0;
    if (api && kxdriver::succeeded(api->GetParamRange(param.id, &lo, &hi, &flag))) {
        min = lo;
        max = hi;
        return true;
    }
    return MixerParamMap::localRange(param.id, min, max);
}

// False for switches, whose client values are 0 and 1 whatever range the device gives, and for
// silenced states.
bool RemoteHub::valueRange(int index, int &min, int &max) const
{
    if (index < 0 || index >= m_book.size())
        return false;
    const RemoteParam &param = m_book.at(index);
    if (param.kind == RemoteParam::Kind::Mute || param.kind == RemoteParam::Kind::Solo
        || !param.isDeviceParam())
        return false;
    return deviceRange(param, min, max) && min <= max;
}

// Checks the address, then the device, then the lock, and the first obstacle is the answer.
// Switches accept only 0 or 1, while other kinds are clamped and can still answer Ok: with a range
// of 0 to 100, 130 is written as 100.
RemoteHub::WriteResult RemoteHub::write(int index, int value, const QString &source)
{
    if (index < 0 || index >= m_book.size())
        return WriteResult::UnknownAddress;
    const RemoteParam &param = m_book.at(index);
    if (!param.isDeviceParam())
        return WriteResult::ReadOnly;
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    if (!api)
        return WriteResult::NoDevice;
    if (m_setup->inUseByOther() || m_setup->blind())
        return WriteResult::Locked;
    // A solo with the mutes it switches is one step; a client's sweep of one level joins into
    // one while it lasts.
    const HistoryGroup step(m_setup->history(), QString(),
                            source.isEmpty() ? tr("remote control") : source);
    switch (param.kind) {
    case RemoteParam::Kind::Mute:
    case RemoteParam::Kind::Solo:
        if (value != 0 && value != 1)
            return WriteResult::BadValue;
        writeSwitch(param, value == 1);
        return WriteResult::Ok;
    default:
        break;
    }
    int min = 0;
    int max = 0;
    if (deviceRange(param, min, max) && min <= max)
        value = std::clamp(value, min, max);
    if (!kxdriver::succeeded(api->SetParam(param.id, param.channel, value, 0, 0, 1)))
        return WriteResult::BadValue;
    return WriteResult::Ok;
}

// Switch words are read here, ignoring case and outer spaces, so "ON" and "true" both become 1;
// text for other kinds is parsed by the device. Both ways end in write(), which applies the lock
// check and the clamping.
RemoteHub::WriteResult RemoteHub::writeText(int index, const QString &text, const QString &source)
{
    if (index < 0 || index >= m_book.size())
        return WriteResult::UnknownAddress;
    const RemoteParam &param = m_book.at(index);
    if (!param.isDeviceParam())
        return WriteResult::ReadOnly;
    if (param.kind == RemoteParam::Kind::Mute || param.kind == RemoteParam::Kind::Solo) {
        const QString word = text.trimmed().toLower();
        if (word == QLatin1String("on") || word == QLatin1String("1")
            || word == QLatin1String("true"))
            return write(index, 1, source);
        if (word == QLatin1String("off") || word == QLatin1String("0")
            || word == QLatin1String("false"))
            return write(index, 0, source);
        return WriteResult::BadValue;
    }
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    if (!api)
        return WriteResult::NoDevice;
    int32_t parsed = 0;
    if (api->TextToParam(param.id, param.channel, reinterpret_cast<const char16_t *>(text.utf16()),
                         &parsed)
        != kxdriver::kOk)
        return WriteResult::BadValue;
    return write(index, parsed, source);
}

// Relies on write() having made sure that m_setup and its memory API exist.
void RemoteHub::writeSwitch(const RemoteParam &param, bool on)
{
    kxdriver::IMemoryApi *api = m_setup->memoryApi();
    MuteSolo *muteSolo = m_setup->muteSolo();
    // Muting gives a target of 0 and unmuting 1; solo on gives 1 and solo off 0.
    const bool isMute = param.kind == RemoteParam::Kind::Mute;
    // The device's on switch is the inverse of a mute.
    const int target = isMute ? (on ? 0 : 1) : (on ? 1 : 0);
    const int entry = param.channelIndex;
    // An entry outside this range, or a setup without a MuteSolo, has only its own switch written,
    // below.
    if (muteSolo && entry >= 0 && entry <= MuteSolo::kDawLeft) {
        // The steps keep the solo bookkeeping and write the other mixes'
        // switches; the selected mix's own switch is the caller's, as it is a
        // button's.
        if (isMute)
            on ? muteSolo->muteIn(entry, param.mix) : muteSolo->unmuteIn(entry, param.mix);
        else
            on ? muteSolo->soloOn(entry, param.mix) : muteSolo->soloOff(entry, param.mix);
    }
    // Read after the MuteSolo step, so a switch already at its target is not written again; if the
    // read fails, the write goes ahead.
    int32_t current = 0;
    if (!kxdriver::succeeded(api->GetParam(param.id, param.channel, &current, 0))
        || current != target)
        api->SetParam(param.id, param.channel, target, 0, 0, 1);
}

QList<int> RemoteHub::shownInputs() const
{
    QList<int> channels;
    const int layout = m_setup ? m_setup->digitalLayout() : 0;
    for (int slot = 0; slot < MixerParamMap::kStripSlots; ++slot) {
        const int channel = MixerParamMap::slotChannel(layout, slot);
        // A slot without a channel in this layout gives a negative number and is left out, so the
        // list can be shorter than the slot count. The order is that of the slots.
        if (channel >= 0)
            channels.append(channel);
    }
    return channels;
}

QString RemoteHub::describe(WriteResult result)
{
    switch (result) {
    case WriteResult::Ok:
        return QString();
    case WriteResult::UnknownAddress:
        return QStringLiteral("unknown address");
    case WriteResult::BadValue:
        return QStringLiteral("value not accepted");
    case WriteResult::Locked:
        return QStringLiteral(
            "the mixer is locked: another program holds the device or it is absent");
    case WriteResult::NoDevice:
        return QStringLiteral("no device");
    case WriteResult::ReadOnly:
        return QStringLiteral("read-only (the mix's solos set it)");
    }
    return QString();
}
