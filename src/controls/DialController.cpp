#include "controls/DialController.h"

#include "controls/CDial.h"
#include "controls/ControlAccessibility.h"
#include "controls/SkinPixmaps.h"
#include "device/ParamChangeEvent.h"

DialController::DialController(QWidget *parent, const QRect &geometry, const QString &imagePath)
    : AbstractController(parent), m_dial(new CDial(this))
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("DialController"));
    setGeometry(geometry);
    m_dial->setGeometry(QRect(QPoint(0, 0), geometry.size()));
    m_dial->setCombinedImage(SkinPixmaps::pixmap(imagePath));
    m_dial->updateDial();
    // Connected after the setup, so that nothing the dial emits during it reaches the device.
    connect(m_dial, &CDial::valueChanged, this, &DialController::slotValueChanged);
    connect(m_dial, &CDial::resetToDefault, this, &DialController::slotResetToDefault);
}

void DialController::slotValueChanged(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
    // A report the dial had to clamp to its range is shown, never written back.
    if (!m_applyingReport)
        writeParameter(value);
    emit valueChanged(value);
}

void DialController::onParameterChanged(ParamChangeEvent *event)
{
    m_dial->setValueText(event->text());
    if (event->value() != m_value) {
        m_value = event->value();
        m_applyingReport = true;
        m_dial->setValue(m_value);
        m_applyingReport = false;
        update();
    }
    // The value with the device's text, also for the report of a turn the
    // user made (the knob already shows that value).
    ControlAccessibility::notifyValueChanged(m_dial, m_dial->value());
}

void DialController::slotResetToDefault()
{
    int defaultValue = 0;
    if (!readDefault(defaultValue))
        return;
    if (defaultValue != m_value) {
        m_value = defaultValue;
        update();
        writeParameter(defaultValue);
        emit valueChanged(defaultValue);
    }
    // Comes after m_value is set, so the dial's signal does not write the default a second time.
    m_dial->setValue(defaultValue);
}

void DialController::changeEvent(QEvent *event)
{
    AbstractController::changeEvent(event);
    // The knob fills the controller and is what the pointer and screen readers
    // meet; it carries the controller's tooltip.
    if (event->type() == QEvent::ToolTipChange)
        m_dial->setToolTip(toolTip());
}

void DialController::onAddressChanged()
{
    ControlAccessibility::notifyRebound(m_dial);
}
