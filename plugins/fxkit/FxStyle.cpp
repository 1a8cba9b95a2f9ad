/*
 * Draws the shared parts of the effect panels with the skin's colours: surface, section frames,
 * display wells and title. The functions keep no state and work directly on the caller's painter.
 * The section, well and title functions restore the painter's settings afterwards; paintPanel()
 * doesn't, and leaves its last pen set.
 */
#include "FxStyle.h"

#include "SkinColours.h"

#include <QLinearGradient>
#include <QPainter>

namespace FxStyle {

QFont captionFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels keeps captions in step with layouts that are also given in pixels.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void paintPanel(QPainter &p, const QRect &rect)
{
    QLinearGradient surface(rect.topLeft(), rect.bottomLeft());
    surface.setColorAt(0, SkinColours::kPanelTop);
    surface.setColorAt(1, SkinColours::kPanelBottom);
    p.fillRect(rect, surface);
    p.setPen(SkinColours::kEdgeLight);
    p.drawLine(rect.topLeft(), rect.topRight());
    p.setPen(SkinColours::kEdgeDark);
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void paintSection(QPainter &p, const QRect &rect, const QString &caption, const QColor &accent)
{
    p.save();
    // Without antialiasing the one-pixel edges stay sharp, even if the caller has turned it on.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect, SkinColours::kPanelDark);
    // Dark edges at the top and left with light ones at the bottom and right make the frame look
    // sunk. The light lines come last and so own the corners they share with the dark ones.
    p.setPen(SkinColours::kEdgeDark);
    p.drawLine(rect.topLeft(), rect.topRight());
    p.drawLine(rect.topLeft(), rect.bottomLeft());
    p.setPen(SkinColours::kEdgeLight);
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    p.drawLine(rect.topRight(), rect.bottomRight());
    // The caption sits on a short accent bar, as the strips' headers do.
    p.fillRect(QRect(rect.left() + 1, rect.top() + 1, rect.width() - 2, 2), accent);
    p.setFont(captionFont(10));
    p.setPen(SkinColours::kCaption);
    // The text box covers rows 4 to 17 of the section, clear of the accent bar in rows 1 and 2.
    p.drawText(QRect(rect.left() + 6, rect.top() + 4, rect.width() - 12, 14),
               Qt::AlignLeft | Qt::AlignVCenter, caption);
    p.restore();
}

void paintWell(QPainter &p, const QRect &rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect, SkinColours::kWell);
    p.setPen(SkinColours::kWellShadow);
    p.drawLine(rect.topLeft(), rect.topRight());
    p.drawLine(rect.topLeft(), rect.bottomLeft());
    p.setPen(SkinColours::kEdgeLight.darker(130));
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.restore();
}

void paintTitle(QPainter &p, const QRect &rect, const QString &name, const QString &subtitle,
                const QColor &accent)
{
    p.save();
    p.setFont(captionFont(17));
    p.setPen(SkinColours::kTitle);
    // The name is measured while its own font is set, because the subtitle starts 10 pixels after
    // its right edge. With the plate at x = 10 and a name 120 wide, that edge is 129 and the
    // subtitle starts at 139.
    const QRect nameRect = p.boundingRect(rect, Qt::AlignLeft | Qt::AlignVCenter, name);
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, name);
    p.setFont(captionFont(10, false));
    p.setPen(accent);
    p.drawText(QRect(nameRect.right() + 10, rect.top(), rect.width() - nameRect.width() - 10,
                     rect.height()),
               Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    p.restore();
}

} // namespace FxStyle
