/*
 * Binds QSettings to the editor's own per-user store, so callers supply only keys.
 */
#include "MySettings.h"

#include "app/PreferenceKeys.h"

MySettings::MySettings()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, PreferenceKeys::kOrganisation,
                PreferenceKeys::kApplication)
{}

MySettings::~MySettings() = default;
