#pragma once

#include <Qt>
#include <optional>

class QInputEvent;

// The one place the controls (and the mute and solo logic) read the keyboard
// modifiers. Under xcb the live state comes from the X server and does not see
// synthesised events, so tests set an override here instead.
class KeyboardState
{
public:
    // The modifiers held right now: the override when one is set, else the
    // platform's live state.
    static Qt::KeyboardModifiers modifiers();
    // The modifiers that went with an input event: the override when one is
    // set, else the event's own.
    static Qt::KeyboardModifiers modifiers(const QInputEvent *event);

    // Modifier gestures count only in exact combinations: Ctrl alone, Shift
    // alone, Alt alone, or Shift with Ctrl. The keypad flag is not a key.
    static bool isExactly(Qt::KeyboardModifiers held, Qt::KeyboardModifiers wanted);

    static void setOverride(Qt::KeyboardModifiers modifiers);
    static void clearOverride();
    static std::optional<Qt::KeyboardModifiers> currentOverride();

    // Sets an override for the lifetime of the object (tests).
    class Scoped
    {
    public:
        explicit Scoped(Qt::KeyboardModifiers modifiers);
        ~Scoped();
        Scoped(const Scoped &) = delete;
        Scoped &operator=(const Scoped &) = delete;

    private:
        std::optional<Qt::KeyboardModifiers> m_previous;
    };
};
