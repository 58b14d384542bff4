/* A pointer for a compositor that has none.
 *
 * sway's headless backend starts without input devices, and a seat without a
 * pointer device offers its clients no pointer: the moves and clicks of
 * `swaymsg seat - cursor` then reach no window. This program makes one
 * virtual pointer on the compositor's seat (the wlroots virtual-pointer
 * protocol) and keeps it until it is stopped, so that the seat has a pointer
 * and sway's cursor commands reach the windows under the cursor.
 *
 * Prints "ready" once the compositor has the pointer. Needs WAYLAND_DISPLAY.
 */
#include <stdio.h>
#include <string.h>

#include <wayland-client.h>

/* The protocol's two interfaces, as its XML describes them; only the
 * creation is ever sent. */
static const struct wl_interface virtual_pointer_interface;

static const struct wl_interface* create_types[] = {&wl_seat_interface, &virtual_pointer_interface};
static const struct wl_interface* no_types[] = {NULL, NULL, NULL, NULL, NULL};

static const struct wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", no_types},
};
static const struct wl_interface manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, NULL,
};

static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},         {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},         {"axis", "uuf", no_types},
    {"frame", "", no_types},             {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types},       {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
static const struct wl_interface virtual_pointer_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL,
};

struct globals {
    struct wl_seat* seat;
    struct wl_proxy* manager;
};

static void on_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version)
{
    struct globals* g = data;
    (void)version;
    if (!g->seat && strcmp(interface, wl_seat_interface.name) == 0)
        g->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, manager_interface.name) == 0)
        g->manager = wl_registry_bind(registry, name, &manager_interface, 1);
}

static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

int main(void)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "virtual_pointer: cannot connect to the compositor\n");
        return 1;
    }
    struct globals g = {NULL, NULL};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &g);
    wl_display_roundtrip(display);
    if (!g.seat || !g.manager) {
        fprintf(stderr, "virtual_pointer: the compositor offers no %s\n",
                g.seat ? "virtual pointers" : "seat");
        return 1;
    }
    struct wl_proxy* pointer =
        wl_proxy_marshal_constructor(g.manager, 0, &virtual_pointer_interface, g.seat, NULL);
    if (!pointer || wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "virtual_pointer: the compositor refused the pointer\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);

    /* Held until the program is killed (the compositor then drops the
     * pointer with the connection) or the compositor goes away. */
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
