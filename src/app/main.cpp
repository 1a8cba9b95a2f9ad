// The editor's entry: the first instance of an installation builds the main
// window; a later start raises that window, hands its scene-file argument over
// and ends.

#include "app/ProgramEntry.h"

#include <cstdio>

#if __has_include("app/MainWindow.h")
#include "app/MyMessageBox.h" // MainWindow.h's inline accessors need the complete type
#include "app/MainWindow.h"
#define KX_HAVE_MAIN_WINDOW 1
#endif

int main(int argc, char *argv[])
{
#ifdef KX_HAVE_MAIN_WINDOW
    return StartUp::runProgram<MainWindow>(argc, argv);
#else
    std::fprintf(stderr, "ctrldesk-kx460: this build has no main window yet\n");
    return 1;
#endif
}
