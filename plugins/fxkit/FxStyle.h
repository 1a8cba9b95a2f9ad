#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;

// The look the effect panels share with the editor's skin: its colours, a
// condensed caption font, and the drawing of panel backgrounds and section
// frames.
namespace FxStyle {

QFont captionFont(int pixelSize, bool bold = true);

// The anodised panel surface over `rect`.
void paintPanel(QPainter &p, const QRect &rect);
// A recessed section frame with its caption engraved at the top left.
void paintSection(QPainter &p, const QRect &rect, const QString &caption, const QColor &accent);
// A black display well.
void paintWell(QPainter &p, const QRect &rect);
// The product title plate: `name` in large letters, `maker` small beside it.
void paintTitle(QPainter &p, const QRect &rect, const QString &name, const QString &subtitle,
                const QColor &accent);

} // namespace FxStyle
