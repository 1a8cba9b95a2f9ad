/*
 * Paints menus and menu bars in its own colours and leaves the rest to Fusion. drawControl() hands
 * each item to drawMenuItem() or drawMenuBarItem(), and a menu row is built from back to front:
 * background, highlight, icon or check box, text, shortcut, arrow. Only the menu bar's item height
 * is adjusted here; the size of menu rows stays with the base style, so the columns laid out here
 * have to fit into it.
 */
#include "controls/CMenuStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace {

// Distances in pixels. In a row without wide icons the text starts at 20 + 5 = 25 from the left,
// and the last 14 on the right stay free of text and shortcut for the submenu arrow.
constexpr int kMinimumCheckColumn = 20;
constexpr int kTextGap = 5;
constexpr int kTextTop = 2;
constexpr int kRightReserve = 14;
constexpr int kCheckBoxSize = 9;
constexpr int kMinimumMenuBarItemHeight = 12;

} // namespace

// QProxyStyle takes ownership of the Fusion style passed to it.
CMenuStyle::CMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void CMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_FrameMenu:
        painter->save();
        painter->setPen(Qt::white);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both
        // are cut by 1 to keep the right and bottom edges inside.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    case PE_PanelMenuBar:
        // Paints nothing, so whatever lies behind the menu bar stays visible.
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void CMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    // Null when the option is of another type; the element then goes to the base style.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element == CE_MenuItem && item) {
        // Items can share one painter, so pen and font are put back before the next one is drawn.
        painter->save();
        drawMenuItem(item, painter, widget);
        painter->restore();
        return;
    }
    if (element == CE_MenuBarItem && item) {
        painter->save();
        drawMenuBarItem(item, painter, widget);
        painter->restore();
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize CMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                   const QSize &contentsSize, const QWidget *widget) const
{
    if (type == CT_MenuBarItem) {
        QSize size = contentsSize;
        // The minimum applies to the contents, before the base style adds its own margins, so the
        // finished item can be taller than 12.
        size.setHeight(std::max(size.height(), kMinimumMenuBarItemHeight));
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

// With the hint off the ampersand is still taken out of the text and only the underline is
// missing.
int CMenuStyle::mnemonicFlag(const QStyleOption *option, const QWidget *widget) const
{
    return proxy()->styleHint(SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic
                                                                    : Qt::TextHideMnemonic;
}

void CMenuStyle::drawMenuItem(const QStyleOptionMenuItem *item, QPainter *painter,
                              const QWidget *widget) const
{
    const QRect rect = item->rect;
    painter->fillRect(rect, itemBackground());
    // A separator has none of the columns below, so it leaves before they are worked out.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        drawSeparator(item, painter);
        return;
    }

    const bool enabled = item->state & State_Enabled;
    const bool active = (item->state & State_Selected) || (item->state & State_Sunken);
    if (active)
        painter->fillRect(rect.adjusted(1, 1, -2, -1),
                          enabled ? selectedBackground() : disabledSelectedBackground());

    // maxIconWidth is the widest icon of the whole menu, so the texts of all its rows line up,
    // including those without an icon.
    const int checkColumn = std::max(item->maxIconWidth, kMinimumCheckColumn);
    const bool checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;
    // An icon takes the place of the check box. A checked item then shows its state by the icon's
    // On picture and a shift of one pixel right and down.
    if (!item->icon.isNull()) {
        const int size = proxy()->pixelMetric(PM_SmallIconSize, item, widget);
        const QIcon::Mode mode = !enabled ? QIcon::Disabled
            : active                      ? QIcon::Active
                                          : QIcon::Normal;
        const QPixmap pixmap = item->icon.pixmap(
            QSize(size, size), painter->device() ? painter->device()->devicePixelRatioF() : 1.0,
            mode, item->checked ? QIcon::On : QIcon::Off);
        // Centring needs painter units, not device pixels: a pixmap of 32 pixels at ratio 2 counts
        // as 16.
        const QSize shown = pixmap.deviceIndependentSize().toSize();
        QRect target(QPoint(0, 0), shown);
        target.moveCenter(QRect(rect.left(), rect.top(), checkColumn, rect.height()).center());
        if (checkable && item->checked)
            target.translate(1, 1);
        painter->drawPixmap(target.topLeft(), pixmap);
    } else if (checkable) {
        drawCheckBox(item, painter);
    }

    QColor textColour = Qt::black;
    if (enabled)
        textColour = active ? QColor(Qt::white) : enabledText();
    QFont font = item->font;
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    painter->setFont(font);
    painter->setPen(textColour);

    QString text = item->text;
    QString shortcut;
    // Qt passes caption and shortcut in one string with a tab between them: "Save\tCtrl+S" becomes
    // "Save" and "Ctrl+S".
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        shortcut = text.mid(tab + 1);
        text = text.left(tab);
    }
    const int textLeft = rect.left() + checkColumn + kTextGap;
    // right() is the last pixel inside, hence the + 1. For a row of x 0 to 199 with 50 reserved
    // for shortcuts, the text gets 200 - 25 - 50 - 14 = 111 pixels, 25 to 135. The shortcut starts
    // at 136 and gets 199 - 14 - 135 = 50, just what was reserved. Both widths stop at 0 in a very
    // narrow menu.
    const int textWidth = rect.right() + 1 - textLeft - item->reservedShortcutWidth - kRightReserve;
    const QRect textRect(textLeft, rect.top() + kTextTop, std::max(0, textWidth),
                         rect.height() - kTextTop);
    const int flags = int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip
        | mnemonicFlag(item, widget);
    painter->drawText(textRect, flags, text);
    if (!shortcut.isEmpty()) {
        const QRect shortcutRect(textRect.right() + 1, textRect.top(),
                                 std::max(0, rect.right() - kRightReserve - textRect.right()),
                                 textRect.height());
        painter->drawText(shortcutRect, flags, shortcut);
    }

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // Half the row height: a row of 22 gets an arrow of 11 that begins 13 pixels left of the
        // last one, within the 14 kept free.
        const int arrowSize = std::max(1, rect.height() / 2);
        QStyleOptionMenuItem arrow = *item;
        arrow.rect = QRect(rect.right() - arrowSize - 2,
                           rect.top() + (rect.height() - arrowSize) / 2, arrowSize, arrowSize);
        // The selected and sunken states are left out, so highlighting the row doesn't alter the
        // arrow.
        arrow.state = enabled ? State_Enabled : State_None;
        // The base style takes the arrow's colour from the palette, so the likely roles are all
        // set to white, on the copy only.
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::Light}) {
            arrow.palette.setColor(role, Qt::white);
        }
        proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
}

