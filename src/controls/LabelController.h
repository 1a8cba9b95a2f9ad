#pragma once

#include "controls/AccessibleControl.h"
#include "device/AbstractController.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>

namespace NS_KXUtilities {
class CustomLineEdit;
}

// A text or picture label. Bound to a parameter it shows the driver's
// display text; editable, a double-click renames it in place.
class LabelController : public AbstractController, public AccessibleControl
{
    Q_OBJECT
public:
    static constexpr int kDefaultEditorMaxLength = 16;

    LabelController(QWidget *parent, const QRect &geometry);
    // A picture label; with twoRows the picture holds an enabled row below
    // a disabled one and the label is one row high.
    LabelController(QWidget *parent, const QPoint &topLeft, const QPixmap &image, bool twoRows);
    LabelController(QWidget *parent, const QPoint &topLeft, const QString &imagePath, bool twoRows);

    void setText(const QString &text);
    QString text() const { return m_text; }
    int value() const { return m_value; }
    void setImage(const QPixmap &image);
    QPixmap image() const { return m_image; }

    void setAlignment(Qt::Alignment alignment);
    void setBackgroundColour(const QColor &colour);
    void setTextColour(const QColor &colour);
    void setDisabledTextColour(const QColor &colour);
    void setDisabledBackgroundColour(const QColor &colour);

    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    void setEditorMaxLength(int length) { m_editorMaxLength = length; }
    NS_KXUtilities::CustomLineEdit *editor() const;
    bool isEditing() const;
    // Opens the in-place editor (what a double-click does on an editable label).
    void startEditing();

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleText() const override { return m_text; }

public slots:
    void slotEditingFinished();

signals:
    // The in-place editor closed with this text (now the label's).
    void edited(const QString &text);

protected:
    void paintControl(QPainter *painter) override;
    void onParameterChanged(ParamChangeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> m_focusReturn;
    QString m_text;
    int m_value = 0;
    QPixmap m_image;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor m_background;
    QColor m_textColour;
    QColor m_disabledText;
    QColor m_disabledBackground;
    bool m_editable = false;
    QPointer<NS_KXUtilities::CustomLineEdit> m_editor;
    int m_editorMaxLength = kDefaultEditorMaxLength;
};
