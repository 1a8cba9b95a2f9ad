/*
 * Picks the opening zoom and sets it as Qt's global scale factor. apply() goes from the stored or
 * default step to the one that fits the primary screen, then keeps the result in a function-local
 * static that state() hands to the rest of the program.
 */
#include "app/ZoomStart.h"

#include "app/AreaManager.h"
#include "app/ZoomPreferences.h"
#include "app/ZoomSteps.h"
#include "device/LogCategories.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

namespace {

ZoomStart::State &current()
{
    static ZoomStart::State state;
    return state;
}

// The factor a QT_SCALE_FACTOR in the environment already set.
qreal environmentFactor()
{
    // An unset, non-numeric, zero or negative value counts as 1.
    bool ok = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && factor > 0 ? factor : 1.0;
}

} // namespace

QSize ZoomStart::largestWindow()
{
    return AreaManager::windowSizeFor(2, 0);
}

ZoomStart::State ZoomStart::apply()
{
    State state;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        // Without a screen the scale stays untouched and the defaults of 100 are kept.
        current() = state;
        return state;
    }
    const qreal screenRatio = screen->devicePixelRatio();
    state.screenDefault = ZoomSteps::defaultFor(screenRatio);
    state.chosen = ZoomPreferences::chosen(state.screenDefault);
    // Measured in screen pixels, and before the new factor is set, because that changes both the
    // geometry and the ratio Qt reports.
    state.available = (QSizeF(screen->availableGeometry().size()) * screenRatio).toSize();
    state.applied = ZoomSteps::fitting(state.chosen, state.available, largestWindow());
    // The screen's own ratio is the environment's factor times what the
    // platform reports; the new factor replaces the environment's.
    QHighDpiScaling::setGlobalFactor(environmentFactor() * state.applied / 100.0 / screenRatio);
    ZoomPreferences::convertPositionsTo(state.applied);
    qCInfo(lcSkin, "zoom %d %% (chosen %d %%, screen %d %%, available %dx%d)", state.applied,
           state.chosen, state.screenDefault, state.available.width(), state.available.height());
    current() = state;
    return state;
}

const ZoomStart::State &ZoomStart::state()
{
    return current();
}

QString ZoomStart::noticeKey(const State &state)
{
    // For example "200@1920x1080".
    return QStringLiteral("%1@%2x%3")
        .arg(state.chosen)
        .arg(state.available.width())
        .arg(state.available.height());
}
