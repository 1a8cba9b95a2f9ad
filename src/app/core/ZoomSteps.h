#pragma once

#include <QSize>

#include <array>

// The window zoom the editor offers, in percent of its pixel-exact size:
// 100, 125, 150, 175 and 200. Every size in the program stays in its own
// (logical) pixels; the zoom is the factor between those and the screen's.
class ZoomSteps
{
public:
    static constexpr std::array<int, 5> kSteps = {100, 125, 150, 175, 200};
    static constexpr int kSmallest = 100;
    static constexpr int kLargest = 200;

    static bool isStep(int percent);
    // The step nearest to what the screen itself asks for (its device pixel
    // ratio), so that a first start looks as the desktop's other programs do.
    static int defaultFor(qreal screenRatio);
    // The step above and below `percent`; the same step at either end.
    static int next(int percent);
    static int previous(int percent);
    // A window of `logical` size on the screen at `percent` (rounded as the
    // toolkit rounds it: 995 x 568 at 150 % is 1493 x 852).
    static QSize screenSize(const QSize &logical, int percent);
    // The largest step up to `chosen` at which a window of `logical` size fits
    // into `available` (screen pixels); 100 when none does.
    static int fitting(int chosen, const QSize &available, const QSize &logical);
};
