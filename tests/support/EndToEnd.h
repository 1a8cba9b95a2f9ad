#pragma once

// Helpers of the end-to-end tests: the programs of the build, the virtual
// device's command line, and the X display through xdotool and ImageMagick.

#include "ScreenWindow.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <optional>

namespace EndToEnd {

// The device's parameter memory from "kx460-vdevctl dump": (id, channel) -> value.
using DeviceDump = QHash<QPair<int, int>, int>;

// A program of the build (KX460_BIN_DIR).
QString binary(const QString &name);

// Runs a short command (10 s at most): its standard output, or a null string
// when it failed. Success is never null.
QString run(const QString &program, const QStringList &arguments);

// kx460-vdevctl with `arguments`: its trimmed output, null when it failed.
QString vdevctl(const QStringList &arguments);
DeviceDump dump();
// kx460-vdevctl set: a change made by another program than the editor.
bool setOnDevice(int id, int channel, int value);
// The entries where `actual` differs from `expected`, as "id/ch: expected -> actual", sorted.
QStringList differences(const DeviceDump &expected, const DeviceDump &actual);

void xdotool(const QStringList &arguments);
// Moves the pointer to a point of the screen and waits until it is there. (A
// --sync move to where the pointer already is waits for ever.)
void movePointer(QPoint screenPoint);
// Moves the pointer to a point of the screen and clicks the left button there.
void clickAt(QPoint screenPoint);
// Presses `keys` (xdotool's names, "ctrl+t") on the window until `done` holds,
// five times at most (a key can reach the window before it has the focus
// when the machine is busy).
bool keyUntil(const QString &windowId, const QString &keys, const std::function<bool()> &done);

QRect geometryOf(const QString &windowId);
// Every visible window titled "ctrlDesk KX460", the largest first.
QList<ScreenWindow> titledWindows();
// The main window: the largest window titled "ctrlDesk KX460"; empty when none.
ScreenWindow mainWindow();
// The visible top-level windows of a process, larger than a pixel.
QList<ScreenWindow> windowsOf(qint64 pid);
std::optional<ScreenWindow> windowSized(qint64 pid, const QSize &size);

// Takes the whole screen with ImageMagick's import into `path`, keeps only
// `keep` of it in the file, and returns the whole screen (null when it failed).
QImage grabScreen(const QString &path, const QRect &keep);

// The last "kx460-state mask=... blind=..." of the editor's error output, as
// "mask=... blind=...", or an empty text when there is none.
QString lastStateIn(const QByteArray &editorErrors);

} // namespace EndToEnd
