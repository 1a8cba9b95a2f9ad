/*
 * Turns hexadecimal version values into display text: "01020000" becomes "V1.02" for firmware and
 * "V1.2.0" otherwise. A part that isn't a number is shown as version zero.
 */
#include "update/VersionText.h"

#include <QStringList>

QString versionText(const QString &version, bool isFirmware)
{
    QStringList shown;
    for (const QString &part : version.split(QLatin1Char('/'))) {
        bool ok = false;
        uint v = part.trimmed().toUInt(&ok, 16);
        if (!ok)
            v = 0;
        if (isFirmware)
            shown << QString::asprintf("V%u.%02u", v >> 24, (v >> 16) & 0xFF);
        else
            shown << QString::asprintf("V%u.%u.%u", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF);
    }
    return shown.join(QLatin1Char('/'));
}
