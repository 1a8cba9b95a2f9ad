#pragma once

#include <QtGlobal>

// The value type of parameter notifications. Receivers declare their slots
// with this name (for example `slotChPair(UINT32)`), and NotificationController
// picks the signal to connect by looking for it in the slot's signature.
using UINT32 = quint32;
