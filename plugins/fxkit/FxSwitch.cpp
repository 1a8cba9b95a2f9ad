/*
 * Shows one parameter as a lit or unlit key and flips it on a left click or the space bar. The key
 * keeps no on/off state of its own: toggle() writes through the model, and the model's change
 * signal brings the repaint that shows the result.
 */
#include "FxSwitch.h"

#include "FxParamModel.h"
#include "FxStyle.h"
#include "SkinColours.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

FxSwitch::FxSwitch(FxParamModel &model, uint16_t id, const QString &caption, QWidget *parent)
    : QWidget(parent),
      m_model(model),
      m_id(id),
      m_caption(caption),
      m_lamp(SkinColours::lamp(QStringLiteral("blue")))
{
    // Focus comes by Tab only, so a click toggles the key without taking the focus from another
    // control.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
    m_model.repaintOnChange(this, m_id);
}

bool FxSwitch::isOn() const
{
    return m_model.value(m_id) != 0;
}

void FxSwitch::setLamp(const QColor &lamp)
{
    m_lamp = lamp;
    update();
}

void FxSwitch::toggle()
{
    // Any value other than 0 counts as on, so a 3 goes to 0 and the next toggle gives 1.
    m_model.setValue(m_id, isOn() ? 0 : 1);
}

void FxSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it crisp
    // under antialiasing.
    const QRectF key = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient face(key.topLeft(), key.bottomLeft());
    const bool on = isOn();
    face.setColorAt(0, on ? m_lamp.lighter(115) : SkinColours::kKeyFace);
    face.setColorAt(1, on ? m_lamp.darker(125) : SkinColours::kKeyFaceLow);
    p.setPen(QPen(SkinColours::kEdgeDark, 1));
    p.setBrush(face);
    p.drawRoundedRect(key, 2, 2);
    p.setFont(FxStyle::captionFont(9));
    p.setPen(on ? QColor(255, 255, 255) : SkinColours::kKeyText);
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}

void FxSwitch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        toggle();
}

void FxSwitch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space)
        toggle();
    else
        QWidget::keyPressEvent(event);
}
