#pragma once

#include "device/LogCategories.h"

#include <QString>

// The local socket on which a second start hands its scene-file path to the
// running instance of the same installation. The server lives at an absolute
// path in the user's private runtime folder, named after the server name and
// the same per-installation key as the instance lock, so that a copy of the
// program in another folder never talks to this one; the message is the path
// in the local 8-bit encoding without length or terminator, the reply the
// server name.
namespace SceneNameChannel {

inline constexpr char kServerName[] = "ctrlDesk_KX460";
inline constexpr char kReply[] = "ctrlDesk_KX460";
// A path longer than the system's longest path is no path: refused.
inline constexpr qsizetype kMaxMessageBytes = 4096;

// <runtimeDir>/ctrlDesk_KX460.<16 hex digits of the SHA-256 of the instance
// lock's name> for the running program (a socket path is limited to 107
// bytes, so the key goes in as a digest); empty without a runtime folder.
QString socketPath();
QString socketPathFor(const QString &executablePath);

} // namespace SceneNameChannel
