#pragma once

// The MIDI page's choices in the preferences (MySettings).
namespace MidiPreferenceKeys {

inline constexpr char kEnabled[] = "MidiEnabled";
inline constexpr bool kEnabledDefault = false;
// "alsa" or "jack".
inline constexpr char kSystem[] = "MidiSystem";
inline constexpr char kSystemDefault[] = "alsa";
// The ports the editor's ports connect to (full names); empty: none.
inline constexpr char kInput[] = "MidiInput";
inline constexpr char kOutput[] = "MidiOutput";
// "mackie" or "learn".
inline constexpr char kProtocol[] = "MidiProtocol";
inline constexpr char kProtocolDefault[] = "mackie";
// The learned pairs, one MidiLearnBinding::toText() each.
inline constexpr char kLearned[] = "MidiLearned";

} // namespace MidiPreferenceKeys
