// Stand-in for the editor in the single-instance tests: the program's own
// start-up (StartUp::runProgram) around a small window titled like the main
// window, which owns a SceneNameReceiver as the main window does. It reports
// on stdout:
//   scene-argument <path>   what init() was given

#include "app/ProgramEntry.h"
#include "app/SceneNameReceiver.h"

#include <QFrame>

#include <cstdio>

class ProbeWindow : public QFrame
{
public:
    ProbeWindow()
    {
        setWindowTitle(QString::fromLatin1(StartUp::kWindowTitle));
        resize(200, 100);
        new SceneNameReceiver(this);
    }

    void init(const QString &scenePath)
    {
        std::printf("scene-argument %s\n", qPrintable(scenePath));
        std::fflush(stdout);
    }

    void startServices() {}
};

int main(int argc, char *argv[])
{
    return StartUp::runProgram<ProbeWindow>(argc, argv);
}
