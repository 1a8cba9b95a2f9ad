#pragma once

// A restart of the program in place: the running window is closed as usual
// (settings written, device link ended, instance lock released) and the same
// process then runs the program image again, keeping its process id. Used
// for a change of the zoom, which the toolkit takes only before the first
// window exists.
class InPlaceRestart
{
public:
    static void request();
    static void cancel();
    static bool requested();
    // Runs this program's file again with only its name as argument
    // (a scene file given at the first start is not opened twice). Returns
    // only when that fails, with the reason logged.
    static void runAgain(const char *programName);
};
