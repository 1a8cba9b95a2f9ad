/*
 * Defines the log categories with a threshold of QtWarningMsg, so debug and info output stays off
 * until logging rules enable it. A new category needs its definition here and its declaration in
 * the header.
 */
#include "device/LogCategories.h"

Q_LOGGING_CATEGORY(lcApp, "kx460.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcState, "kx460.state", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "kx460.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcScenes, "kx460.scenes", QtWarningMsg)
Q_LOGGING_CATEGORY(lcInstance, "kx460.instance", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHandOver, "kx460.handover", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFonts, "kx460.fonts", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSkin, "kx460.skin", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRemote, "kx460.remote", QtWarningMsg)
