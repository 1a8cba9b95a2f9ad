/*
 * A small widget bound to one model parameter: it holds a reference to the model and the
 * parameter's id, with no on/off field of its own. The model must therefore outlive the widget.
 */
#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

class FxParamModel;

// A lit key for an on/off effect parameter (0 off, 1 on).
class FxSwitch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn)

public:
    FxSwitch(FxParamModel &model, uint16_t id, const QString &caption, QWidget *parent = nullptr);

    uint16_t paramId() const { return m_id; }
    bool isOn() const;
    void setLamp(const QColor &lamp);

    QSize sizeHint() const override { return {34, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void toggle();

    FxParamModel &m_model;
    uint16_t m_id;
    QString m_caption;
    QColor m_lamp;
};
