/*
 * Chooses zoom steps and sizes windows by them, relying on kSteps being in ascending order: next()
 * takes the first larger step from the front, while previous() and fitting() search from the back.
 */
#include "app/ZoomSteps.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

bool ZoomSteps::isStep(int percent)
{
    return std::find(kSteps.begin(), kSteps.end(), percent) != kSteps.end();
}

int ZoomSteps::defaultFor(qreal screenRatio)
{
    const qreal wanted = screenRatio * 100.0;
    int best = kSmallest;
    for (const int step : kSteps) {
        // Only a strictly nearer step replaces the best, so a tie keeps the smaller: a ratio of
        // 1.125 wants 112.5 and gets 100.
        if (std::abs(step - wanted) < std::abs(best - wanted))
            best = step;
    }
    return best;
}

int ZoomSteps::next(int percent)
{
    for (const int step : kSteps) {
        if (step > percent)
            return step;
    }
    return kLargest;
}

int ZoomSteps::previous(int percent)
{
    for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
        if (*step < percent)
            return *step;
    }
    return kSmallest;
}

QSize ZoomSteps::screenSize(const QSize &logical, int percent)
{
    const qreal factor = percent / 100.0;
    return {qRound(logical.width() * factor), qRound(logical.height() * factor)};
}

int ZoomSteps::fitting(int chosen, const QSize &available, const QSize &logical)
{
    for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
        if (*step > chosen)
            continue;
        // For 995 x 568 on 1920 x 1080 with 200 chosen, 1990 is too wide; 175 % needs 1741 x 994
        // and fits.
        const QSize needed = screenSize(logical, *step);
        if (needed.width() <= available.width() && needed.height() <= available.height())
            return *step;
    }
    return kSmallest;
}
