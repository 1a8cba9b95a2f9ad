#pragma once

#include <QtGlobal>

class QObject;

// The side of a meter that MeterObserver talks to (implemented by the meter
// controller). Both are called on the driver's thread: meterIndex() must be
// safe to read there (an atomic, or a value fixed before the meter observer
// is advised).
class MeterReceiver
{
public:
    // The channel index the meter shows (0..31; 32 and above show nothing).
    virtual quint16 meterIndex() const = 0;
    // Where MeterEvents are posted.
    virtual QObject *meterEventTarget() = 0;

protected:
    ~MeterReceiver() = default;
};
