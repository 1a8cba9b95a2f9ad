#include "RemoteLogin.h"

#include "platform/RuntimeDir.h"
#include "remote/OscCodec.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

#include <unistd.h>

namespace {

QString publishedToken()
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

QString RemoteLogin::token()
{
    return s_token.isEmpty() ? publishedToken() : s_token;
}

QString RemoteLogin::tokenSource()
{
    if (!s_token.isEmpty())
        return QStringLiteral("--token");
    return publishedToken().isEmpty() ? QStringLiteral("none")
                                      : QStringLiteral("the editor's token file");
}

QNetworkRequest RemoteLogin::pageRequest(quint16 port)
{
    QUrl url(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port));
    const QString presented = token();
    if (!presented.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("token"), presented);
        url.setQuery(query);
    }
    return QNetworkRequest(url);
}

QList<QByteArray> RemoteLogin::oscGreeting()
{
    QList<QByteArray> datagrams;
    QVariantList subscribe;
    const QString presented = token();
    if (!presented.isEmpty()) {
        datagrams << OscCodec::encode(QStringLiteral("/auth"), {presented});
        subscribe << presented;
    }
    datagrams << OscCodec::encode(QStringLiteral("/subscribe"), subscribe);
    return datagrams;
}
