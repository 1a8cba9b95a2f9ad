#pragma once

#include "device/IMemObserver.h"
#include "device/UncountedObserver.h"

class QObject;

// Advised on every remote-visible address: turns each report into a
// RemoteChangeEvent for the hub. Runs on the driver's thread and only posts.
class RemoteObserver final : public UncountedObserver<kxdriver::IMemObserver>
{
public:
    explicit RemoteObserver(QObject *receiver);
    ~RemoteObserver() = default;

    int32_t Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *text) override;

private:
    QObject *m_receiver;
};
