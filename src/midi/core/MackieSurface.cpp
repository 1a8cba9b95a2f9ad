/*
 * Connects a control surface with the mixer: handle() turns its messages into writes, and changed
 * values go back out as bytes through outgoing(). A strip is resolved afresh on each use, from
 * strip to channel by the bank and from channel to hub index by the part and the current mix, so
 * no index is kept that a bank, mix or layout change could make stale. Moves and switches do not
 * update the surface themselves; onValueChanged() and customEvent() do so when the change is
 * reported. The phase switches bypass the hub and go through the write path.
 */
#include "midi/MackieSurface.h"

#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "midi/MidiWritePath.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"
#include "remote/RemoteChangeEvent.h"
#include "remote/RemoteHub.h"
#include "remote/RemoteObserver.h"

#include <algorithm>

namespace {

constexpr int kStrips = MackieProtocol::kStrips;
constexpr int kMixKeys = MixerParamMap::kMixCount;

// The name for the seven cells of the upper scribble row. A longer name is replaced by the
// channel's key from the address book rather than cut.
QString stripName(int channel)
{
    if (channel == MixerParamMap::kDawLeft)
        return QStringLiteral("DAW");
    const QString name = MixerParamMap::channelName(channel);
    return name.size() <= MackieProtocol::kStripChars ? name
                                                      : RemoteAddressBook::channelKey(channel);
}

} // namespace

// The hub must exist, as it is used without a test, while setup may be null: the mix then starts
// at 0 and no phase switch is watched. The three pointers are borrowed and must outlive the
// surface, because the destructor still uses setup.
MackieSurface::MackieSurface(SetupData *setup, RemoteHub *hub, MidiWritePath *writer,
                             QObject *parent)
    : QObject(parent), m_setup(setup), m_hub(hub), m_writer(writer)
{
    m_mix = setup ? std::clamp(setup->outputChannel(), 0, kMixKeys - 1) : 0;
    // -1 differs from every real level, so the first frame sends even a dark meter.
    m_meterSent.fill(-1);
    connect(m_hub, &RemoteHub::valueChanged, this, &MackieSurface::onValueChanged);
    // A new layout may shorten the channel list or put other channels under the same bank. Setting
    // the same bank again clamps it to the new length and redraws the strips.
    connect(m_hub, &RemoteHub::layoutChanged, this, [this] { setBank(m_bank); });
    // The phase switches are not remote addresses: the surface follows them itself.
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    if (api) {
        m_phaseObserver = std::make_unique<RemoteObserver>(this);
        for (int channel = 0; channel < MixerParamMap::kAnalogChannels; ++channel)
            api->AdviseParam(ParamId::kPhase, MixerParamMap::paramChannel(channel),
                             m_phaseObserver.get());
    }
}

// Takes back the constructor's registrations one for one. This has to happen here, while the
// observer still exists, since the member is destroyed right after this body.
MackieSurface::~MackieSurface()
{
    kxdriver::IMemoryApi *api = m_setup ? m_setup->memoryApi() : nullptr;
    if (api && m_phaseObserver) {
        for (int channel = 0; channel < MixerParamMap::kAnalogChannels; ++channel)
            api->UnadviseParam(ParamId::kPhase, MixerParamMap::paramChannel(channel),
                               m_phaseObserver.get());
    }
}

// The order of this list is the order of the strips. The DAW return comes last, so the list has at
// least one entry.
QList<int> MackieSurface::channels() const
{
    QList<int> list = m_hub->shownInputs();
    list.append(MixerParamMap::kDawLeft);
    return list;
}

// With ten channels and bank 8, strips 0 and 1 show entries 8 and 9, and strips 2 to 7 get -1.
int MackieSurface::stripChannel(int strip) const
{
    const QList<int> list = channels();
    const int at = m_bank + strip;
    return strip >= 0 && strip < kStrips && at < list.size() ? list.at(at) : -1;
}

