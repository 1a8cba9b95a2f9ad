/*
 * Scrolls a fixed list of text lines up through a small framed panel. A timer started in the
 * constructor calls advance() on each tick, which moves one shared pixel offset and asks for a
 * repaint. Painting then derives every line's position and opacity from that offset, so a new pass
 * begins simply when the offset wraps to 0.
 */
#include "update/EasterEgg.h"

#include "app/SharedFonts.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLineHeight = 18;
constexpr int kFadeBand = 60; // pixels over which a line fades at either edge
const QColor kPanel(17, 17, 17);
const QColor kFrame(70, 70, 70);
const QColor kText(0x99, 0x99, 0x99);

} // namespace

EasterEgg::EasterEgg(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EasterEgg"));
    resize(kSize);
    setFont(SharedFonts::expanded8());
    m_lines = {
        QStringLiteral("ctrlDesk KX460"),
        QString(),
        QStringLiteral("editor, virtual device and driver"),
        QStringLiteral("for the KX460 on Linux"),
        QString(),
        QStringLiteral("built on"),
        QStringLiteral("Qt 6"),
        QStringLiteral("libcurl"),
        QStringLiteral("minizip and zlib"),
        QStringLiteral("libsodium"),
        QString(),
        QStringLiteral("typefaces"),
        QStringLiteral("DejaVu Sans"),
        QStringLiteral("IPAGothic"),
        QString(),
        QStringLiteral("thanks to everyone who plugged,"),
        QStringLiteral("unplugged and re-plugged"),
        QStringLiteral("the virtual KX460 a thousand times"),
        QString(),
        QStringLiteral("Varnak"),
    };
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &EasterEgg::advance);
    m_timer.start();
}

// With 20 lines and a height of 230 this gives 230 + 20 * 18 = 590 steps, about 29.5 seconds at 50
// ms each.
int EasterEgg::passLength() const
{
    // From the first line entering at the bottom to the last one leaving at the top.
    return height() + int(m_lines.size()) * kLineHeight;
}

int EasterEgg::lineY(int line) const
{
    return height() + line * kLineHeight - m_offset;
}

void EasterEgg::advance()
{
    m_offset = (m_offset + 1) % passLength();
    update();
}

double EasterEgg::opacityAt(int y) const
{
    // The nearer edge decides: in a height of 230, y 30 and y 200 both give 30 / 60 = 0.5.
    const int fromEdge = std::min(y, height() - y);
    if (fromEdge <= 0)
        return 0.0;
    return std::min(1.0, double(fromEdge) / kFadeBand);
}

void EasterEgg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPanel);
    painter.setPen(kFrame);
    // A one-pixel outline is drawn one pixel past the rectangle's size, so it is shrunk to keep
    // the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    for (int line = 0; line < m_lines.size(); ++line) {
        const int top = lineY(line);
        const double opacity = opacityAt(top + kLineHeight / 2);
        if (opacity <= 0.0 || m_lines.at(line).isEmpty())
            continue;
        QColor colour = kText;
        colour.setAlphaF(float(opacity));
        painter.setPen(colour);
        painter.drawText(QRect(0, top, width(), kLineHeight), Qt::AlignCenter, m_lines.at(line));
    }
}