void CMenuStyle::drawSeparator(const QStyleOptionMenuItem *item, QPainter *painter) const
{
    const QRect rect = item->rect;
    int lineLeft = rect.left() + kTextGap;
    painter->setPen(enabledText());
    if (!item->text.isEmpty()) {
        painter->setFont(item->font);
        const QFontMetrics metrics(item->font);
        const int width = metrics.horizontalAdvance(item->text);
        painter->drawText(QRect(rect.left() + kTextGap, rect.top(), width, rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                          item->text);
        // The line begins after the title: a title 40 wide in a row of x 0 to 199 gives 5 + 40 + 5
        // = 50, and the line runs to 194. Without a title it starts at 5.
        lineLeft += width + kTextGap;
    }
    const int y = rect.top() + rect.height() / 2;
    const int lineRight = rect.right() - kTextGap;
    // A title that fills the row leaves no room; the line would otherwise run backwards into it.
    if (lineRight >= lineLeft)
        painter->drawLine(lineLeft, y, lineRight, y);
}

void CMenuStyle::drawCheckBox(const QStyleOptionMenuItem *item, QPainter *painter) const
{
    const QRect rect = item->rect;
    const bool enabled = item->state & State_Enabled;
    // An enabled item already looks checked while it is held down.
    const bool checked = item->checked || ((item->state & State_Sunken) && enabled);
    // The 4 is half of the box's 9 pixels rounded down, which centres it: in a row of 22 starting
    // at 0 it covers y 7 to 15, around the middle at 11.
    const QRect box(rect.left() + 9, rect.top() + rect.height() / 2 - 4, kCheckBoxSize,
                    kCheckBoxSize);
    painter->fillRect(box, checked ? selectedBackground() : QColor(114, 115, 115));
    // Covers all but a one-pixel border of the first fill. The marks are centred in the 9 pixels:
    // 2 + 5 + 2 when checked, 3 + 3 + 3 when not.
    painter->fillRect(box.adjusted(1, 1, -1, -1), Qt::black);
    if (checked)
        painter->fillRect(QRect(box.left() + 2, box.top() + 2, 5, 5), QColor(50, 249, 250));
    else
        painter->fillRect(QRect(box.left() + 3, box.top() + 3, 3, 3), QColor(50, 50, 50));
}

void CMenuStyle::drawMenuBarItem(const QStyleOptionMenuItem *item, QPainter *painter,
                                 const QWidget *widget) const
{
    const bool enabled = item->state & State_Enabled;
    // Only a selected, enabled item gets a background; otherwise the bar behind it shows through.
    if (enabled && (item->state & State_Selected))
        painter->fillRect(item->rect, Qt::black);
    if (!item->icon.isNull()) {
        const int size = proxy()->pixelMetric(PM_SmallIconSize, item, widget);
        const QPixmap pixmap =
            item->icon.pixmap(QSize(size, size), 1.0, enabled ? QIcon::Normal : QIcon::Disabled);
        QRect target(QPoint(0, 0), pixmap.deviceIndependentSize().toSize());
        target.moveCenter(item->rect.center());
        painter->drawPixmap(target.topLeft(), pixmap);
        // An item with an icon shows the icon alone, and its text is not drawn.
        return;
    }
    painter->setFont(item->font);
    painter->setPen(enabled ? QColor(Qt::white) : QColor(0, 40, 57));
    painter->drawText(item->rect,
                      Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip
                          | mnemonicFlag(item, widget),
                      item->text);
}
