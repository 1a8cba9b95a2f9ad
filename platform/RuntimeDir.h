#pragma once

#include <string>

namespace kxplatform {

// The per-user runtime folder shared by the editor, the driver component and the
// tools, so that they all meet on the same sockets, locks and signals. Only a
// private folder is used: a directory the user owns that no one else may
// enter. In order:
//   1. $XDG_RUNTIME_DIR, when it is such a folder;
//   2. the fallback Qt uses, <TMPDIR or /tmp>/runtime-<user>, created with
//      mode 0700 when missing; refused when it is not a directory of the
//      user's with mode exactly 0700 (another user may have made it first);
//   3. <XDG_CACHE_HOME or ~/.cache>/kx460-runtime, created with mode 0700.
// Empty when none of them is private; runtimeDirProblem() then says why. A
// refusal is reported once on stderr.
std::string runtimeDir();
// Why a candidate folder was refused in the last resolution; empty when the
// first candidate was used.
std::string runtimeDirProblem();

// The virtual device's socket: $KX460_VDEV_SOCKET, else <runtimeDir>/kx460-vdev.sock
// (empty without a runtime folder).
std::string vdevSocketPath();

// Whether a client may start the device daemon on its own (KX460_VDEV_AUTOSTART
// is not "0").
bool vdevAutostartAllowed();

} // namespace kxplatform
