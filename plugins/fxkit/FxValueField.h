#pragma once

#include "controls/WheelAccumulator.h"

#include <QColor>
#include <QWidget>

#include <cstdint>

class FxParamModel;
class QLineEdit;

// The display text of one effect parameter in a black well. A double click
// opens it for typing: Return hands the text to the device's parser, Escape
// or leaving the field gives up. The wheel steps the value.
class FxValueField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    FxValueField(FxParamModel &model, uint16_t id, QWidget *parent = nullptr);

    uint16_t paramId() const { return m_id; }
    QString text() const;
    bool isEditing() const { return m_editor != nullptr; }
    void setAccent(const QColor &accent);

    QSize sizeHint() const override { return {44, 14}; }

public slots:
    void startEditing();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finishEditing(bool accept);

    FxParamModel &m_model;
    uint16_t m_id;
    QColor m_accent;
    QLineEdit *m_editor = nullptr;
    WheelAccumulator m_wheel;
};
