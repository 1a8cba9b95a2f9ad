#pragma once

#include "CaptionRecord.h"
#include "FontKit.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

// Drawing primitives shared by every picture: panel surfaces, wells, bevels, screws and
// captions. All coordinates are picture pixels at scale 1; the painter carries the scale.
class PanelKit
{
public:
    PanelKit(QPainter &painter, const FontKit &fonts, const QString &pictureName);

    QPainter &painter() { return m_p; }
    const FontKit &fonts() const { return m_fonts; }

    void fill(const QRect &r, const QColor &c);
    void gradient(const QRect &r, const QColor &top, const QColor &bottom);
    void hline(int x1, int x2, int y, const QColor &c);
    void vline(int x, int y1, int y2, const QColor &c);
    void frame(const QRect &r, const QColor &c);
    // Light top-left and dark bottom-right edges (raised), or the reverse (sunk).
    void bevel(const QRect &r, const QColor &topLeft, const QColor &bottomRight);

    // The dark anodised surface with a faint brushed grain.
    void panel(const QRect &r);
    // A sunken black well; the inner rectangle is r shrunk by one pixel.
    void well(const QRect &r, const QColor &inside = QColor(13, 13, 14));
    // A sunken groove around r (r itself is left untouched).
    void recessAround(const QRect &r);
    // A raised plate, slightly lighter than the panel.
    void plate(const QRect &r);
    // A section box with its title in the top band.
    void section(const QRect &r, const QString &title);
    void screw(const QPointF &centre, qreal radius);

    // Draws a caption in r; shrinks the size down to the minimum to make it fit and throws
    // std::runtime_error when even the minimum does not fit.
    void caption(const QRect &r, const QString &text, FontKit::Face face, int pixelSize,
                 const QColor &colour, Qt::Alignment align = Qt::AlignCenter);
    // Width of a caption at the size it would be drawn with.
    int captionWidth(const QString &text, FontKit::Face face, int pixelSize) const;

    // Where captions are recorded as they are drawn (none: not recorded), and the row
    // being drawn.
    void setCaptionLog(CaptionLog *log) { m_log = log; }
    void setRow(int row) { m_row = row; }
    // Captions drawn while this is set belong to a disabled state or a logotype.
    void setIncidentalCaptions(bool incidental) { m_incidental = incidental; }

private:
    void record(const QRect &box, const QString &text, const QRect &ink, const QColor &colour);

    QPainter &m_p;
    const FontKit &m_fonts;
    QString m_pictureName;
    CaptionLog *m_log = nullptr;
    int m_row = 0;
    bool m_incidental = false;
};
