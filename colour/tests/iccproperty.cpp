/*
 * Writes and deletes an ICC profile property on the first screen's root window for tests. It uses
 * checked XCB requests, so each call returns only after the server has answered. setIccProperty
 * sends the value in 64 KiB pieces: the first replaces the property and the rest are appended.
 */
#include "colour/tests/iccproperty.h"

#include <cstdlib>
#include <memory>

namespace ombrevast::colour::testing {

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};

xcb_window_t firstRoot(xcb_connection_t *connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// only_if_exists is 0 here, so the atom is created when missing. Any error is discarded and shows
// as XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *connection, const std::string &name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// xcb_request_check waits for the server's answer to the checked request; the error it returns is
// the caller's to free.
std::string check(xcb_connection_t *connection, xcb_void_cookie_t cookie, const char *what) {
    const std::unique_ptr<xcb_generic_error_t, FreeReply> error(
        xcb_request_check(connection, cookie));
    if (error)
        return std::string(what) + ": X error " + std::to_string(error->error_code);
    return {};
}

} // namespace

std::string setIccProperty(xcb_connection_t *connection, const std::string &name,
                           std::span<const std::uint8_t> bytes, int format) {
    const xcb_atom_t property = atom(connection, name);
    if (property == XCB_ATOM_NONE)
        return "InternAtom " + name + " failed";
    const xcb_window_t root = firstRoot(connection);
    // In pieces well inside the core protocol's request size, appended.
    constexpr std::size_t kPiece = 1 << 16;
    // Format 8 gives 1 byte per item and format 32 gives 4, so the count sent is length /
    // itemSize.
    const std::size_t itemSize = static_cast<std::size_t>(format) / 8;
    std::size_t done = 0;
    // A do loop, so empty bytes still send one REPLACE of zero items. For example, 150000 bytes go
    // as 65536, 65536 and 18928.
    do {
        const std::size_t length = std::min(kPiece, bytes.size() - done);
        const std::uint8_t mode = done == 0 ? XCB_PROP_MODE_REPLACE : XCB_PROP_MODE_APPEND;
        const std::string error =
            check(connection,
                  xcb_change_property_checked(connection, mode, root, property, XCB_ATOM_CARDINAL,
                                              static_cast<std::uint8_t>(format),
                                              static_cast<std::uint32_t>(length / itemSize),
                                              bytes.data() + done),
                  "ChangeProperty");
        if (!error.empty())
            return error;
        done += length;
    } while (done < bytes.size());
    return {};
}

std::string deleteIccProperty(xcb_connection_t *connection, const std::string &name) {
    const xcb_atom_t property = atom(connection, name);
    if (property == XCB_ATOM_NONE)
        return "InternAtom " + name + " failed";
    return check(connection,
                 xcb_delete_property_checked(connection, firstRoot(connection), property),
                 "DeleteProperty");
}

} // namespace ombrevast::colour::testing
