/*
 * Turns the view state into a short text and back, and passes it on through an environment
 * variable. decode() starts from the defaults and takes over only the parts that pass their
 * checks, so a damaged text still gives a usable state.
 */
#include "app/ZoomHandOver.h"

#include <QList>

namespace {

// The input channels an effect editor can show (the mixer's
// inputs 0 to 27).
constexpr int kInputChannels = 28;

} // namespace

QByteArray ZoomHandOver::encode() const
{
    // View 1 with channel 5 and the reverb editor closed gives "view=1;effect=5;reverb=0".
    return QByteArray("view=") + QByteArray::number(viewType)
        + ";effect=" + QByteArray::number(effectChannel) + ";reverb=" + (reverbOpen ? "1" : "0");
}

ZoomHandOver ZoomHandOver::decode(const QByteArray &text)
{
    ZoomHandOver result;
    const QList<QByteArray> parts = text.split(';');
    for (const QByteArray &part : parts) {
        const qsizetype equals = part.indexOf('=');
        // Skips a part without '=' (-1) and one with an empty name (0).
        if (equals <= 0)
            continue;
        const QByteArray name = part.left(equals);
        bool ok = false;
        const int value = part.mid(equals + 1).toInt(&ok);
        if (!ok)
            continue;
        // The last valid value of a repeated name wins: "view=2;view=9" gives 2, as 9 is out of
        // range.
        if (name == "view" && value >= 0 && value < kViewTypes)
            result.viewType = value;
        else if (name == "effect" && value >= -1 && value < kInputChannels)
            result.effectChannel = value;
        else if (name == "reverb" && (value == 0 || value == 1))
            result.reverbOpen = value == 1;
    }
    return result;
}

void ZoomHandOver::putInEnvironment() const
{
    qputenv(kEnvironment, encode());
}

bool ZoomHandOver::takeFromEnvironment(ZoomHandOver *handOver)
{
    if (!qEnvironmentVariableIsSet(kEnvironment))
        return false;
    *handOver = decode(qgetenv(kEnvironment));
    qunsetenv(kEnvironment);
    return true;
}
