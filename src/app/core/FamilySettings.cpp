/*
 * Reads the settings shared by the editor family. Both getters go through readValue(), which opens
 * the user-scope store on each call and returns the caller's fallback for a missing key.
 */
#include "FamilySettings.h"

#include "app/PreferenceKeys.h"

#include <QSettings>

namespace FamilySettings {

namespace {

QVariant readValue(const char *key, const QVariant &fallback)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, PreferenceKeys::kOrganisation,
                    PreferenceKeys::kFamilyApplication);
    return store.value(QLatin1String(key), fallback);
}

} // namespace

int useDriver()
{
    // toInt() gives 0 for a value that is not a number.
    return readValue(PreferenceKeys::kUseDriver, PreferenceKeys::kUseDriverDefault).toInt();
}

QString devicePrefix()
{
    const QString fromEnvironment = qEnvironmentVariable(PreferenceKeys::kDevicePrefixEnvironment);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString stored = readValue(PreferenceKeys::kDevicePrefix, QString()).toString();
    // An entry stored as empty text also gets the default, which readValue()'s fallback alone
    // would not cover.
    return stored.isEmpty() ? QString::fromLatin1(PreferenceKeys::kDevicePrefixDefault) : stored;
}

} // namespace FamilySettings
