// The editor's entry: the first instance of an installation builds the main
// window; a later start raises that window, hands its scene-file argument over
// and ends.

#include "app/InPlaceRestart.h"
#include "app/MainWindow.h"
#include "app/ProgramEntry.h"
#include "app/StartupTrace.h"
#include "update/CurlTransfer.h"

int main(int argc, char *argv[])
{
    // First of all, so that the start-up trace measures from here.
    StartupTrace::armFromEnvironment();
    // libcurl is set up by the first transfer and undone here, once every
    // transfer has ended with the window.
    const CurlTransfer::Library curl;
    const int result = StartUp::runProgram<MainWindow>(argc, argv);
    // A zoom change: the window has closed as usual, the lock is released.
    if (InPlaceRestart::requested())
        InPlaceRestart::runAgain(argv[0]);
    return result;
}
