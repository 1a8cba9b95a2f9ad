#pragma once

#include "midi/MackieProtocol.h"
#include "midi/MidiMeterTap.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

class MidiWritePath;
class RemoteHub;
class RemoteObserver;
class SetupData;

// A Mackie Control surface on the mixer. Its eight strips show eight of the
// channels the mixer shows (the inputs of the digital layout, then the DAW
// return), bank by bank; the master fader is the mix's master. F1..F4 choose
// the mix the surface rides. On each strip: the fader is the level, the V-pot
// the pan (or, with SELECT lit, the reverb send; pushed, it centres the pan),
// MUTE and SOLO the switches
// of the mix, REC the phase of an analog input.
//
// Everything the surface shows is what the device confirmed: faders, lights,
// rings and the scribble strip follow the hub's reports, whoever made the
// change. A touched fader is left alone until it is let go, then set to the
// confirmed level (so a refused move springs back).
class MackieSurface : public QObject
{
    Q_OBJECT

public:
    MackieSurface(SetupData *setup, RemoteHub *hub, MidiWritePath *writer,
                  QObject *parent = nullptr);
    ~MackieSurface() override;

    void handle(const MidiMessage &message);
    // Sends the whole state (on start, and when the surface asks again).
    void refreshAll();
    // Sends the meter segments of the shown strips from a meter frame.
    void showMeters(const MidiMeterTap::Frame &frame);

    int bank() const { return m_bank; }
    int mix() const { return m_mix; }
    // The channel index strip `strip` shows, -1 for none.
    int stripChannel(int strip) const;

signals:
    void outgoing(const QByteArray &bytes);

protected:
    void customEvent(QEvent *event) override;

private:
    enum class Part { Fader, Pan, Mute, Solo, Send };

    QList<int> channels() const;
    int paramIndex(int channel, Part part) const;
    int masterIndex() const;
    void setBank(int bank);
    void setMix(int mix);
    void pressButton(int note);
    void moveFader(int strip, int value14);
    void turnVPot(int strip, int ticks);
    void toggle(int index);
    void togglePhase(int channel);
    void onValueChanged(int index);
    void sendStrip(int strip);
    void sendFader(int strip);
    void sendRing(int strip);
    void sendMixLights();
    void send(const QByteArray &bytes) { emit outgoing(bytes); }
    int hubValue(int index) const;
    bool phaseOn(int channel) const;

    SetupData *m_setup;
    RemoteHub *m_hub;
    MidiWritePath *m_writer;
    std::unique_ptr<RemoteObserver> m_phaseObserver;
    int m_bank = 0;
    int m_mix = 0;
    std::array<bool, MackieProtocol::kStrips + 1> m_touched{};
    std::array<bool, MackieProtocol::kStrips> m_showsSend{};
    std::array<int, MackieProtocol::kStrips> m_meterSent{};
};
