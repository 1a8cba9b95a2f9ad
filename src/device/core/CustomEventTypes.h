#pragma once

#include <QEvent>

// Every custom event type of the program. Events posted by driver observers
// carry a payload (see the event classes); the others are plain QEvents.
namespace CustomEventTypes {

// FxEvent: an effect parameter changed; to the effect editor window.
inline constexpr QEvent::Type kFxParam = QEvent::Type(1001);
// Plain: the arbitration obtained the device token; to the main window.
inline constexpr QEvent::Type kDeviceGranted = QEvent::Type(1003);
// Plain: another program asked for the device; to the main window.
inline constexpr QEvent::Type kDeviceRequested = QEvent::Type(1004);
// ParamChangeEvent: a bound parameter changed; to the bound control.
inline constexpr QEvent::Type kParamChange = QEvent::Type(1005);
// MeterEvent: a meter frame's two words for one meter; to the meter.
inline constexpr QEvent::Type kMeter = QEvent::Type(1006);
// StatusObserverEvent, status kind 0: a scene store completed.
inline constexpr QEvent::Type kStoreCompleted = QEvent::Type(1007);
// Plain: the main window starts locked until the device is granted.
inline constexpr QEvent::Type kLockedStart = QEvent::Type(1008);
// StatusObserverEvent, status kind 1: the device reported its firmware versions.
inline constexpr QEvent::Type kFirmwareVersions = QEvent::Type(1010);
// Plain, same number: the about view's firmware texts were updated.
inline constexpr QEvent::Type kFirmwareTextsUpdated = QEvent::Type(1010);
// StatusObserverEvent, status kind 2: device gone (value 0) or present.
inline constexpr QEvent::Type kConnection = QEvent::Type(1012);
// StatusObserverEvent, status kind 3: sampling-frequency index 0..3.
inline constexpr QEvent::Type kSamplingRate = QEvent::Type(1013);

} // namespace CustomEventTypes
