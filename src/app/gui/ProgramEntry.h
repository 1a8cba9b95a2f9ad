#pragma once

#include "app/InstanceLock.h"
#include "app/JapaneseTranslators.h"
#include "app/LaunchTokenActivation.h"
#include "app/SkinLook.h"
#include "app/StartUp.h"
#include "app/TerminationSignals.h"
#include "app/ZoomStart.h"

#include <QApplication>

namespace StartUp {

// The whole start-up of the program around its main window type: a first
// instance takes the instance lock, builds `Window`, installs the Japanese
// catalogues when the locale asks for them, initialises the window with the
// scene argument, shows it (on Wayland activating it with the launcher's token,
// when there is one) and runs the event loop, holding the lock until the
// loop has ended. A second start raises the first window, forwards its
// argument and ends with 0. SIGTERM and SIGHUP close the window as its close
// button does. `Window` is a widget with a default constructor,
// init(QString) and startServices().
template <typename Window>
int runProgram(int &argc, char **argv)
{
    InstanceLock instanceLock(InstanceLock::runningExecutablePath());
    if (instanceLock.acquire() == InstanceLock::State::Second)
        return runSecondInstance(argc, argv, instanceLock.holderProcessId());

    prepareGuiEnvironment();
    QApplication application(argc, argv);
    // Before any window and before the first picture is loaded.
    ZoomStart::apply();
    // Before the window starts any program that would inherit it.
    const QByteArray launchToken = LaunchTokenActivation::takeToken();
    SkinLook::apply(application);
    // The translators go in before the window is built, so that the texts the
    // widgets set up in their constructors (captions, tool tips) are translated
    // too, not only those of later message boxes.
    JapaneseTranslators translators;
    translators.install();
    Window window;
    window.init(sceneArgument(QApplication::arguments()));
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window, [&window] {
        if (window.close())
            QCoreApplication::quit();
    });
    window.show();
    // The compositor shows the window later, from the event loop.
    const LaunchTokenActivation launchActivation(window.windowHandle(), launchToken);
    window.startServices();
    return application.exec();
}

} // namespace StartUp
