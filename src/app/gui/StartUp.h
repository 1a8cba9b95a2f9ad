#pragma once

#include <QString>
#include <QStringList>

// The pieces of the program's entry that do not need the main window, shared by
// main() and the single-instance tests.
namespace StartUp {

// The main window's title, by which a second start finds the first window.
inline constexpr char kWindowTitle[] = "ctrlDesk KX460";

// Before the application object: prefer xcb when an X display is there (raising,
// moving and pointer warping do nothing on Wayland), and let high-DPI scaling
// pass the screen's factor through instead of rounding the pixel-exact skin.
void prepareGuiEnvironment();

// The scene file given at start: the first argument after the program name when
// a file exists there, else empty.
QString sceneArgument(const QStringList &arguments);

// A second start: raise the first window, forward the scene argument, end.
// Always returns 0.
int runSecondInstance(int &argc, char **argv, qint64 firstInstanceProcessId);

} // namespace StartUp
