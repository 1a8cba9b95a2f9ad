/*
 * Builds the frameless window, background, buttons and slot lists that the scene dialogs share,
 * and lets the user drag the window by a strip. A press of the left button inside m_dragStrip
 * starts the drag, moves with that button held feed it, and a release ends it, with m_drag keeping
 * the state between the three handlers. Each handler also passes the event on to QDialog.
 */
#include "scenes/SkinnedDialog.h"

#include "app/SharedFonts.h"
#include "controls/AccessibleGroup.h"
#include "controls/ListBox.h"
#include "controls/PushButtonController.h"
#include "controls/SkinPixmaps.h"

#include <QMouseEvent>

SkinnedDialog::SkinnedDialog(const QSize &size, const QString &backgroundPath,
                             const QRect &dragStrip)
    : QDialog(nullptr,
              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint),
      m_dragStrip(dragStrip)
{
    // The dialog has no parent and deletes itself on close, so it must be created with new and its
    // pointer not used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    // Each dialog sets its name (else the window title is heard).
    AccessibleGroup::mark(this, QString(), QAccessible::Dialog);
    setFixedSize(size);

    QPalette palette = this->palette();
    const QBrush background(SkinPixmaps::pixmap(backgroundPath));
    // All three groups get the picture, so it stays when the window loses activation or is
    // disabled.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, background);
    setPalette(palette);
    setAutoFillBackground(true);
}

PushButtonController *SkinnedDialog::createButton(const QPoint &topLeft, const QString &picturePath,
                                                  const QString &name)
{
    auto *button = new PushButtonController(this, topLeft, picturePath, true);
    button->setObjectName(name);
    return button;
}

ListBox *SkinnedDialog::createSlotList(const QRect &geometry, const QString &itemPicturePath,
                                       const QString &name)
{
    auto *list = new ListBox(this, geometry);
    list->setObjectName(name);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Window, QColor(186, 186, 186));
    list->setPalette(palette);
    list->setAutoFillBackground(true);
    list->setFont(SharedFonts::bold10());
    // Item i: (0, 16i)-(188, 16i + 14), its number in (0, 16i)-(20, 16i + 14),
    // its text in (26, 16i + 1)-(185, 16i + 13).
    list->setItemPicture(itemPicturePath, QPoint(0, 0), QRect(0, 0, 21, 15), QRect(26, 1, 160, 13),
                         1);
    list->setItemTextColour(QColor(153, 153, 153));
    list->setHighlightedTextColour(QColor(255, 255, 255));
    // Row 0 shows number 1, matching the row + 1 the dialogs use as scene number.
    list->setFirstItemNumber(1);
    return list;
}

void SkinnedDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_dragStrip.contains(point))
        m_drag.press(this, point);
    QDialog::mousePressEvent(event);
}

void SkinnedDialog::mouseMoveEvent(QMouseEvent *event)
{
    // The position is global because local coordinates shift as the window itself moves.
    if (event->buttons() & Qt::LeftButton)
        m_drag.follow(this, event->globalPosition().toPoint());
    QDialog::mouseMoveEvent(event);
}

void SkinnedDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag.release();
    QDialog::mouseReleaseEvent(event);
}
