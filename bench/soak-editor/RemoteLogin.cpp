#include "RemoteLogin.h"

#include "remote/OscCodec.h"

#include <QUrl>
#include <QUrlQuery>

QNetworkRequest RemoteLogin::pageRequest(quint16 port)
{
    QUrl url(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port));
    if (!s_token.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("token"), s_token);
        url.setQuery(query);
    }
    return QNetworkRequest(url);
}

QList<QByteArray> RemoteLogin::oscGreeting()
{
    QList<QByteArray> datagrams;
    QVariantList subscribe;
    if (!s_token.isEmpty()) {
        datagrams << OscCodec::encode(QStringLiteral("/auth"), {s_token});
        subscribe << s_token;
    }
    datagrams << OscCodec::encode(QStringLiteral("/subscribe"), subscribe);
    return datagrams;
}
