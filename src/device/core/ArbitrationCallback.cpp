/*
 * Translates switch-handler codes into Qt events for the receiver passed as context. Posting only
 * queues the event, so the receiver handles it later in its own thread's event loop.
 */
#include "ArbitrationCallback.h"

#include "device/CMySwitchHandler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#if __has_include("device/CustomEventTypes.h")
#include "device/CustomEventTypes.h"
#endif

namespace ArbitrationCallback {

namespace {

#if __has_include("device/CustomEventTypes.h")
constexpr QEvent::Type kGranted = CustomEventTypes::kDeviceGranted;
constexpr QEvent::Type kRequested = CustomEventTypes::kDeviceRequested;
#else
// Fallback numbers within Qt's user event range, which starts at 1000.
constexpr QEvent::Type kGranted = QEvent::Type(1003);
constexpr QEvent::Type kRequested = QEvent::Type(1004);
#endif

} // namespace

void postToReceiver(int code, void *context)
{
    // The cast adjusts nothing, so the context must have been a QObject pointer when it became
    // void.
    auto *receiver = static_cast<QObject *>(context);
    if (!receiver)
        return;
    // Other codes post nothing; Qt deletes a posted event after delivery.
    if (code == CMySwitchHandler::kTokenAcquired)
        QCoreApplication::postEvent(receiver, new QEvent(kGranted));
    else if (code == CMySwitchHandler::kReleaseRequested)
        QCoreApplication::postEvent(receiver, new QEvent(kRequested));
}

} // namespace ArbitrationCallback
