#pragma once

#include <QByteArray>

class QWindow;

// Brings a window forward on Wayland with an activation token (xdg_activation_v1),
// which the compositor checks before it gives the window the focus. Qt's Wayland
// plug-in takes no token from outside, so the request goes on Qt's own connection
// and surface, through an event queue of its own.
class WaylandActivation
{
public:
    // True when the request was sent: the platform is Wayland, the window has a
    // surface and the compositor offers xdg_activation_v1. Whether the compositor
    // then activates the window is its decision.
    static bool activate(QWindow *window, const QByteArray &token);
};
