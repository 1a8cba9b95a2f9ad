/*
 * Deletes the view, so the record must go before its parent window.
 */
#include "effects/EffectPlugin.h"

#include <QWidget>

EffectPlugin::~EffectPlugin()
{
    delete view;
}
