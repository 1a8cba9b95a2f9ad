/*
 * Builds the socket path from the runtime folder and a digest of the installation key, so the same
 * executable path leads to the same socket.
 */
#include "SceneNameChannel.h"

#include "app/InstanceLock.h"
#include "platform/RuntimeDir.h"
#include "platform/Sha256.h"

#include <QFile>

namespace SceneNameChannel {

QString socketPath()
{
    return socketPathFor(InstanceLock::runningExecutablePath());
}

QString socketPathFor(const QString &executablePath)
{
    const std::string dir = kxplatform::runtimeDir();
    if (dir.empty())
        return {};
    // 16 hex digits keep 64 of the digest's 256 bits.
    const std::string digest =
        kxplatform::Sha256::hexDigestOf(InstanceLock::installationKey(executablePath))
            .substr(0, 16);
    return QFile::decodeName(QByteArray::fromStdString(dir)) + QLatin1Char('/')
        + QLatin1String(kServerName) + QLatin1Char('.') + QString::fromStdString(digest);
}

} // namespace SceneNameChannel
