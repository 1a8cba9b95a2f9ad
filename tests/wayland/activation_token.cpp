// Asks the Wayland compositor of WAYLAND_DISPLAY for an xdg-activation token, as a
// launcher does before it starts a program, and prints it. Exit status 1 when the
// compositor offers no xdg_activation_v1, 2 when no token came.

#include <wayland-client.h>
#include <xdg-activation-v1-client.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Handed as user data to both listeners, which fill it from inside main's dispatch calls. It sits
// on main's stack, so the display must not be dispatched after main returns.
struct State {
    xdg_activation_v1 *activation = nullptr;
    std::string token;
    bool done = false;
};

void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *state = static_cast<State *>(data);
    // The first matching global wins. Without the null check a second announcement would overwrite
    // the bound proxy and lose it.
    if (!state->activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        state->activation = static_cast<xdg_activation_v1 *>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void onGlobalRemove(void *, wl_registry *, uint32_t) {}

void onDone(void *data, xdg_activation_token_v1 *, const char *token)
{
    auto *state = static_cast<State *>(data);
    // libwayland owns the string only for the length of this callback, so the token is copied
    // before main prints it.
    state->token = token;
    state->done = true;
}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};
const xdg_activation_token_v1_listener kTokenListener = {onDone};

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "activation-token: cannot connect to the Wayland display\n");
        return 1;
    }
    State state;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &state);
    // Waits until the compositor has answered the registry request, so all present globals have
    // reached onGlobal and a null activation means the interface is absent.
    wl_display_roundtrip(display);
    if (!state.activation) {
        std::fprintf(stderr, "activation-token: the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(state.activation);
    xdg_activation_token_v1_add_listener(request, &kTokenListener, &state);
    xdg_activation_token_v1_commit(request);
    // Each dispatch also sends the queued commit before it blocks for events. It returns -1 when
    // the connection fails, which ends the loop with done still false.
    while (!state.done && wl_display_dispatch(display) >= 0) {}
    if (!state.done) {
        std::fprintf(stderr, "activation-token: no token came\n");
        return 2;
    }
    std::printf("%s\n", state.token.c_str());
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(state.activation);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
