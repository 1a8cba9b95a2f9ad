/*
 * Helpers shared by level controls, which reach the driver through the interface bound to a
 * control. They switch on a channel before its input fader is used, choose the value range, and
 * turn typed text into a value with its display text. Without a bound interface no driver call is
 * made.
 */
#include "controls/LevelControlSupport.h"

#include "controls/BoundInterface.h"
#include "device/TaskBuffer.h"

namespace {

constexpr quint16 kChannelActivationId = 1;
constexpr quint16 kFirstInputFaderId = 16;
constexpr quint16 kLastInputFaderId = 19;

} // namespace

bool LevelControlSupport::isInputMixFader(quint16 id)
{
    // Both ends count: 16 and 19 are input faders, 15 and 20 are not.
    return id >= kFirstInputFaderId && id <= kLastInputFaderId;
}

void LevelControlSupport::ensureChannelActive(AbstractController *control)
{
    if (!control || !isInputMixFader(control->functionId()))
        return;
    BoundInterface api(control);
    if (!api)
        return;
    int32_t active = 0;
    // If the state cannot be read, the channel is left as it is.
    if (kxdriver::failed(api->GetParam(kChannelActivationId, control->channel(), &active, 0)))
        return;
    // Written only when the channel reads as off, so repeated calls on an active channel send
    // nothing.
    if (active == 0)
        api->SetParam(kChannelActivationId, control->channel(), 1, 0, 0, 1);
}

void LevelControlSupport::range(const AbstractController *control, int localMinimum,
                                int localMaximum, int &minimum, int &maximum)
{
    int lo = 0;
    int hi = 0;
    // A range read from the control wins over the local one; the locals lo and hi keep a failed
    // read from touching the caller's variables.
    if (control && control->readRange(lo, hi)) {
        minimum = lo;
        maximum = hi;
        return;
    }
    minimum = localMinimum;
    maximum = localMaximum;
}

// Returns false with value and canonical untouched when the driver does not accept the text.
bool LevelControlSupport::textToValue(AbstractController *control, const QString &typed, int &value,
                                      QString &canonical)
{
    BoundInterface api(control);
    if (!api)
        return false;
    int32_t parsed = 0;
    if (api->TextToParam(control->functionId(), control->channel(),
                         reinterpret_cast<const char16_t *>(typed.utf16()), &parsed)
        != kxdriver::kOk)
        return false;
    // The parsed value is turned back into text, so the caller can show the driver's spelling
    // instead of what was typed. If that fails, the plain number is used and the call still
    // succeeds.
    TaskText text;
    if (kxdriver::succeeded(
            api->ParamToText(control->functionId(), control->channel(), parsed, text.out()))
        && text)
        canonical = QString::fromUtf16(text.get());
    else
        canonical = QString::number(parsed);
    value = parsed;
    return true;
}
