#pragma once

#include "remote/RemoteHub.h"

#include <QtGlobal>

class SetupData;

// Where MIDI changes reach the device: through the remote hub for every
// address the remote control knows (so mute and solo go through the mute and
// solo logic and the same refusals hold), directly for the others (phase,
// reverb, setup), with the hub's rules: nothing while another program holds
// the device or the editor is masked, values clamped to the parameter's range.
// Values here are the device's own (an on switch is 1 when sounding).
class MidiWritePath
{
public:
    MidiWritePath(SetupData *setup, RemoteHub *hub);

    RemoteHub::WriteResult write(quint16 id, quint16 channel, int value);
    // The value the device last confirmed (the driver's mirror), 0 without one.
    int read(quint16 id, quint16 channel) const;
    // The parameter's range; false when nothing is known of it.
    bool range(quint16 id, quint16 channel, int &min, int &max) const;
    bool locked() const;

private:
    SetupData *m_setup;
    RemoteHub *m_hub;
};
