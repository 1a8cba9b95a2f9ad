/*
 * Names the token socket after the scene-name socket, checks tokens and takes one from the
 * environment.
 */
#include "app/ActivationTokenChannel.h"

#include "app/SceneNameChannel.h"

#include <algorithm>

namespace ActivationTokenChannel {

QString socketPathFor(const QString &sceneNameSocketPath)
{
    if (sceneNameSocketPath.isEmpty())
        return {};
    return sceneNameSocketPath + QStringLiteral(".activation");
}

QString socketPath()
{
    return socketPathFor(SceneNameChannel::socketPath());
}

bool isValidToken(const QByteArray &token)
{
    // Accepts printable ASCII without spaces, 0x21 to 0x7e. Bytes from 0x80 up fail whether char
    // is signed or not.
    return !token.isEmpty() && token.size() <= kMaxTokenBytes
        && std::all_of(token.cbegin(), token.cend(), [](char c) { return c > ' ' && c < 0x7f; });
}

QByteArray takeFromEnvironment()
{
    const QByteArray token = qgetenv(kEnvironmentVariable);
    // Removed so that programs started later do not inherit a token meant for this start.
    qunsetenv(kEnvironmentVariable);
    return token;
}

} // namespace ActivationTokenChannel
