/*
 * Turns a few dark colour constants into a full QPalette and installs it together with the Fusion
 * style. palette() only computes and returns a value, so it can be called without changing the
 * application; apply() is the part with side effects.
 */
#include "app/SkinLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The panel and its wells (as in the pictures).
const QColor kSurface(48, 49, 53);
const QColor kRaised(64, 66, 71);
const QColor kWell(24, 24, 26);
const QColor kWellAlternate(34, 35, 38);
const QColor kText(226, 228, 231);
const QColor kTextDim(160, 162, 167);
const QColor kDisabledText(112, 114, 118);
// The highlight blue darkened so that white text on it stays legible.
const QColor kHighlight(12, 112, 142);
const QColor kLink(72, 200, 235);

} // namespace

QPalette SkinLook::palette()
{
    QPalette p;
    // Roles are set for each group explicitly, so active and inactive windows look the same and
    // only the text and highlight roles change when disabled.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? kDisabledText : kText;
        p.setColor(group, QPalette::Window, kSurface);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, kWell);
        p.setColor(group, QPalette::AlternateBase, kWellAlternate);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::PlaceholderText, kTextDim);
        p.setColor(group, QPalette::Button, kRaised);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Highlight, disabled ? kRaised : kHighlight);
        p.setColor(group, QPalette::HighlightedText, disabled ? kDisabledText : QColor(Qt::white));
        p.setColor(group, QPalette::ToolTipBase, kWell);
        p.setColor(group, QPalette::ToolTipText, kText);
        p.setColor(group, QPalette::Link, kLink);
        p.setColor(group, QPalette::LinkVisited, kLink.darker(120));
        // Fusion draws bevels from these.
        p.setColor(group, QPalette::Light, kRaised.lighter(130));
        p.setColor(group, QPalette::Midlight, kRaised.lighter(112));
        p.setColor(group, QPalette::Mid, kSurface.darker(120));
        // The factors are percentages: darker(160) divides the brightness by 1.6, taking the
        // surface's strongest component from 53 to about 33.
        p.setColor(group, QPalette::Dark, kSurface.darker(160));
        p.setColor(group, QPalette::Shadow, QColor(8, 8, 9));
    }
    return p;
}

void SkinLook::apply(QApplication &application)
{
    // create() returns null for an unknown style; the current style then stays and the palette is
    // still applied. QApplication takes ownership of the style object.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // Set after the style, so that these colours have the last word over the style's own standard
    // palette.
    application.setPalette(palette());
}
