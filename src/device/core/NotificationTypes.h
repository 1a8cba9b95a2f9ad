#pragma once

#include <QtGlobal>

// The value type of parameter notifications: receivers declare their slots
// with it (for example `slotChPair(UINT32)`), and NotificationController
// connects such a slot to its notification(UINT32) signal.
using UINT32 = quint32;
