/*
 * Reads the update settings from the preferences and makes them usable: blank entries fall back to
 * the built-in default, and list entries that don't decode to a key are dropped. Nothing is
 * cached, so each call reads afresh.
 */
#include "update/UpdateSettings.h"

#include "app/MySettings.h"

#include <QStringList>

namespace UpdateSettings {

QString server()
{
    const QString value = MySettings().value(QLatin1String(kServerKey)).toString().trimmed();
    return value.isEmpty() ? QLatin1String(kServerDefault) : value;
}

QString documentAddress()
{
    QString base = server();
    // The document path brings its own leading slash, so all trailing ones are removed.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1String(kDocumentPath);
}

QList<QByteArray> signingKeys()
{
    QList<QByteArray> keys;
    const QStringList texts = MySettings().value(QLatin1String(kSigningKeysKey)).toStringList();
    for (const QString &text : texts) {
        const auto decoded = QByteArray::fromBase64Encoding(
            text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Strict decoding rejects stray characters instead of skipping them.
        if (decoded && decoded.decoded.size() == 32)
            keys.append(decoded.decoded);
    }
    return keys;
}

QString elevationCommand()
{
    const QString value = MySettings().value(QLatin1String(kElevationKey)).toString().trimmed();
    return value.isEmpty() ? QLatin1String(kElevationDefault) : value;
}

} // namespace UpdateSettings
