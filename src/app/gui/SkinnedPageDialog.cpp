/*
 * A frameless dialog that paints its own border, title strip and captioned panels, and can be
 * dragged by that strip. setCaptions() stores what paintEvent() later draws, while label() adds
 * text as child widgets on top. The three mouse handlers share a press position and a drag flag.
 * Closing the dialog deletes it, so it must be created on the heap and not be used through a plain
 * pointer afterwards.
 */
#include "app/SkinnedPageDialog.h"

#include "app/SharedFonts.h"
#include "controls/PushButtonController.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

const QColor kBackground(0x1b, 0x1c, 0x1f);
const QColor kPanel(0x26, 0x27, 0x2b);
const QColor kEdge(0x0a, 0x0a, 0x0b);
const QColor kAccent(0x2e, 0xa8, 0xe6);
const QColor kText(0xe8, 0xe9, 0xeb);
const QColor kDimText(0xa6, 0xa8, 0xad);
const QColor kWarning(0xff, 0x6b, 0x6f);

constexpr int kTitleHeight = 28;

} // namespace

SkinnedPageDialog::SkinnedPageDialog(const QSize &size, const QString &closeName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFixedSize(size);
    setAttribute(Qt::WA_DeleteOnClose);
    m_close = new PushButtonController(this, QPoint(size.width() - 26, 4),
                                       QStringLiteral(":/images/kx_btn_close.png"), true);
    m_close->setObjectName(closeName);
    m_close->setToolTip(tr("Close"));
    connect(m_close, qOverload<>(&PushButtonController::clicked), this, &QDialog::close);
}

QColor SkinnedPageDialog::dimTextColour()
{
    return kDimText;
}

QColor SkinnedPageDialog::warningColour()
{
    return kWarning;
}

void SkinnedPageDialog::setCaptions(const QString &title, const QList<Panel> &panels)
{
    m_title = title;
    m_panels = panels;
    update();
}

// The new label is a child of the dialog, which deletes it. `bright` picks the font and the colour
// together; the palette is copied from the label so that only its text role changes.
QLabel *SkinnedPageDialog::label(const QRect &geometry, const QString &text, bool bright)
{
    auto *label = new QLabel(text, this);
    label->setGeometry(geometry);
    label->setFont(bright ? SharedFonts::bold10() : SharedFonts::regular8());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, bright ? kText : kDimText);
    label->setPalette(palette);
    return label;
}

void SkinnedPageDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(kEdge);
    // drawRect() with a one-pixel pen covers one pixel more than the rectangle's width and height.
    // Without the -1, the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QLinearGradient title(0, 0, 0, kTitleHeight);
    title.setColorAt(0, QColor(0x33, 0x35, 0x3a));
    title.setColorAt(1, QColor(0x22, 0x23, 0x27));
    // Inset by one pixel to leave the border visible; it fills rows 1 to 27, the end of the strip
    // that accepts drags.
    painter.fillRect(QRect(1, 1, width() - 2, kTitleHeight - 1), title);
    painter.fillRect(QRect(10, 7, 4, 15), kAccent);
    painter.setFont(SharedFonts::bold10());
    painter.setPen(kText);
    painter.drawText(QRect(22, 0, 300, kTitleHeight), Qt::AlignVCenter, m_title);

    // Panels are painted in list order, so a later one covers an earlier one where they overlap.
    for (const Panel &panel : m_panels) {
        painter.fillRect(panel.rect, kPanel);
        painter.setPen(kEdge);
        painter.drawRect(panel.rect.adjusted(0, 0, -1, -1));
        painter.fillRect(QRect(panel.rect.left() + 6, panel.rect.top() + 6, 3, 11), kAccent);
        painter.setPen(kText);
        painter.setFont(SharedFonts::bold7());
        painter.drawText(QRect(panel.rect.left() + 14, panel.rect.top() + 2, 300, 18),
                         Qt::AlignVCenter, panel.caption);
    }
}

void SkinnedPageDialog::mousePressEvent(QMouseEvent *event)
{
    // Kept relative to the dialog's top-left corner, as the move handler subtracts it from the
    // global cursor position. Pressed at (50, 10) and dragged to global (650, 310), the window
    // goes to (600, 300).
    m_pressPos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_pressPos.y() < kTitleHeight) {
        // Where the window system moves windows itself (Wayland), it must.
        if (windowHandle() && windowHandle()->startSystemMove())
            return;
        // Reached only when the system declines the move; otherwise two mechanisms would be moving
        // the same window.
        m_dragging = true;
    }
    QDialog::mousePressEvent(event);
}

void SkinnedPageDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The button state is checked as well as the flag, so a missed release does not leave the
    // window following the cursor.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_pressPos);
    QDialog::mouseMoveEvent(event);
}

void SkinnedPageDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}
