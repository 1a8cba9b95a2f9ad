#pragma once

#include <QString>

// A package version as the update dialog shows it: each "/"-separated
// hexadecimal part as "V1.02" (firmware: two top bytes) or "V1.6.2" (three
// top bytes), joined by "/".
QString versionText(const QString &version, bool isFirmware);
