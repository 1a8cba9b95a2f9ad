#pragma once

#include "device/IMemObserver.h"
#include "device/UncountedObserver.h"

class QObject;

// Reports of effect parameters, posted as FxEvent to the effect editor window.
// The display text is not used. Runs on the driver's thread; it only posts.
class FxMemObserver final : public UncountedObserver<kxdriver::IMemObserver>
{
public:
    explicit FxMemObserver(QObject *window);
    ~FxMemObserver() = default;

    int32_t Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *text) override;

private:
    QObject *m_window;
};
