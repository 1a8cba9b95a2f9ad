/*
 * Finds the token and puts it into outgoing requests: as a query item for the WebSocket, as an
 * extra last argument for OSC. A token that was set wins over the published file, whose content is
 * cached between looks. The state is shared by all client threads behind one mutex.
 */
#include "RemoteLogin.h"

#include "platform/RuntimeDir.h"
#include "remote/OscCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

#include <mutex>
#include <unistd.h>

namespace {

constexpr qint64 kLookAgainMs = 1000;

struct Presented {
    std::mutex mutex;
    QString given;
    QString published;
    QElapsedTimer lookedAt;
};

// A local static is built on first use, and C++ makes that happen once even when several threads
// arrive together.
Presented &presented()
{
    static Presented instance;
    return instance;
}

QString readPublishedToken()
{
    const QString folder = QString::fromStdString(kxplatform::runtimeDir());
    if (folder.isEmpty())
        return QString();
    QFile file(QDir(folder).filePath(QStringLiteral("kx460-remote-token.%1").arg(::getuid())));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(256)).trimmed();
}

} // namespace

void RemoteLogin::setToken(const QString &token)
{
    std::lock_guard lock(presented().mutex);
    presented().given = token;
}

QString RemoteLogin::token()
{
    Presented &p = presented();
    std::lock_guard lock(p.mutex);
    if (!p.given.isEmpty())
        return p.given;
    // A look that finds nothing is cached too, so a missing file is tried at most once a second,
    // not for each message.
    if (!p.lookedAt.isValid() || p.lookedAt.elapsed() >= kLookAgainMs) {
        p.published = readPublishedToken();
        p.lookedAt.start();
    }
    return p.published;
}

QString RemoteLogin::tokenSource()
{
    {
        // The inner block releases the lock before token() takes it again; the mutex is not
        // recursive, so holding it would deadlock.
        std::lock_guard lock(presented().mutex);
        if (!presented().given.isEmpty())
            return QStringLiteral("--token");
    }
    return token().isEmpty() ? QStringLiteral("none") : QStringLiteral("the editor's token file");
}

QNetworkRequest RemoteLogin::pageRequest(quint16 port)
{
    QUrl url(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port));
    const QString shown = token();
    if (!shown.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("token"), shown);
        url.setQuery(query);
    }
    return QNetworkRequest(url);
}

// Takes the arguments by value, so the token is added to a copy and the caller's list stays as it
// was.
QByteArray RemoteLogin::oscMessage(const QString &path, QVariantList arguments)
{
    const QString shown = token();
    if (!shown.isEmpty())
        arguments << shown;
    return OscCodec::encode(path, arguments);
}
