/*
 * Answers modifier queries from one process-wide override while it is set, and otherwise from the
 * event or the platform. Setters and Scoped objects share that slot, so the latest change applies
 * to every reader.
 */
#include "controls/KeyboardState.h"

#include <QGuiApplication>
#include <QInputEvent>

namespace {

std::optional<Qt::KeyboardModifiers> &overrideSlot()
{
    // Created on first use, so it is ready even for a caller running during static initialisation.
    static std::optional<Qt::KeyboardModifiers> slot;
    return slot;
}

constexpr Qt::KeyboardModifiers kKeyMask =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

Qt::KeyboardModifiers KeyboardState::modifiers()
{
    if (overrideSlot())
        return *overrideSlot();
    return QGuiApplication::queryKeyboardModifiers();
}

Qt::KeyboardModifiers KeyboardState::modifiers(const QInputEvent *event)
{
    if (overrideSlot())
        return *overrideSlot();
    // A null event falls back to the live state.
    return event ? event->modifiers() : QGuiApplication::queryKeyboardModifiers();
}

bool KeyboardState::isExactly(Qt::KeyboardModifiers held, Qt::KeyboardModifiers wanted)
{
    // Shift with the keypad flag matches Shift, while Shift with Ctrl does not.
    return (held & kKeyMask) == (wanted & kKeyMask);
}

void KeyboardState::setOverride(Qt::KeyboardModifiers modifiers)
{
    overrideSlot() = modifiers;
}

void KeyboardState::clearOverride()
{
    overrideSlot().reset();
}

std::optional<Qt::KeyboardModifiers> KeyboardState::currentOverride()
{
    return overrideSlot();
}

KeyboardState::Scoped::Scoped(Qt::KeyboardModifiers modifiers) : m_previous(overrideSlot())
{
    overrideSlot() = modifiers;
}

KeyboardState::Scoped::~Scoped()
{
    // Puts back the earlier override, or none, so nested scopes work when they end in reverse
    // order.
    overrideSlot() = m_previous;
}
