#pragma once

#include <QLoggingCategory>

// The program's log categories, all under "kx460.". Warnings and worse are
// printed by default; the rest is switched on with QT_LOGGING_RULES, for
// example QT_LOGGING_RULES="kx460.*.info=true" or "kx460.state.info=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)      // kx460.app: start, signals, shutdown
Q_DECLARE_LOGGING_CATEGORY(lcState)    // kx460.state: the device link's state lines
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // kx460.settings: the settings file
Q_DECLARE_LOGGING_CATEGORY(lcScenes)   // kx460.scenes: scene memory and files
Q_DECLARE_LOGGING_CATEGORY(lcInstance) // kx460.instance: single instance, scene-name channel
Q_DECLARE_LOGGING_CATEGORY(lcHandOver) // kx460.handover: the device hand-over with other programs
Q_DECLARE_LOGGING_CATEGORY(lcFonts)    // kx460.fonts
Q_DECLARE_LOGGING_CATEGORY(lcSkin)     // kx460.skin: pictures
Q_DECLARE_LOGGING_CATEGORY(lcRemote)   // kx460.remote: remote control
