#pragma once

#include <QtGlobal>

// The device's function ids. A per-mix parameter is a block of four
// consecutive ids: the id for mix k (0..3) is the block's base + k
// (MixerParamMap::perMixId).
namespace ParamId {

inline constexpr quint16 kStereoLink = 0;      // on the pair's even (left) parameter channel
inline constexpr quint16 kChannelActive = 1;   // set to 1 before the first input fader write
inline constexpr quint16 kPhase = 2;           // analog inputs only
inline constexpr quint16 kHpfOn = 3;           // analog inputs only
inline constexpr quint16 kHpfFrequency = 4;    // written to channels 0..23, read on 0
inline constexpr quint16 kInsFxPatch = 5;      // 0 none, else effect unit + 1
inline constexpr quint16 kMonFxPatch = 6;      // as kInsFxPatch
inline constexpr quint16 kInputSoloBase = 7;   // per mix
inline constexpr quint16 kInputOnBase = 11;    // per mix; 1 sounding, 0 muted
inline constexpr quint16 kInputFaderBase = 16; // per mix; 0..127
inline constexpr quint16 kReverbSend = 20;
inline constexpr quint16 kInputPanBase = 21; // per mix; -16..16
inline constexpr quint16 kDawSoloBase = 25;  // per mix, channel 0
inline constexpr quint16 kDawOnBase = 29;
inline constexpr quint16 kDawFaderBase = 33;
inline constexpr quint16 kDawPanBase = 37;
inline constexpr quint16 kMasterOnBase = 44; // per mix, channel 0
inline constexpr quint16 kMasterFaderBase = 48;
inline constexpr quint16 kMasterPanBase = 52;
inline constexpr quint16 kLineOutRoutingBase = 56;  // outputs 1/2 .. 7/8: + 0..3
inline constexpr quint16 kPortAOutRoutingBase = 60; // + 0..3
inline constexpr quint16 kPortBOutRoutingBase = 64; // + 0..3
inline constexpr quint16 kHeadphone1Mix = 68;
inline constexpr quint16 kHeadphone2Mix = 69;
inline constexpr quint16 kDawSelectedMix = 70;
inline constexpr quint16 kMasterSelectedMix = 71;
inline constexpr quint16 kReverbMix = 72;
inline constexpr quint16 kOutputLevelBase = 73;  // outputs 1/2 .. 7/8: + 0..3
inline constexpr quint16 kDigitalMode = 77;      // bit 1: port A S/PDIF; bit 0: port B S/PDIF
inline constexpr quint16 kOutputLevelKnobs = 78; // bits 0..3: outputs 1/2 .. 7/8
inline constexpr quint16 kPhantomPower = 81;     // channel: phantom group 0..3
inline constexpr quint16 kReverbType = 105;      // 0 HALL, 1 ROOM, 2 PLATE
inline constexpr quint16 kReverbTime = 106;
inline constexpr quint16 kReverbReturnBase = 121; // per mix, channel 0

// Bits of kDigitalMode.
inline constexpr int kDigitalModePortABit = 1;
inline constexpr int kDigitalModePortBBit = 0;

// The fader position a double-click restores (0 dB).
inline constexpr int kFaderResetValue = 103;

} // namespace ParamId