// Finds the hub index for one control of a channel; callers take a negative result as nothing to
// control. Fader, pan, mute and solo have one parameter per mix, so the result depends on m_mix.
// The reverb send is shared by the mixes and exists for inputs alone.
int MackieSurface::paramIndex(int channel, Part part) const
{
    if (channel < 0)
        return -1;
    const RemoteAddressBook &book = m_hub->book();
    if (part == Part::Send) {
        if (!MixerParamMap::isInput(channel))
            return -1;
        return book.find(ParamId::kReverbSend, MixerParamMap::paramChannel(channel));
    }
    const bool daw = channel == MixerParamMap::kDawLeft;
    quint16 base = 0;
    switch (part) {
    case Part::Fader:
        base = daw ? ParamId::kDawFaderBase : ParamId::kInputFaderBase;
        break;
    case Part::Pan:
        base = daw ? ParamId::kDawPanBase : ParamId::kInputPanBase;
        break;
    case Part::Mute:
        base = daw ? ParamId::kDawOnBase : ParamId::kInputOnBase;
        break;
    case Part::Solo:
        base = daw ? ParamId::kDawSoloBase : ParamId::kInputSoloBase;
        break;
    // Answered above; the case is here to keep the switch complete.
    case Part::Send:
        break;
    }
    // The DAW parameters sit on channel 0, and their own base ids tell them from the inputs.
    return book.find(MixerParamMap::perMixId(base, m_mix),
                     daw ? quint16(0) : MixerParamMap::paramChannel(channel));
}

int MackieSurface::masterIndex() const
{
    return m_hub->book().find(MixerParamMap::perMixId(ParamId::kMasterFaderBase, m_mix), 0);
}

int MackieSurface::hubValue(int index) const
{
    return m_hub->value(index).value;
}

// Reads through the write path, because the hub has no address for the phase. Channels without an
// analog input count as off.
bool MackieSurface::phaseOn(int channel) const
{
    return MixerParamMap::isAnalog(channel)
        && m_writer->read(ParamId::kPhase, MixerParamMap::paramChannel(channel)) != 0;
}

void MackieSurface::handle(const MidiMessage &message)
{
    const MackieProtocol::Input input = MackieProtocol::decode(message);
    using Type = MackieProtocol::Input::Type;
    switch (input.type) {
    case Type::Fader:
        moveFader(input.strip, input.value);
        break;
    case Type::Touch:
        // The flag has to change before sendFader(), which sends nothing for a touched strip. On
        // release this sets the motor to the confirmed level.
        m_touched[size_t(input.strip)] = input.pressed;
        if (!input.pressed)
            sendFader(input.strip);
        break;
    case Type::VPot:
        turnVPot(input.strip, input.value);
        break;
    case Type::Button:
        // Buttons act on the press; acting on the release as well would undo each toggle.
        if (input.pressed)
            pressButton(input.note);
        break;
    case Type::None:
        break;
    }
}

void MackieSurface::moveFader(int strip, int value14)
{
    const int index = strip == MackieProtocol::kMasterStrip
        ? masterIndex()
        : paramIndex(stripChannel(strip), Part::Fader);
    int min = 0;
    int max = 0;
    if (index < 0 || !m_hub->valueRange(index, min, max))
        return;
    // Many fader positions share one device value: a range of 0..100 has about 164 positions per
    // step. Comparing after the conversion keeps such small moves from causing writes.
    const int value = MackieProtocol::fromFader(value14, min, max);
    if (value != hubValue(index))
        m_hub->write(index, value);
}

void MackieSurface::turnVPot(int strip, int ticks)
{
    const int index =
        paramIndex(stripChannel(strip), m_showsSend[size_t(strip)] ? Part::Send : Part::Pan);
    int min = 0;
    int max = 0;
    if (index < 0 || !m_hub->valueRange(index, min, max))
        return;
    // Ticks are added to the hub's value and stop at the ends: a pan of 49 in -50..50 turned by 3
    // becomes 50, and further turns write nothing.
    const int value = std::clamp(hubValue(index) + ticks, min, max);
    if (value != hubValue(index))
        m_hub->write(index, value);
}

// Any value other than 0 counts as on and is switched to 0. A strip without this control passes a
// negative index and is left alone.
void MackieSurface::toggle(int index)
{
    if (index >= 0)
        m_hub->write(index, hubValue(index) != 0 ? 0 : 1);
}

// Writes the opposite of the phase read now. The REC light is not set here but in customEvent(),
// once the change is reported.
void MackieSurface::togglePhase(int channel)
{
    if (!MixerParamMap::isAnalog(channel))
        return;
    m_writer->write(ParamId::kPhase, MixerParamMap::paramChannel(channel),
                    phaseOn(channel) ? 0 : 1);
}

