#pragma once

#include <QSettings>

// The editor's per-user preference store: organisation "Varnak", application
// "ctrlDesk KX460", native format. Create one where it is needed; keys are in
// app/PreferenceKeys.h.
class MySettings : public QSettings
{
    Q_OBJECT

public:
    MySettings();
    ~MySettings() override;
};
