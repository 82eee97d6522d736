/*
 * Builds a test stage on a caller's X connection. It checks the connection, the pictures and the
 * parent window's pixel format, then uploads each picture into a pixmap of its own with PutImage
 * requests sized to fit the server's request limit. Last it creates and maps a child window whose
 * background is the first pixmap. Every request that can fail is sent checked and its cookie kept;
 * the cookies are checked only at the end, in order, so the requests travel together and the first
 * error turns create() into a fault. The destructor frees the window and pixmaps on the same
 * connection.
 */
#include "present/testing/stage.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace ombrevast::present::testing {

namespace {

// Lets unique_ptr release xcb replies and errors, which xcb allocates with malloc and the caller
// must free.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> std::unique_ptr<T, FreeDeleter> own(T *p) {
    return std::unique_ptr<T, FreeDeleter>(p);
}

// True only when the server reads images LSB-first at depth 24 with 32 bits a pixel, so a
// Picture's 0x00RRGGBB words can be sent as raw bytes with no conversion; the first pixmap format
// listed for the depth decides.
bool wordsGoAsTheyAre(const xcb_setup_t *setup, std::uint8_t depth) {
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || depth != 24)
        return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == 32;
    return false;
}

} // namespace

// The same seed always gives the same picture. Each word keeps the low 24 bits of one mt19937
// draw, so the top byte is zero as the server stores it. The size_t casts keep width times height
// from overflowing int.
Picture noise(int width, int height, std::uint32_t seed) {
    Picture picture{width, height, {}};
    std::mt19937 random(seed);
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::uint32_t &pixel : picture.pixels)
        pixel = random() & 0x00ffffffu;
    return picture;
}

std::unique_ptr<Stage> Stage::create(xcb_connection_t *connection, std::uint32_t parent,
                                     const std::vector<Picture> &pictures, std::string &fault) {
    if (!connection || xcb_connection_has_error(connection)) {
        fault = "no X connection";
        return nullptr;
    }
    if (pictures.empty()) {
        fault = "no pictures";
        return nullptr;
    }
    auto geometry =
        own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, parent), nullptr));
    // A null reply also covers any other failure of GetGeometry, not only a missing window.
    if (!geometry) {
        fault = "the parent window does not exist";
        return nullptr;
    }
    if (!wordsGoAsTheyAre(xcb_get_setup(connection), geometry->depth)) {
        fault = "the window is not depth 24 in 32-bit little-endian pixels";
        return nullptr;
    }
    const Picture &first = pictures.front();
    // The stage owns its ids from here, so each later return of nullptr runs the destructor and
    // frees what was made so far.
    std::unique_ptr<Stage> stage(new Stage(connection));
    stage->m_pictures = pictures;

    // The server's largest request in bytes (its length is counted in 4-byte units), capped at 1
    // MiB.
    const std::uint32_t limit =
        std::min<std::uint32_t>(xcb_get_maximum_request_length(connection) * 4u, 1u << 20);
    std::vector<xcb_void_cookie_t> cookies;
    for (const Picture &picture : pictures) {
        const xcb_pixmap_t pixmap = xcb_generate_id(connection);
        cookies.push_back(xcb_create_pixmap_checked(connection, geometry->depth, pixmap, parent,
                                                    static_cast<std::uint16_t>(picture.width),
                                                    static_cast<std::uint16_t>(picture.height)));
        stage->m_pixmaps.push_back(pixmap);
        const xcb_gcontext_t gc = xcb_generate_id(connection);
        xcb_create_gc(connection, gc, pixmap, 0, nullptr);
        const std::uint32_t rowBytes = 4u * static_cast<std::uint32_t>(picture.width);
        // Leaves 64 bytes for the request's header, and always at least one row. For 320-wide
        // pictures a row is 1280 bytes: under a 1 MiB limit (1048576 - 64) / 1280 gives 819 rows,
        // so all 240 rows go at once; under a limit of 262140 it gives 204, so two requests of 204
        // and 36 rows.
        const std::uint32_t rowsAtOnce = std::max<std::uint32_t>(1, (limit - 64) / rowBytes);
        for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(picture.height);
             row += rowsAtOnce) {
            const auto rows = static_cast<std::uint16_t>(
                std::min(rowsAtOnce, static_cast<std::uint32_t>(picture.height) - row));
            cookies.push_back(xcb_put_image_checked(
                connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                static_cast<std::uint16_t>(picture.width), rows, 0, static_cast<std::int16_t>(row),
                0, geometry->depth, rows * rowBytes,
                reinterpret_cast<const std::uint8_t *>(
                    picture.pixels.data() +
                    static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width))));
        }
        // The server runs a connection's requests in order, so freeing the GC here comes after
        // every put that uses it.
        xcb_free_gc(connection, gc);
    }
    stage->m_window = xcb_generate_id(connection);
    // With the first pixmap as background, the server paints the first picture whenever the window
    // is exposed, without the client drawing.
    const std::uint32_t values[] = {stage->m_pixmaps.front()};
    cookies.push_back(xcb_create_window_checked(
        connection, XCB_COPY_FROM_PARENT, stage->m_window, parent, 0, 0,
        static_cast<std::uint16_t>(first.width), static_cast<std::uint16_t>(first.height), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP, values));
    cookies.push_back(xcb_map_window_checked(connection, stage->m_window));
    // Each check is a round trip: when they are done the server has it all.
    for (const xcb_void_cookie_t cookie : cookies) {
        // Only the first failing request's error code is reported.
        if (auto error = own(xcb_request_check(connection, cookie))) {
            fault = "the X server refused to keep the pictures (X error " +
                    std::to_string(error->error_code) + ")";
            return nullptr;
        }
    }
    return stage;
}

Stage::~Stage() {
    // On a broken connection the requests could not be sent, so nothing is freed.
    if (xcb_connection_has_error(m_connection))
        return;
    if (m_window)
        xcb_destroy_window(m_connection, m_window);
    for (const std::uint32_t pixmap : m_pixmaps)
        xcb_free_pixmap(m_connection, pixmap);
    // Flushes so the requests leave even if the connection's owner sends nothing more.
    xcb_flush(m_connection);
}

} // namespace ombrevast::present::testing
