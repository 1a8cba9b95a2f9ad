#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcInstance)

// The local socket on which a second start hands its scene-file path to the
// running instance. The server lives at an absolute path in the user's runtime
// folder; the message is the path in the local 8-bit encoding without length or
// terminator, the reply the server name.
namespace SceneNameChannel {

inline constexpr char kServerName[] = "ctrlDesk_KX460";
inline constexpr char kReply[] = "ctrlDesk_KX460";
// A path longer than the system's longest path is no path: refused.
inline constexpr qsizetype kMaxMessageBytes = 4096;

// <runtimeDir>/ctrlDesk_KX460
QString socketPath();

} // namespace SceneNameChannel
