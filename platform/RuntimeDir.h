#pragma once

#include <string>

namespace kxplatform {

// The per-user runtime folder shared by the editor, the driver component and the
// tools: $XDG_RUNTIME_DIR when it is set and usable, otherwise the same fallback
// Qt uses (/tmp/runtime-<user>, created with mode 0700). Every program resolves
// it here so that they all meet on the same sockets, locks and signals.
std::string runtimeDir();

// The virtual device's socket: $KX460_VDEV_SOCKET, else <runtimeDir>/kx460-vdev.sock.
std::string vdevSocketPath();

// Whether a client may start the device daemon on its own (KX460_VDEV_AUTOSTART
// is not "0").
bool vdevAutostartAllowed();

} // namespace kxplatform
