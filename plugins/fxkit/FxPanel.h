#pragma once

#include <QColor>
#include <QHash>
#include <QWidget>

#include <cstdint>

class FxKnob;
class FxParamModel;
class FxSwitch;
class FxValueField;

// The base of the effect panels: the dark panel with its title plate, and the
// placing of knobs with their value fields and of switches. Every control is
// named after its parameter ("knob.202", "field.202", "switch.201") so that
// tests and accessibility tools find it.
class FxPanel : public QWidget
{
    Q_OBJECT

public:
    FxPanel(FxParamModel &model, const QString &title, const QColor &accent, QWidget *parent);

    FxParamModel &model() const { return m_model; }
    QColor accent() const { return m_accent; }
    FxKnob *knob(uint16_t id) const { return m_knobs.value(id); }
    FxValueField *field(uint16_t id) const { return m_fields.value(id); }
    FxSwitch *switchFor(uint16_t id) const { return m_switches.value(id); }

    // The small text beside the title (unit, link, rate).
    void setSubtitle(const QString &text);

protected:
    // A knob of `width` at (x, y) with its value field below it; the pair is
    // `width` x (knob height + 16).
    FxKnob *addKnob(uint16_t id, const QString &caption, int x, int y, int width,
                    int knobHeight = 46);
    FxSwitch *addSwitch(uint16_t id, const QString &caption, const QRect &rect);
    // Draws the sections over the panel; called after the background.
    virtual void paintSections(QPainter &p) = 0;
    void paintEvent(QPaintEvent *event) override;

private:
    FxParamModel &m_model;
    QString m_title;
    QString m_subtitle;
    QColor m_accent;
    QHash<uint16_t, FxKnob *> m_knobs;
    QHash<uint16_t, FxValueField *> m_fields;
    QHash<uint16_t, FxSwitch *> m_switches;
};
