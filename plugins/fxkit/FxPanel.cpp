/*
 * Builds the controls of an effect panel and paints the surface they sit on. The controls are Qt
 * children of the panel, which deletes them, while the hashes keep plain pointers for lookup by
 * parameter id. On a repaint the surface and title plate come first, then the subclass's sections
 * over them.
 */
#include "FxPanel.h"

#include "FxKnob.h"
#include "FxStyle.h"
#include "FxSwitch.h"
#include "FxValueField.h"

#include <QPainter>

FxPanel::FxPanel(FxParamModel &model, const QString &title, const QColor &accent, QWidget *parent)
    : QWidget(parent), m_model(model), m_title(title), m_accent(accent)
{
    // Qt doesn't clear the background of such a widget, so paintEvent() has to cover every pixel,
    // which paintPanel() does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(title);
}

void FxPanel::setSubtitle(const QString &text)
{
    if (text == m_subtitle)
        return;
    m_subtitle = text;
    // The title plate ends at y = 28, so this strip is enough to redraw.
    update(0, 0, width(), 30);
}

FxKnob *FxPanel::addKnob(uint16_t id, const QString &caption, int x, int y, int width,
                         int knobHeight)
{
    auto *knob = new FxKnob(m_model, id, caption, this);
    knob->setObjectName(QStringLiteral("knob.%1").arg(id));
    knob->setAccent(m_accent);
    knob->setGeometry(x, y, width, knobHeight);
    auto *field = new FxValueField(m_model, id, this);
    field->setObjectName(QStringLiteral("field.%1").arg(id));
    field->setGeometry(x + 3, y + knobHeight + 1, width - 6, 14);
    m_knobs.insert(id, knob);
    m_fields.insert(id, field);
    return knob;
}

FxSwitch *FxPanel::addSwitch(uint16_t id, const QString &caption, const QRect &rect)
{
    auto *key = new FxSwitch(m_model, id, caption, this);
    key->setObjectName(QStringLiteral("switch.%1").arg(id));
    key->setGeometry(rect);
    m_switches.insert(id, key);
    return key;
}

void FxPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    FxStyle::paintPanel(p, rect());
    FxStyle::paintTitle(p, QRect(10, 2, width() - 20, 26), m_title, m_subtitle, m_accent);
    p.setRenderHint(QPainter::Antialiasing);
    paintSections(p);
}
