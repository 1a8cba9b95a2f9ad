/*
 * Keeps the zoom settings through a MySettings object made in each call. The stored positions
 * belong to the zoom recorded beside them, so convertPositionsTo() scales them first and records
 * the new zoom last.
 */
#include "app/ZoomPreferences.h"

#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "app/ZoomSteps.h"

#include <QtMath>

namespace {

void convertPosition(QSettings &settings, int from, int to)
{
    for (const char *key : {PreferenceKeys::kX, PreferenceKeys::kY}) {
        bool ok = false;
        const int value = settings.value(QLatin1String(key)).toInt(&ok);
        // kNoPosition is a marker, not a coordinate: once scaled, it would no longer be
        // recognised.
        if (!ok || value == PreferenceKeys::kNoPosition)
            continue;
        // A value of 300 taken at 100 % becomes 200 at 150 %, which is again 300 on the screen.
        settings.setValue(QLatin1String(key), qRound(qreal(value) * from / to));
    }
}

} // namespace

int ZoomPreferences::chosen(int fallback)
{
    MySettings settings;
    bool ok = false;
    const int stored = settings.value(QLatin1String(PreferenceKeys::kZoom)).toInt(&ok);
    return ok && ZoomSteps::isStep(stored) ? stored : fallback;
}

void ZoomPreferences::setChosen(int percent)
{
    if (!ZoomSteps::isStep(percent))
        return;
    MySettings settings;
    settings.setValue(QLatin1String(PreferenceKeys::kZoom), percent);
}

// `percent` has to be a step: any other recorded value is read as kSmallest next time, and the
// positions would be scaled from the wrong zoom.
void ZoomPreferences::convertPositionsTo(int percent)
{
    MySettings settings;
    bool ok = false;
    const int from = settings.value(QLatin1String(PreferenceKeys::kZoomOfPositions)).toInt(&ok);
    // Positions stored before the zoom existed were taken at 100 %. At the
    // same zoom nothing is written.
    const int taken = ok && ZoomSteps::isStep(from) ? from : ZoomSteps::kSmallest;
    if (taken == percent)
        return;
    convertPosition(settings, taken, percent);
    settings.beginGroup(QLatin1String(PreferenceKeys::kFxGroup));
    const QStringList windows = settings.childGroups();
    for (const QString &window : windows) {
        settings.beginGroup(window);
        convertPosition(settings, taken, percent);
        settings.endGroup();
    }
    // Leaves the effects group before the zoom is recorded; inside it, the key would not be found
    // by the read above.
    settings.endGroup();
    settings.setValue(QLatin1String(PreferenceKeys::kZoomOfPositions), percent);
}

bool ZoomPreferences::noticeGiven(const QString &key)
{
    MySettings settings;
    return settings.value(QLatin1String(PreferenceKeys::kZoomNotice)).toString() == key;
}

void ZoomPreferences::setNoticeGiven(const QString &key)
{
    MySettings settings;
    settings.setValue(QLatin1String(PreferenceKeys::kZoomNotice), key);
}
