/*
 * Defines the log category, which shows warnings and above by default, and builds the socket path
 * inside the runtime folder.
 */
#include "SceneNameChannel.h"

#include "platform/RuntimeDir.h"

#include <QFile>

Q_LOGGING_CATEGORY(lcInstance, "kx460.instance", QtWarningMsg)

namespace SceneNameChannel {

QString socketPath()
{
    return QFile::decodeName(QByteArray::fromStdString(kxplatform::runtimeDir())) + QLatin1Char('/')
         + QLatin1String(kServerName);
}

} // namespace SceneNameChannel
