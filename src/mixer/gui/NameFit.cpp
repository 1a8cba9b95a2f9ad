/*
 * Measures the display name in the given font and returns the device's name, itself unmeasured,
 * when it is too wide.
 */
#include "mixer/NameFit.h"

#include "mixer/NameBook.h"

#include <QFontMetrics>

QString NameFit::shown(const QFontMetrics &metrics, int width, const NameBook &book, int key)
{
    const QString name = book.displayName(key);
    return metrics.horizontalAdvance(name) <= width ? name : NameBook::deviceName(key);
}
