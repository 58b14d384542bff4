#include "desktop/x11_window_manager.h"

#include <QGuiApplication>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace koropon::desktop {
namespace {

// How long a window manager that says it answers the request is given to
// answer. Openbox takes well under a millisecond; past this the window
// rather shows a little off centre than late.
constexpr auto kAnswerLimit = std::chrono::milliseconds(200);

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property, or an empty reply when it is not set.
Reply<xcb_get_property_reply_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type, uint32_t maxValues)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, maxValues), nullptr));
    if (reply && (reply->type != type || reply->format != 32))
        reply.reset();
    return reply;
}

const uint32_t* values(const Reply<xcb_get_property_reply_t>& reply)
{
    return static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// The window of the running EWMH window manager, or none: the root names a
// check window, and that window names itself (so a stale name left behind
// by a window manager that has ended does not count).
xcb_window_t windowManagerCheck(xcb_connection_t* c, xcb_window_t root, xcb_atom_t check)
{
    const auto fromRoot = property(c, root, check, XCB_ATOM_WINDOW, 1);
    if (!fromRoot || fromRoot->value_len != 1)
        return XCB_WINDOW_NONE;
    const xcb_window_t window = values(fromRoot)[0];
    const auto fromItself = property(c, window, check, XCB_ATOM_WINDOW, 1);
    if (!fromItself || fromItself->value_len != 1 || values(fromItself)[0] != window)
        return XCB_WINDOW_NONE;
    return window;
}

bool supports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t supported, xcb_atom_t feature)
{
    const auto list = property(c, root, supported, XCB_ATOM_ATOM, 4096);
    if (!list)
        return false;
    const uint32_t* atoms = values(list);
    for (uint32_t i = 0; i < list->value_len; ++i) {
        if (atoms[i] == feature)
            return true;
    }
    return false;
}

// Left, right, top, bottom in device pixels, as the property holds them.
std::optional<QMargins> readExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents)
{
    const auto reply = property(c, window, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->value_len != 4)
        return std::nullopt;
    const uint32_t* v = values(reply);
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

} // namespace

std::optional<QMargins> frameExtentsBeforeMapping(QWidget& window)
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (c == nullptr)
        return std::nullopt;
    const auto id = xcb_window_t(window.winId());
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry)
        return std::nullopt;
    const xcb_window_t root = geometry->root;

    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    if (windowManagerCheck(c, root, check) == XCB_WINDOW_NONE)
        return QMargins();
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (!supports(c, root, atom(c, "_NET_SUPPORTED"), request))
        return std::nullopt;

    // The window manager works out the frame from the window's type and
    // decoration hints, which the toolkit has set when it made the window,
    // and writes it into the window's frame extents property.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    // The answer comes as a property change, an event that the toolkit's
    // own reader takes; reading the property again until it is there
    // leaves the toolkit's events alone.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        if (auto device = readExtents(c, id, extents)) {
            const qreal ratio = window.devicePixelRatioF();
            return QMargins(qRound(device->left() / ratio), qRound(device->top() / ratio),
                            qRound(device->right() / ratio), qRound(device->bottom() / ratio));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
}

bool focusWithoutWindowManager(QWidget& window)
{
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (c == nullptr || !window.windowHandle())
        return false;
    const auto id = xcb_window_t(window.winId());
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry || windowManagerCheck(c, geometry->root, atom(c, "_NET_SUPPORTING_WM_CHECK")) != XCB_WINDOW_NONE)
        return false;
    // Qt asks through _NET_ACTIVE_WINDOW whenever the root lists it, also
    // when that list was left behind by a window manager that has ended,
    // and then nobody answers. With nobody to ask, the window takes the
    // keyboard itself; Qt hears of it as an activation.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(c);
    return true;
}

} // namespace koropon::desktop