// Looks for the single keys first, then for the rows of eight in rising order, where each upper
// bound relies on the rows below having been ruled out. Note 0x13 is 19: it is below kSelect but
// not below kMute, so it is the MUTE key of strip 19 % 8 = 3. Notes that match no branch do
// nothing.
void MackieSurface::pressButton(int note)
{
    // Works because every row starts at a multiple of eight; the mix and bank keys ignore it.
    const int strip = note % kStrips;
    if (note >= MackieProtocol::kFunction1 && note < MackieProtocol::kFunction1 + kMixKeys) {
        setMix(note - MackieProtocol::kFunction1);
    } else if (note == MackieProtocol::kBankLeft) {
        setBank(m_bank - kStrips);
    } else if (note == MackieProtocol::kBankRight) {
        setBank(m_bank + kStrips);
    } else if (note == MackieProtocol::kChannelLeft) {
        setBank(m_bank - 1);
    } else if (note == MackieProtocol::kChannelRight) {
        setBank(m_bank + 1);
    } else if (note < MackieProtocol::kSolo) {
        togglePhase(stripChannel(strip));
    } else if (note < MackieProtocol::kMute) {
        toggle(paramIndex(stripChannel(strip), Part::Solo));
    } else if (note < MackieProtocol::kSelect) {
        toggle(paramIndex(stripChannel(strip), Part::Mute));
    } else if (note < MackieProtocol::kVPotPush) {
        // SELECT: the strip's V-pot edits the reverb send instead of the pan.
        if (MixerParamMap::isInput(stripChannel(strip))) {
            m_showsSend[size_t(strip)] = !m_showsSend[size_t(strip)];
            // No parameter changes here, so no report will follow and the strip must be redrawn
            // directly.
            sendStrip(strip);
        }
    } else if (note < MackieProtocol::kVPotPush + kStrips) {
        // A V-pot pushed centres its pan.
        const int pan = paramIndex(stripChannel(strip), Part::Pan);
        // Ignored while the V-pot edits the send, so a push cannot move a pan that is not on show.
        if (!m_showsSend[size_t(strip)] && pan >= 0)
            m_hub->write(pan, 0);
    }
}

// With ten channels, BANK RIGHT goes from 0 to 8 and then, clamped from 16, to 9. The refresh runs
// even if the bank stays the same, which the layout change relies on.
void MackieSurface::setBank(int bank)
{
    const int count = int(channels().size());
    // Never a bank that starts beyond the last channel.
    bank = std::clamp(bank, 0, std::max(0, count - 1));
    const bool moved = bank != m_bank;
    m_bank = bank;
    // The flags belong to strip positions, not channels, so after a move they would apply to the
    // wrong channels.
    if (moved)
        m_showsSend.fill(false);
    refreshAll();
}

void MackieSurface::setMix(int mix)
{
    m_mix = std::clamp(mix, 0, kMixKeys - 1);
    // Another mix means other parameters behind all faders, pans and switches, so everything is
    // sent again.
    refreshAll();
}

void MackieSurface::refreshAll()
{
    for (int strip = 0; strip < kStrips; ++strip)
        sendStrip(strip);
    sendFader(MackieProtocol::kMasterStrip);
    sendMixLights();
}

void MackieSurface::sendMixLights()
{
    for (int mix = 0; mix < kMixKeys; ++mix)
        send(MackieProtocol::light(MackieProtocol::kFunction1 + mix, mix == m_mix));
}

void MackieSurface::sendFader(int strip)
{
    // Keeps the motor from working against the finger; the release sends what was held back.
    if (m_touched[size_t(strip)])
        return;
    const int index = strip == MackieProtocol::kMasterStrip
        ? masterIndex()
        : paramIndex(stripChannel(strip), Part::Fader);
    int min = 0;
    int max = 0;
    if (index < 0 || !m_hub->valueRange(index, min, max)) {
        // An unused strip is pulled to the bottom, so it does not keep the level of its former
        // channel.
        send(MackieProtocol::fader(strip, 0));
        return;
    }
    send(MackieProtocol::fader(strip, MackieProtocol::toFader(hubValue(index), min, max)));
}

