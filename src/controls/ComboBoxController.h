#pragma once

#include "controls/ItemSelector.h"

namespace NS_KXUtilities {
class CustomLineEdit;
}

// A drop-down selector drawn by the program: an optional two-row background
// picture, an arrow picture (three or four rows: normal, -, pressed[,
// disabled]), the current item's text ("---" when none) and a popup list.
// When editable, a press on the text area renames the current item in place.
class ComboBoxController : public ItemSelector
{
    Q_OBJECT
public:
    // Rows stacked with item height and spacing.
    ComboBoxController(QWidget *parent, const QRect &geometry, const QPoint &arrowOffset,
                       const QString &arrowImagePath, int itemHeight, int itemSpacing,
                       bool fourRowArrow = false);
    // Rows laid out on a two-row item picture of a fixed-size list.
    ComboBoxController(QWidget *parent, const QRect &geometry, const QPoint &arrowOffset,
                       const QString &arrowImagePath, const QSize &listSize,
                       const QPoint &firstItemPosition, const QString &itemImagePath,
                       const QRect &numberRect, const QRect &textRect, int itemSpacing,
                       bool fourRowArrow = false);

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    void setEditorMaxLength(int length) { m_editorMaxLength = length; }
    void setBackgroundImage(const QString &path);

    QRect arrowRect() const { return m_arrowRect; }
    QRect textRect() const { return m_textRect; }
    NS_KXUtilities::CustomLineEdit *editor() const;
    // The arrow picture's source row for the current state, in pixels.
    int arrowSourceY() const;
    int rowPitch() const { return m_items.layout.pitch(); }

public slots:
    void slotEditingFinished();

protected:
    virtual void startEditing();

    void paintControl(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initialise(const QPoint &arrowOffset, const QString &arrowImagePath, bool fourRowArrow);

    QPixmap m_background;
    QPixmap m_arrow;
    int m_arrowRows = 3;
    QRect m_arrowRect;
    QRect m_textRect;
    bool m_editable = false;
    int m_editorMaxLength = 16;
    QPointer<NS_KXUtilities::CustomLineEdit> m_editor;
};
