#pragma once

#include <QByteArray>
#include <QString>

// A second local socket beside the scene-name one, on which a second start hands
// the activation token its launcher gave it (XDG_ACTIVATION_TOKEN) to the running
// instance, which brings its window forward with it on Wayland. The scene-name
// message stays the bare path that every copy of the program speaks; a first
// instance that does not listen here simply raises itself without a token. The
// message is the token's bytes without length or terminator, the reply the
// server name.
namespace ActivationTokenChannel {

inline constexpr char kEnvironmentVariable[] = "XDG_ACTIVATION_TOKEN";
inline constexpr char kReply[] = "ctrlDesk_KX460";
// Compositors hand out short texts (a few dozen characters); anything near this
// is no token.
inline constexpr qsizetype kMaxTokenBytes = 512;

// The scene-name socket's path with ".activation" appended.
QString socketPathFor(const QString &sceneNameSocketPath);
QString socketPath();

// A token is printable ASCII without spaces, at most kMaxTokenBytes long.
bool isValidToken(const QByteArray &token);

// The token this process was started with, removed from the environment so that
// no program started from here inherits a used token; empty when there is none.
QByteArray takeFromEnvironment();

} // namespace ActivationTokenChannel
