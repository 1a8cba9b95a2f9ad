// Gives a headless compositor's seat a pointer: creates a virtual pointer device
// (zwlr_virtual_pointer_manager_v1) and keeps it until its standard input closes or
// it is terminated. Without a pointer device the seat has no pointer, clients get no
// pointer events, and the compositor's cursor commands reach nobody. Each line
// "motion DX DY" on standard input moves the pointer as a mouse would (a compositor's
// interactive window move follows device motion, not its cursor commands) and is
// answered "moved". Prints "ready" once the device exists; exit status 1 when the
// compositor offers no such device.

#include <virtual-pointer-manager-client.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

struct Globals {
    wl_seat *seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *manager = nullptr;
};

void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *globals = static_cast<Globals *>(data);
    if (!globals->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        globals->seat =
            static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!globals->manager
             && std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void onGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual-pointer: cannot connect to the Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "virtual-pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_v1 *pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    // The device lives as long as the connection.
    char line[128];
    while (std::fgets(line, sizeof line, stdin)) {
        double dx = 0;
        double dy = 0;
        if (std::sscanf(line, "motion %lf %lf", &dx, &dy) != 2)
            continue;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const auto ms = uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
        zwlr_virtual_pointer_v1_motion(pointer, ms, wl_fixed_from_double(dx),
                                       wl_fixed_from_double(dy));
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
        std::printf("moved\n");
        std::fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
