// The editor's entry: the first instance of an installation builds the main
// window; a later start raises that window, hands its scene-file argument over
// and ends.

#include "app/MainWindow.h"
#include "app/ProgramEntry.h"

int main(int argc, char *argv[])
{
    return StartUp::runProgram<MainWindow>(argc, argv);
}