void MackieSurface::sendRing(int strip)
{
    const bool showsSend = m_showsSend[size_t(strip)];
    const int index = paramIndex(stripChannel(strip), showsSend ? Part::Send : Part::Pan);
    int min = 0;
    int max = 0;
    if (index < 0 || !m_hub->valueRange(index, min, max)) {
        // Position 0 is dark and marks an unused strip; a real value gives 1 to 11, so even the
        // lowest one lights.
        send(MackieProtocol::ring(strip, 0));
        return;
    }
    // A send lights as a level from the left; a pan from the centre.
    const int position = MackieProtocol::ringPosition(hubValue(index), min, max);
    send(MackieProtocol::ring(strip, position, showsSend));
}

// Redraws everything on one strip except its meter, which showMeters() sends.
void MackieSurface::sendStrip(int strip)
{
    const int channel = stripChannel(strip);
    sendFader(strip);
    sendRing(strip);
    const int fader = paramIndex(channel, Part::Fader);
    send(MackieProtocol::light(MackieProtocol::kMute + strip,
                               hubValue(paramIndex(channel, Part::Mute)) != 0 && channel >= 0));
    send(MackieProtocol::light(MackieProtocol::kSolo + strip,
                               hubValue(paramIndex(channel, Part::Solo)) != 0 && channel >= 0));
    send(MackieProtocol::light(MackieProtocol::kRec + strip, phaseOn(channel)));
    send(MackieProtocol::light(MackieProtocol::kSelect + strip, m_showsSend[size_t(strip)]));
    // An empty text is padded to seven blanks, which wipes the name of the former channel.
    send(MackieProtocol::scribble(strip, 0, channel >= 0 ? stripName(channel) : QString()));
    send(MackieProtocol::scribble(strip, 1, fader >= 0 ? m_hub->value(fader).text : QString()));
}

// Compares the reported index with those of the strips on show. A change on a hidden channel or in
// another mix matches none of them and sends nothing.
void MackieSurface::onValueChanged(int index)
{
    if (index == masterIndex()) {
        sendFader(MackieProtocol::kMasterStrip);
        return;
    }
    for (int strip = 0; strip < kStrips; ++strip) {
        const int channel = stripChannel(strip);
        if (channel < 0)
            continue;
        if (index == paramIndex(channel, Part::Fader)) {
            sendFader(strip);
            // The level text follows even while the fader is touched and sendFader() holds the
            // motor back.
            send(MackieProtocol::scribble(strip, 1, m_hub->value(index).text));
        } else if (index == paramIndex(channel, Part::Pan)
                   || index == paramIndex(channel, Part::Send)) {
            // sendRing() reads whichever of the two the strip shows, so a change to the other one
            // just repeats the current ring.
            sendRing(strip);
        } else if (index == paramIndex(channel, Part::Mute)) {
            send(MackieProtocol::light(MackieProtocol::kMute + strip, hubValue(index) != 0));
        } else if (index == paramIndex(channel, Part::Solo)) {
            send(MackieProtocol::light(MackieProtocol::kSolo + strip, hubValue(index) != 0));
        }
    }
}

// Lights REC from the value in the event, without another read. Comparing the channel is enough,
// since the observer is registered for the phase parameter alone.
void MackieSurface::customEvent(QEvent *event)
{
    if (event->type() != RemoteChangeEvent::eventType())
        return;
    const auto *change = static_cast<RemoteChangeEvent *>(event);
    for (int strip = 0; strip < kStrips; ++strip) {
        const int channel = stripChannel(strip);
        if (MixerParamMap::isAnalog(channel)
            && MixerParamMap::paramChannel(channel) == change->channel())
            send(MackieProtocol::light(MackieProtocol::kRec + strip, change->value() != 0));
    }
}

void MackieSurface::showMeters(const MidiMeterTap::Frame &frame)
{
    for (int strip = 0; strip < kStrips; ++strip) {
        // Strips without a channel, or with an offset outside the frame, are treated as silent, so
        // their meters go dark too.
        const int offset = MixerParamMap::meterWordOffset(stripChannel(strip));
        const quint32 word =
            offset >= 0 && offset < MidiMeterTap::kWords ? frame[size_t(offset)] : 0;
        const int level = MackieProtocol::meterLevel(word);
        // The surface lets its meters fall by itself: a lit meter is sent
        // again each time, a dark one once.
        if (level == 0 && m_meterSent[size_t(strip)] == 0)
            continue;
        m_meterSent[size_t(strip)] = level;
        send(MackieProtocol::meter(strip, level, MackieProtocol::meterClips(word)));
    }
}
