#pragma once

#include "device/IMemObserver.h"
#include "device/ReportObserver.h"

class QObject;

// Reports of effect parameters, posted as FxEvent to the effect editor window.
// The display text is not used. Runs on the driver's thread; it only posts.
class FxMemObserver final : public ReportObserver<FxMemObserver, kxdriver::IMemObserver, QObject>
{
public:
    using ReportObserver::ReportObserver;

    static int32_t report(QObject &window, uint16_t id, uint16_t channel, int32_t value,
                          const char16_t *text);
};
