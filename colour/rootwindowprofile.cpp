/*
 * Reads the display's ICC profile from a property of the X root window over XCB and turns it into
 * a Display. readRootWindowProperty looks up the property's atom without creating it, then fetches
 * the value in 1 MiB pieces until the server reports no bytes left. It refuses any property that
 * is not 8-bit or that would exceed 64 MiB. displayFromRootWindow opens a connection of its own
 * only when none is given. It maps Absent to no profile, Failed to Damaged, and Present to
 * displayFromBytes, which judges the bytes.
 */
#include "colour/rootwindowprofile.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace ombrevast::colour {

namespace {

// Read in pieces of this many bytes; the property may be as large as
// displayFromFile allows a file to be.
constexpr std::uint32_t kPiece = 1 << 20;
// 64 << 20 is 64 MiB; the fault message shows it as kLargest >> 20, which is 64.
constexpr std::size_t kLargest = 64 << 20;

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
struct Disconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// Drops any bytes already read, so a Failed property never carries part of a value; the name stays
// for the message.
RootWindowProperty failed(RootWindowProperty property, std::string fault) {
    property.status = RootWindowProperty::Status::Failed;
    property.bytes.clear();
    property.fault = std::move(fault);
    return property;
}

// With no error object, the code shows as 0.
std::string xError(const char *request, const xcb_generic_error_t *error) {
    return std::string("the X server refused ") + request + " (error code " +
           std::to_string(error ? error->error_code : 0) + ")";
}

} // namespace

// Monitor 0 and any negative number give _ICC_PROFILE; monitor 2 gives _ICC_PROFILE_2.
std::string iccPropertyName(int monitor) {
    return monitor <= 0 ? "_ICC_PROFILE" : "_ICC_PROFILE_" + std::to_string(monitor);
}

RootWindowProperty readRootWindowProperty(xcb_connection_t *connection, int monitor) {
    RootWindowProperty property;
    property.name = iccPropertyName(monitor);
    if (xcb_connection_has_error(connection))
        return failed(std::move(property), "the connection to the X server has failed");
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0)
        return failed(std::move(property), "the X server has no screen");
    const xcb_window_t root = screens.data->root;

    // only_if_exists: an atom nobody has made names no property.
    xcb_generic_error_t *error = nullptr;
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(property.name.size()),
                        property.name.c_str()),
        &error));
    if (!atom) {
        // The caller owns the error that xcb returns; it is freed after the message has been built
        // from it.
        const std::unique_ptr<xcb_generic_error_t, FreeReply> freed(error);
        return failed(std::move(property), xError("InternAtom", error));
    }
    if (atom->atom == XCB_ATOM_NONE)
        return property;

    // offset counts bytes, but GetProperty takes its offset and length in 32-bit units. Hence the
    // division by 4, with kPiece / 4 being 262144 units.
    for (std::uint32_t offset = 0;;) {
        const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, offset / 4,
                             kPiece / 4),
            &error));
        if (!reply) {
            const std::unique_ptr<xcb_generic_error_t, FreeReply> freed(error);
            return failed(std::move(property), xError("GetProperty", error));
        }
        if (reply->type == XCB_ATOM_NONE)
            return property;
        if (reply->format != 8)
            return failed(std::move(property),
                          "property " + property.name + " holds " + std::to_string(reply->format) +
                              "-bit items; an ICC profile is 8-bit (CARDINAL)");
        const auto *value = static_cast<const std::uint8_t *>(xcb_get_property_value(reply.get()));
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        property.bytes.insert(property.bytes.end(), value, value + length);
        // bytes_after counts what remains unread, so an oversized property is refused on its first
        // piece. For example, 1 MiB read plus 99 MiB remaining is over 64 MiB.
        if (property.bytes.size() + reply->bytes_after > kLargest)
            return failed(std::move(property), "property " + property.name + " is larger than " +
                                                   std::to_string(kLargest >> 20) +
                                                   " MiB, too large for a display profile");
        if (reply->bytes_after == 0)
            break;
        offset += static_cast<std::uint32_t>(length);
    }
    // Set to Present only once the last piece is in.
    property.status = RootWindowProperty::Status::Present;
    return property;
}

Display displayFromRootWindow(xcb_connection_t *connection, int monitor) {
    std::unique_ptr<xcb_connection_t, Disconnect> own;
    if (!connection) {
        if (!std::getenv("DISPLAY"))
            return displayWithoutProfile();
        // xcb_connect returns a connection object even when it fails; holding it in `own` makes
        // sure it is disconnected either way.
        own.reset(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(own.get()))
            return displayWithoutProfile();
        connection = own.get();
    }
    RootWindowProperty property = readRootWindowProperty(connection, monitor);
    const ProfileOrigin origin{ProfileOrigin::Kind::RootWindowProperty, property.name};
    switch (property.status) {
    case RootWindowProperty::Status::Absent:
        return displayWithoutProfile(origin);
    case RootWindowProperty::Status::Failed: {
        Display display;
        display.status = Display::Status::Damaged;
        display.origin = origin;
        display.fault = property.fault;
        return display;
    }
    case RootWindowProperty::Status::Present:
        break;
    }
    return displayFromBytes(property.bytes, origin);
}

} // namespace ombrevast::colour
