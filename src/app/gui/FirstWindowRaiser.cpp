/*
 * Opens a short-lived X connection of its own, reads the window manager's client list from the
 * root window, picks one window by title and process id, and sends the root a request to activate
 * it. The helpers pair each xcb request with its reply and wait for it, so a call costs at least
 * one round trip per window examined. raise() runs them in order and returns false at the first
 * step that leaves it nothing to work with.
 */
#include "FirstWindowRaiser.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// xcb hands out replies as malloc'd memory, so they must go to free(), not delete.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create a name it does not know, so a null reply means the request
    // itself failed.
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

XcbReply<xcb_get_property_reply_t> property(xcb_connection_t *connection, xcb_window_t window,
                                            xcb_atom_t name, xcb_atom_t type, uint32_t maxWords)
{
    // maxWords counts 32-bit units: 1024 lets 4096 bytes through, and a longer value is cut. A
    // property that is not set still gives a reply, with format 0 and no value.
    return XcbReply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, maxWords), nullptr));
}

QByteArray textProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                        xcb_atom_t type)
{
    auto reply = property(connection, window, name, type, 1024);
    if (!reply || reply->format != 8)
        return {};
    // The value lies inside the reply without a terminating zero, so it is copied by length before
    // the reply is freed.
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

struct Connection {
    xcb_connection_t *handle = nullptr;
    int screen = 0;
    Connection() { handle = xcb_connect(nullptr, &screen); }
    // xcb_connect() returns an object even on failure, and that one needs disconnecting too; hence
    // no test of ok() here.
    ~Connection()
    {
        if (handle)
            xcb_disconnect(handle);
    }
    bool ok() const { return handle && !xcb_connection_has_error(handle); }
};

xcb_window_t rootWindow(xcb_connection_t *connection, int screenNumber)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0 && i < screenNumber; ++i)
        xcb_screen_next(&it);
    return it.rem > 0 ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

bool FirstWindowRaiser::raise(const QString &title, qint64 processId)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    Connection connection;
    if (!connection.ok())
        return false;
    xcb_connection_t *c = connection.handle;
    const xcb_window_t root = rootWindow(c, connection.screen);
    if (root == XCB_WINDOW_NONE)
        return false;

    const xcb_atom_t clientList = internAtom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t wmName = internAtom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    const xcb_atom_t wmPid = internAtom(c, "_NET_WM_PID");
    const xcb_atom_t activeWindow = internAtom(c, "_NET_ACTIVE_WINDOW");
    if (clientList == XCB_ATOM_NONE || activeWindow == XCB_ATOM_NONE)
        return false;

    auto list = property(c, root, clientList, XCB_ATOM_WINDOW, 4096);
    if (!list || list->format != 32)
        return false; // no window manager keeps a client list
    const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
    // The length is in bytes and a window id takes 4: 12 bytes are three windows.
    const int count = xcb_get_property_value_length(list.get()) / 4;

    const QByteArray wanted = title.toUtf8();
    xcb_window_t match = XCB_WINDOW_NONE;
    for (int i = 0; i < count; ++i) {
        QByteArray name = textProperty(c, windows[i], wmName, utf8);
        if (name.isEmpty())
            name = textProperty(c, windows[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (name != wanted)
            continue;
        // The first window with the title is only the fallback. With processId 20 and two windows
        // of that title, owned by 10 and 20, the first is kept here, then the second replaces it
        // and ends the loop.
        if (match == XCB_WINDOW_NONE)
            match = windows[i];
        auto pid = property(c, windows[i], wmPid, XCB_ATOM_CARDINAL, 1);
        // A property of another type comes back with its format but no value, so the length is
        // checked before the number is read.
        if (processId > 0 && pid && pid->format == 32
            && xcb_get_property_value_length(pid.get()) >= 4
            && *static_cast<const uint32_t *>(xcb_get_property_value(pid.get()))
                == uint32_t(processId)) {
            match = windows[i];
            break;
        }
    }
    if (match == XCB_WINDOW_NONE)
        return false;

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = match;
    event.type = activeWindow;
    event.data.data32[0] = 2; // source: a pager, which window managers obey
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = XCB_WINDOW_NONE;
    // Sent to the root with these masks, the event reaches the window manager; event.window tells
    // it which window is meant.
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    // A round trip before disconnecting: the server may drop requests still
    // unprocessed when the connection closes.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return true;
}
