#pragma once

#include "controls/AccessibleControl.h"
#include "controls/LinearDragAccumulator.h"
#include "controls/PointerCapture.h"
#include "controls/StepEventHandler.h"

#include <QAbstractSlider>
#include <QPixmap>

// A rotary knob drawn from a picture of pre-rendered positions: the columns
// are image categories, the rows knob positions. Mouse, wheel and keys turn it;
// it knows nothing about the device (DialController binds it).
class CDial : public QAbstractSlider, public AccessibleControl
{
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setNSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setNImageCategories)
    Q_PROPERTY(int disabledImageIndex READ disabledImageIndex WRITE setDisabledImageIndex)
    Q_PROPERTY(double minimumDegree READ minimumDegree WRITE setMinimumDegree)
    Q_PROPERTY(double maximumDegree READ maximumDegree WRITE setMaximumDegree)
    Q_PROPERTY(int linearSpeed READ linearSpeed WRITE setLinearSpeed)
    Q_PROPERTY(double magnification READ magnification WRITE setMagnification)

public:
    enum MouseMode {
        kCircularAbsolute = 0, // the knob jumps to the pointer's angle
        kCircularRelative = 1, // the knob keeps its offset to the pointer
        kLinear = 2,           // up and right raise the value; the pointer is hidden
    };

    explicit CDial(QWidget *parent = nullptr);
    ~CDial() override;

    QPixmap combinedImage() const { return m_combinedImage; }
    void setCombinedImage(const QPixmap &image);
    int nSubImages() const { return m_nSubImages; }
    void setNSubImages(int rows);
    int nImageCategories() const { return m_nImageCategories; }
    void setNImageCategories(int columns);
    int disabledImageIndex() const { return m_disabledImageIndex; }
    void setDisabledImageIndex(int row);
    double minimumDegree() const { return m_minimumDegree; }
    void setMinimumDegree(double degrees);
    double maximumDegree() const { return m_maximumDegree; }
    void setMaximumDegree(double degrees);
    int linearSpeed() const { return m_linearSpeed; }
    void setLinearSpeed(int speed);
    double magnification() const { return m_magnification; }
    void setMagnification(double factor);

    int mouseMode() const { return m_mouseMode; }
    void setMouseMode(int mode);
    // The mode for the setup's knob setting: 0 ("Circular") is the absolute
    // circular mode, anything else ("Linear") the linear one.
    static int modeForKnobSetting(int knobMouseControl);
    int currentImage() const { return m_currentImage; }
    bool isDragging() const { return m_dragging; }
    bool isFineMode() const { return m_fineMode; }

    // The picture row the current state shows, or -1 when none is drawn.
    int currentRow() const;
    // The knob angle of the current value (0 = minimum position).
    double angleOfCurrentValue() const;
    // The pointer angle of a widget position (0 = minimum position).
    double angleOfPoint(QPointF point) const;
    double span() const;

    const QPixmap &cachedPicture() const { return m_cache; }

    // The display text of the current value, as the device gave it; told to
    // accessibility tools (the knob itself shows no number).
    void setValueText(const QString &text);
    QString valueText() const { return m_valueText; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Dial; }
    bool hasAccessibleValue() const override { return true; }
    int accessibleValue() const override { return value(); }
    int accessibleMinimum() const override { return minimum(); }
    int accessibleMaximum() const override { return maximum(); }
    QString accessibleValueText() const override;
    void setAccessibleValue(int value) override { setValue(value); }

signals:
    void resetToDefault();

public slots:
    void setCurrentImage(int id);
    virtual void valueChange(int value);
    virtual void updateDial();

protected:
    virtual void pressAt(QPoint point, QPoint globalPoint);
    virtual void dragTo(QPoint point, QPoint globalPoint);
    virtual void endDrag(QPoint globalPoint);
    virtual void polishHook();
    virtual void drawCurrentImage(QPainter *painter);

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateFineMode(bool fine);
    void setValueOfAngle(double angle);
    QPoint centre() const;
    void recentre(QPoint globalPoint);
    void abortDrag();
    void stepBy(int steps);

    QPixmap m_combinedImage;
    int m_nSubImages = 1;
    int m_nImageCategories = 1;
    int m_disabledImageIndex = -1;
    double m_minimumDegree = -150.0;
    double m_maximumDegree = 150.0;
    int m_linearSpeed = 1;
    double m_magnification = 0.25;

    int m_currentImage = 0;
    int m_mouseMode = kCircularAbsolute;
    bool m_dragging = false;
    bool m_fineMode = false;
    bool m_fineModeChanged = false;
    double m_lastAngle = 0.0;
    QPoint m_lastPosition;
    double m_pressOffset = 0.0;
    double m_fineAngle = 0.0;
    LinearDragAccumulator m_linear;
    PointerCapture m_pointer;
    // Any wheel event of an enabled dial gives it the focus.
    StepEventHandler m_steps{this, StepEventHandler::WheelFocus::kAlways,
                             [this](int steps) { stepBy(steps); }};

    QPixmap m_cache;
    int m_renderedRow = -2;
    QString m_valueText;
};
