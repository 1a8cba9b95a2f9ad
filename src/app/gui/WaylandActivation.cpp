/*
 * Sends a window activation request to a Wayland compositor, using a token supplied by the caller.
 * The registry announces the compositor's globals on a private queue, onGlobal binds the
 * activation interface among them, and activate then sends the token with Qt's surface and
 * releases every proxy it made.
 */
#include "app/WaylandActivation.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>
#include <xdg-activation-v1-client.h>

#include <cstring>

namespace {

void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
              uint32_t version)
{
    Q_UNUSED(version);
    auto *activation = static_cast<xdg_activation_v1 **>(data);
    // Only the first match is bound, so there is a single proxy to destroy afterwards.
    if (!*activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        *activation = static_cast<xdg_activation_v1 *>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void onGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

} // namespace

bool WaylandActivation::activate(QWindow *window, const QByteArray &token)
{
    if (!window || token.isEmpty()
        || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!native)
        return false;
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window));
    if (!display || !surface)
        return false;

    // Qt's event thread reads the same connection: the registry and its events
    // live on a queue of their own, dispatched only here.
    wl_event_queue *queue = wl_display_create_queue(display);
    // The wrapper takes the private queue while the display proxy keeps its own; the registry
    // created through it, and the activation object bound from that, inherit the queue from the
    // start.
    auto *wrapper = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapper), queue);
    wl_registry *registry = wl_display_get_registry(wrapper);
    xdg_activation_v1 *activation = nullptr;
    wl_registry_add_listener(registry, &kRegistryListener, &activation);
    // When the roundtrip returns, the globals have been announced, so a null activation means the
    // interface is not offered. A negative result is a connection error.
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    const bool sent = answered && activation;
    if (activation) {
        if (answered)
            xdg_activation_v1_activate(activation, token.constData(), surface);
        xdg_activation_v1_destroy(activation);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    // Requests are only buffered until a flush. The queue is destroyed last, after the proxies
    // attached to it.
    wl_display_flush(display);
    wl_event_queue_destroy(queue);
    return sent;
}
