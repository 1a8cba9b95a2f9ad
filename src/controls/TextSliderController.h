#pragma once

#include "controls/AccessibleControl.h"
#include "controls/LinearDragAccumulator.h"
#include "controls/PointerCapture.h"
#include "controls/StepEventHandler.h"
#include "device/AbstractController.h"

#include <QColor>
#include <QPointer>

namespace NS_KXUtilities {
class CustomLineEdit;
}

// The numeric field under a fader or knob: shows the device's display text of
// the value, drags up and down like a slider (the pointer hidden meanwhile),
// steps by wheel and keys, and takes a typed value after a double-click.
class TextSliderController : public AbstractController, public AccessibleControl
{
    Q_OBJECT
public:
    static constexpr int kEditorMaxLength = 6;

    TextSliderController(QWidget *parent, const QRect &geometry);
    ~TextSliderController() override;

    // A value from the user interface (drag, wheel, keys, typing, reset).
    void setValue(int value);
    // The driver's default, written (Ctrl+click); nothing without one.
    void resetToDefault();
    int value() const { return m_value; }
    QString text() const { return m_text; }

    void setBackgroundColour(const QColor &colour);
    void setTextColour(const QColor &colour);
    void setDisabledTextColour(const QColor &colour);
    void setAlignment(Qt::Alignment alignment);
    void setLocalRange(int minimum, int maximum);
    void range(int &minimum, int &maximum) const;

    bool isDragging() const { return m_dragging; }
    bool isPointerHidden() const { return m_pointer.isCaptured(); }
    NS_KXUtilities::CustomLineEdit *editor() const;
    // Opens the inline editor (what a double-click does); false when one is open.
    bool openEditor();

    // The field beside a fader or knob: "ANLG 1 fader value".
    QString parameterName() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::SpinBox; }
    bool hasAccessibleValue() const override { return true; }
    int accessibleValue() const override { return m_value; }
    int accessibleMinimum() const override;
    int accessibleMaximum() const override;
    QString accessibleValueText() const override;
    void setAccessibleValue(int value) override { setValue(value); }

signals:
    void valueChanged(int value);

public slots:
    void slotEditingFinished();

protected:
    void paintControl(QPainter *painter) override;
    void onParameterChanged(ParamChangeEvent *event) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void commit(const QString &typed);
    void setShownText(const QString &text);
    void stepBy(int steps);
    void endDrag(QPoint globalPosition);

    bool m_dragging = false;
    QColor m_background{46, 46, 46};
    QColor m_disabledText;
    QColor m_textColour{Qt::white};
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_localMinimum = 0;
    int m_localMaximum = 127;
    int m_value = 0;
    QString m_text;
    QPointer<NS_KXUtilities::CustomLineEdit> m_editor;
    LinearDragAccumulator m_drag;
    PointerCapture m_pointer;
    QPoint m_lastPosition;
    StepEventHandler m_steps{this, StepEventHandler::WheelFocus::kWhenInside,
                             [this](int steps) { stepBy(steps); }};
};
