/*
 * Gives the MIDI logging category its single definition, shared by its users.
 */
#include "midi/MidiLog.h"

Q_LOGGING_CATEGORY(lcMidi, "kx460.midi")
