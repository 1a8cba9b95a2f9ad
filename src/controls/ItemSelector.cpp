/*
 * Holds a list of items, shows the current one and opens a popup to pick another. A pick travels
 * from the list's selected signal through slotItemSelected to setCurrentIndex, which writes it to
 * the device; device reports enter the same function with writing off. The control counts as
 * pressed while its list is open, and the list's destroyMenuBox signal ends both states.
 */
#include "controls/ItemSelector.h"

#include "controls/ControlAccessibility.h"
#include "controls/ListPopup.h"
#include "controls/MenuBox.h"
#include "controls/PopupPlacement.h"
#include "controls/SkinPixmaps.h"
#include "device/ParamChangeEvent.h"

#include <QPainter>

namespace {

const QString kNoItemText = QStringLiteral("---");

} // namespace

ItemSelector::ItemSelector(QWidget *parent) : AbstractController(parent)
{
    ControlAccessibility::install();
    // A tab stop; Space or Return presses it (AbstractController). A click
    // leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

ItemSelector::~ItemSelector()
{
    // The list is a child window; it must not call back into a half-destroyed
    // control when it goes.
    if (m_list) {
        m_list->disconnect(this);
        delete m_list;
    }
    // Lists that are closing (deleted later) or held by a list frame are still
    // children; QWidget deletes them after this destructor has run.
    for (MenuBox *box : findChildren<MenuBox *>())
        box->disconnect(this);
}

void ItemSelector::addItem(const QString &text, bool italic, const QVariant &value)
{
    m_items.add(text, italic, value, fontMetrics());
    update();
}

void ItemSelector::clear()
{
    m_items.clear();
    // Reset directly, so nothing is written or announced. A stale index would make setCurrentIndex
    // reject the same index as unchanged after a refill.
    m_currentIndex = -1;
    m_currentText.clear();
    update();
}

void ItemSelector::setItemText(int index, const QString &text)
{
    if (!m_items.setText(index, text))
        return;
    // m_currentText is a copy of the item's text and has to be renewed with it.
    if (index == m_currentIndex) {
        m_currentText = text;
        update();
    }
}

void ItemSelector::setCurrentIndex(int index, bool write)
{
    // With three items -1 to 2 are accepted and 3 is ignored, so items must be added before a
    // report can select them.
    if (index < -1 || index >= count() || index == m_currentIndex)
        return;
    // Set before the write, so a report of the same index arriving during it returns at the check
    // above. Index -1 selects nothing and is not written.
    m_currentIndex = index;
    if (index != -1) {
        if (write)
            writeParameter(index);
        m_currentText = m_items.text(index);
    }
    update();
    ControlAccessibility::notifyTextChanged(this);
}

QString ItemSelector::shownText() const
{
    // Tests the index, not the text, because m_currentText keeps the old item's text after a
    // change to -1.
    if (count() == 0 || !m_items.contains(m_currentIndex))
        return kNoItemText;
    return m_currentText;
}

void ItemSelector::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ItemSelector::setListBackgroundImage(const QString &path)
{
    // The image is loaded in openList, so a new path takes effect with the next list opened.
    m_listBackgroundPath = path;
}

void ItemSelector::onParameterChanged(ParamChangeEvent *event)
{
    setCurrentIndex(event->value(), false);
}

void ItemSelector::drawCurrentText(QPainter *painter, const QRect &textRect)
{
    QFont font = this->font();
    if (m_items.contains(m_currentIndex) && m_items.at(m_currentIndex).italic)
        font.setItalic(true);
    // Must precede the elision below, which measures with the painter's font; italic text can
    // differ in width.
    painter->setFont(font);
    QColor pen = isEnabled() ? m_colours.text : m_colours.disabledText;
    if (!pen.isValid())
        pen = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                              QPalette::WindowText);
    painter->setPen(pen);
    const QString shown =
        painter->fontMetrics().elidedText(shownText(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, int(m_alignment), shown);
}

bool ItemSelector::canOpenList() const
{
    return isEnabled() && count() > 0;
}

void ItemSelector::slotOpenPopup()
{
    if (!isEnabled())
        return;
    m_pressed = true;
    update();
    if (!m_list)
        openList();
    // Nothing opened: the control does not stay pressed.
    if (!m_list) {
        m_pressed = false;
        update();
    }
}

void ItemSelector::openList()
{
    if (!canOpenList())
        return;
    ListPopup::Placement placement;
    placement.offset = m_listOffset;
    placement.listSize = m_listSize;
    placement.background = SkinPixmaps::pixmap(m_listBackgroundPath);
    placement.itemImage = m_itemImage;
    placement.alignment = m_listAlignment;
    adoptList(ListPopup::open(this, m_items, m_currentIndex, m_colours, placement));
}

void ItemSelector::adoptList(MenuBox *list)
{
    m_list = list;
    if (!list)
        return;
    // Without these connections a pick would not reach the control, and it would stay pressed
    // after the list had gone.
    connect(list, &MenuBox::selected, this, &ItemSelector::slotItemSelected);
    connect(list, &MenuBox::destroyMenuBox, this, &ItemSelector::slotDestroyMenuBox);
}

void ItemSelector::keepOnScreen(QWidget *widget)
{
    PopupPlacement::keepOnScreen(widget);
}

void ItemSelector::slotItemSelected(int index)
{
    if (!m_items.contains(index))
        return;
    // Picking the current item again writes nothing, yet selected is still emitted.
    setCurrentIndex(index, true);
    emit selected(index);
}

void ItemSelector::slotDestroyMenuBox()
{
    m_pressed = false;
    update();
    // Lets go of the list without deleting it, so that slotOpenPopup can open a new one.
    m_list = nullptr;
}

bool ItemSelector::accessiblePress()
{
    if (!isEnabled())
        return false;
    slotOpenPopup();
    // True says that the press was taken, not that a list opened: an empty selector returns it
    // too.
    return true;
}

MenuBox *ItemSelector::menuBox() const
{
    return m_list;
}
