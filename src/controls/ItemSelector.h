#pragma once

#include "controls/AccessibleControl.h"
#include "controls/ItemList.h"
#include "controls/MenuColours.h"
#include "device/AbstractController.h"

#include <QPixmap>
#include <QPointer>

class MenuBox;

// What the combo boxes and the strips' popup menus share: the items, the
// current index (the bound parameter's value is the item index), the colours
// and the popup list. A device report only updates the display; a choice
// from the list is written and announced by selected(int).
class ItemSelector : public AbstractController, public AccessibleControl
{
    Q_OBJECT
public:
    explicit ItemSelector(QWidget *parent);
    ~ItemSelector() override;

    virtual void addItem(const QString &text, bool italic = false, const QVariant &value = {});
    void clear();
    int count() const { return m_items.count(); }
    QString itemText(int index) const { return m_items.text(index); }
    void setItemText(int index, const QString &text);
    QVariant itemData(int index) const { return m_items.data(index); }
    int currentIndex() const { return m_currentIndex; }
    // Ignored for an index outside the list or equal to the current one;
    // writes the index to the bound parameter when `write` is set.
    void setCurrentIndex(int index, bool write);
    // The shown text: "---" when the list is empty or no item is current.
    QString shownText() const;

    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return m_alignment; }
    // How the open list sets its items' text (left and vertically centred unless set).
    void setListAlignment(Qt::Alignment alignment) { m_listAlignment = alignment; }
    void setListOffset(const QPoint &offset) { m_listOffset = offset; }
    // The picture behind the open list (decoded when the list first opens).
    void setListBackgroundImage(const QString &path);
    void setAutoWiden(bool on) { m_items.autoWiden = on; }
    void setFirstItemNumber(int number) { m_items.firstItemNumber = number; }
    MenuColours &colours() { return m_colours; }
    const MenuColours &colours() const { return m_colours; }

    bool isPressed() const { return m_pressed; }
    // The open list, or null.
    MenuBox *menuBox() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::ComboBox; }
    QString accessibleText() const override { return shownText(); }
    bool accessiblePress() override;

signals:
    void selected(int index);
    void editTextChanged(const QString &text);

public slots:
    void slotOpenPopup();
    void slotItemSelected(int index);
    void slotDestroyMenuBox();

protected:
    // Whether the list may open now.
    virtual bool canOpenList() const;
    virtual void openList();
    virtual void keepOnScreen(QWidget *widget);

    void onParameterChanged(ParamChangeEvent *event) override;
    // The current text in the text rectangle: italic when the item is, elided
    // at the right, in the enabled or disabled text colour.
    void drawCurrentText(QPainter *painter, const QRect &textRect);
    // Connects a freshly opened list to this control.
    void adoptList(MenuBox *list);
    void setCurrentText(const QString &text) { m_currentText = text; }
    QString currentText() const { return m_currentText; }

    QPointer<MenuBox> m_list;
    bool m_pressed = false;
    ItemList m_items;
    MenuColours m_colours;
    QString m_listBackgroundPath; // decoded when the list first opens
    QPixmap m_itemImage;
    QPoint m_listOffset;
    QSize m_listSize;
    Qt::Alignment m_listAlignment = Qt::AlignLeft | Qt::AlignVCenter;

private:
    int m_currentIndex = -1;
    QString m_currentText;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
