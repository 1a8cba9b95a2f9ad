/*
 * Gathers installed versions as packed integers that can be compared directly. collect() takes the
 * firmware texts by position and reads the application and driver texts from system-wide settings,
 * then passes each through packVersionText(), which has no failure result: what it cannot read
 * stays 0.
 */
#include "update/InstalledVersions.h"

#include "app/ControlPanelLauncher.h"
#include "app/PreferenceKeys.h"
#include "update/UpdateSettings.h"

#include <QRegularExpression>
#include <QSettings>

// "V1.02" with two components gives 0x01020000, and "1.6.2" with three gives 0x01060200.
uint32_t InstalledVersions::packVersionText(const QString &text, int components)
{
    static const QRegularExpression versionMark(QStringLiteral("V[0-9].[0-9]"));
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));

    QString rest = text;
    const QRegularExpressionMatch mark = versionMark.match(text);
    if (mark.hasMatch())
        rest = text.mid(mark.capturedStart() + 1);

    uint32_t packed = 0;
    for (int i = 0; i < components && i < 3; ++i) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        QString piece = dot < 0 ? rest : rest.left(dot);
        const qsizetype cut = piece.indexOf(letter);
        if (cut >= 0)
            piece.truncate(cut);
        bool ok = false;
        const uint number = piece.toUInt(&ok, 10);
        // The mask keeps a large number out of its neighbour's byte, at the price of its upper
        // bits: 300 is stored as 44.
        if (ok)
            packed |= (number & 0xFFu) << (24 - 8 * i);
        // Once the text runs out, the remaining pieces are empty and their bytes stay 0.
        rest = dot < 0 ? QString() : rest.mid(dot + 1);
    }
    return packed;
}

InstalledVersions InstalledVersions::collect(const QStringList &firmwareTexts)
{
    InstalledVersions versions;
    // Stops at three so that extra texts cannot reach the driver and application slots; missing
    // texts leave 0.
    for (int part = 0; part < 3 && part < firmwareTexts.size(); ++part)
        versions[part] = packVersionText(firmwareTexts.at(part), 2);

    // The application first, then the driver, as their installers record them.
    const QSettings application(QSettings::NativeFormat, QSettings::SystemScope,
                                QLatin1String(PreferenceKeys::kOrganisation),
                                QLatin1String(UpdateSettings::kApplicationRecord));
    versions[Application] = packVersionText(
        application.value(QLatin1String(UpdateSettings::kVersionValue)).toString(), 3);
    const QSettings driver(QSettings::NativeFormat, QSettings::SystemScope,
                           QLatin1String(ControlPanelLauncher::kOrganisation),
                           QLatin1String(ControlPanelLauncher::kApplication));
    versions[Driver] = packVersionText(
        driver.value(QLatin1String(UpdateSettings::kDriverVersionValue)).toString(), 3);
    return versions;
}
