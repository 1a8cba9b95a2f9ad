#pragma once

#include <QString>

// The zoom's preferences: the step the user chose, the zoom at which the
// stored window positions were taken, and the last "does not fit" notice.
class ZoomPreferences
{
public:
    // The chosen step; `fallback` when none is stored or the stored value is
    // not a step.
    static int chosen(int fallback);
    static void setChosen(int percent);

    // Window positions are stored in the program's own pixels, which move on
    // the screen when the zoom changes. Converts every stored position (the
    // main window's and each effect editor's) from the zoom they were taken
    // at to `percent`, so that the windows open where they were, and records
    // `percent` as theirs.
    static void convertPositionsTo(int percent);

    // The notice that the chosen zoom does not fit is given once for each
    // chosen step and screen: `key` names that pair.
    static bool noticeGiven(const QString &key);
    static void setNoticeGiven(const QString &key);
};
