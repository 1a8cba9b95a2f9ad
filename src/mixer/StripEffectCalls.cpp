/*
 * Answers the strips' effect calls with fixed results: no channel has an effect, the notifications
 * do nothing, and the one thing built is a plain widget showing a picture.
 */
#include "mixer/StripEffectCalls.h"

#include "controls/SkinPixmaps.h"

#include <QPalette>
#include <QWidget>

bool StripEffectCalls::hasEffect(SetupData *, int)
{
    return false;
}

void StripEffectCalls::repatchInsertPoint(SetupData *, int, int) {}

void StripEffectCalls::syncFromPatch(SetupData *, int) {}

void StripEffectCalls::prepareLinkChange(SetupData *, int, bool) {}

void StripEffectCalls::completeLinkChange(SetupData *, int, bool) {}

void StripEffectCalls::applyLinkState(SetupData *, int, bool) {}

QWidget *StripEffectCalls::createEffectModule(QWidget *strip, int, SetupData *)
{
    auto *module = new QWidget(strip);
    module->setObjectName(QStringLiteral("EffectModule"));
    // Both corners count, so the bay is 43 pixels wide and 50 high. The strip, as parent, owns the
    // widget.
    module->setGeometry(QRect(QPoint(2, 127), QPoint(44, 176)));
    QPalette pal = module->palette();
    pal.setBrush(QPalette::Window,
                 SkinPixmaps::pixmap(QStringLiteral(":/images/kx_back_effect.png")));
    module->setPalette(pal);
    // A child widget does not paint its Window brush by itself; without this the picture would not
    // appear.
    module->setAutoFillBackground(true);
    return module;
}

void StripEffectCalls::remapEffectModule(QWidget *) {}

void StripEffectCalls::effectModulePatchChanged(QWidget *, bool, quint32) {}
