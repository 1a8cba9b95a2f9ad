#pragma once

#include "controls/ListItemLayout.h"
#include "controls/MenuBox.h"

#include <QPointer>

namespace NS_KXUtilities {
class CustomLineEdit;
}

// An always visible list (the scene dialogs' slot lists): a press selects an
// item at once, keys move the highlight without choosing, and an editable
// list renames an item on a double-click. Tab leaves it like any control, so
// that the keyboard reaches the buttons of its dialog.
class ListBox : public MenuBox
{
    Q_OBJECT
public:
    static constexpr int kDefaultEditorMaxLength = 16;

    explicit ListBox(QWidget *parent, const QRect &geometry = QRect());

    // Items laid out on a two-row item picture: item i at firstItemPosition
    // moved down by i rows, with its number and text rectangles.
    void setItemPicture(const QString &path, const QPoint &firstItemPosition,
                        const QRect &numberRect, const QRect &textRect, int itemSpacing);
    // Items stacked with item height and spacing across the list's width.
    void setItemRows(int itemHeight, int itemSpacing);

    void addItem(const QString &text, bool italic = false, const QVariant &value = {});
    using MenuBox::addItem;
    // An item's own text colours (normal, highlighted).
    void setItemColours(int index, const QColor &text, const QColor &highlightedText);

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    void setEditorMaxLength(int length) { m_editorMaxLength = length; }
    NS_KXUtilities::CustomLineEdit *editor() const;
    int editedIndex() const { return m_editedIndex; }

signals:
    // An item was renamed in place.
    void itemTextEdited(int index, const QString &text);

public slots:
    void slotEditingFinished();

protected:
    virtual void startEditing(int index);
    virtual void selectItem(int index);
    virtual void commitEditing();

    void pressAt(QMouseEvent *event) override;
    void doubleClickAt(QMouseEvent *event) override;
    void chooseOnReturn() override;
    void escape() override;
    void focusInEvent(QFocusEvent *event) override;

private:
    ListItemLayout m_layout;
    bool m_editable = false;
    int m_editorMaxLength = kDefaultEditorMaxLength;
    QPointer<NS_KXUtilities::CustomLineEdit> m_editor;
    int m_editedIndex = -1;
};
