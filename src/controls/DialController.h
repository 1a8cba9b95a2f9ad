#pragma once

#include "device/AbstractController.h"

class CDial;

// A knob bound to one device parameter. It hosts a CDial filling the
// controller; the owner configures the dial (range, angles, rows) directly.
// The dial's value is written to the device; the device's reports move the
// dial without writing back.
class DialController : public AbstractController
{
    Q_OBJECT
public:
    DialController(QWidget *parent, const QRect &geometry, const QString &imagePath);

    CDial *dial() const { return m_dial; }
    int value() const { return m_value; }

signals:
    void valueChanged(int value);

public slots:
    void slotValueChanged(int value);
    void slotResetToDefault();

protected:
    void onParameterChanged(ParamChangeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The knob is what readers meet: it carries the new name.
    void onAddressChanged() override;

private:
    CDial *m_dial;
    int m_value = 0;
    bool m_applyingReport = false;
};
