/* Keys and the pointer for KWin's Wayland session, through KWin's own
 * fake-input protocol: KWin offers neither the virtual-keyboard protocol
 * that wtype speaks nor wlroots' virtual pointer.
 *
 * Reads one command a line on stdin and answers "ok" once the compositor has
 * taken it (a round trip), so that the caller knows the order of events:
 *   move X Y        the pointer to X, Y (logical pixels of the desktop)
 *   button CODE S   a pointer button (Linux input code, 272 the left one), S 1 down, 0 up
 *   key CODE S      a key (Linux input code), S 1 down, 0 up
 * Prints "ready" first. Needs WAYLAND_DISPLAY.
 */
#include <stdio.h>
#include <string.h>

#include <wayland-client.h>

/* The protocol's one interface, as its XML describes it; only requests are
 * ever sent. */
static const struct wl_interface* no_types[] = {NULL, NULL, NULL};

static const struct wl_message fake_input_requests[] = {
    {"authenticate", "ss", no_types},
    {"pointer_motion", "ff", no_types},
    {"button", "uu", no_types},
    {"axis", "uf", no_types},
    {"touch_down", "2uff", no_types},
    {"touch_motion", "2uff", no_types},
    {"touch_up", "2u", no_types},
    {"touch_cancel", "2", no_types},
    {"touch_frame", "2", no_types},
    {"pointer_motion_absolute", "3ff", no_types},
    {"keyboard_key", "4uu", no_types},
};
static const struct wl_interface fake_input_interface = {
    "org_kde_kwin_fake_input", 4, 11, fake_input_requests, 0, NULL,
};

enum { AUTHENTICATE = 0, BUTTON = 2, POINTER_MOTION_ABSOLUTE = 9, KEYBOARD_KEY = 10 };

static void on_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version)
{
    struct wl_proxy** fake_input = data;
    if (!*fake_input && strcmp(interface, fake_input_interface.name) == 0 && version >= 4)
        *fake_input = wl_registry_bind(registry, name, &fake_input_interface, 4);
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
        fprintf(stderr, "kwin_fake_input: cannot connect to the compositor\n");
        return 1;
    }
    struct wl_proxy* fake_input = NULL;
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &fake_input);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "kwin_fake_input: the compositor offers no fake input (version 4)\n");
        return 1;
    }
    wl_proxy_marshal(fake_input, AUTHENTICATE, "koropon tests", "drives the program under test");
    if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "kwin_fake_input: the compositor refused fake input\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);

    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        double x, y;
        unsigned code, state;
        if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
            wl_proxy_marshal(fake_input, POINTER_MOTION_ABSOLUTE, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else if (sscanf(line, "button %u %u", &code, &state) == 2) {
            wl_proxy_marshal(fake_input, BUTTON, code, state);
        } else if (sscanf(line, "key %u %u", &code, &state) == 2) {
            wl_proxy_marshal(fake_input, KEYBOARD_KEY, code, state);
        } else {
            fprintf(stderr, "kwin_fake_input: cannot read %s", line);
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "kwin_fake_input: the compositor went away\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    return 0;
}
