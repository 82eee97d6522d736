/*
 * Keeps RGB32 pictures as pixmaps on the X server and shows one by making it the background of a
 * child window of the control's native window, or, once a Present notifier is attached, by
 * presenting the pixmap at the next refresh. The calls go in order: create checks that the
 * window's visual takes the picture bytes unchanged, add queues pictures, uploadNext sends one per
 * call until pending() is false, presentAtRefresh may follow, then show, hide and
 * repaintFromBackground. A failed upload sets m_failed, after which uploadNext, show and
 * presentAtRefresh all refuse.
 */
#include "ui/serverpictures.h"

#include "present/presentnotifier.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>

namespace ombrevast::ui {

namespace {

// xcb hands back replies allocated with malloc, so they are released with std::free.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> own(Reply *reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// Searches only the screen whose root matches, returning the visual and, through `depth`, the
// depth it is listed under; nullptr when no screen lists it.
const xcb_visualtype_t *findVisual(const xcb_setup_t *setup, xcb_window_t root, xcb_visualid_t id,
                                   std::uint8_t &depth) {
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        if (screens.data->root != root)
            continue;
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id) {
                    depth = depths.data->depth;
                    return visuals.data;
                }
            }
        }
    }
    return nullptr;
}

// The server stores a depth-24 pixel in 32 bits, least significant byte
// first, exactly as a picture's 0xffRRGGBB words lie in memory here: the
// bytes go over unchanged and the pad byte is ignored.
bool serverTakesPicturesAsTheyAre(const xcb_setup_t *setup, const xcb_visualtype_t &visual,
                                  std::uint8_t depth) {
    if constexpr (std::endian::native != std::endian::little)
        return false;
    if (depth != 24 || visual._class != XCB_VISUAL_CLASS_TRUE_COLOR ||
        visual.red_mask != 0xff0000u || visual.green_mask != 0x00ff00u ||
        visual.blue_mask != 0x0000ffu || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    // The first pixmap format of the visual's depth decides; 32 bits per pixel with a pad of at
    // most 32 means each 4-byte pixel row is already padded as the server expects.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad <= 32;
    return false;
}

} // namespace

std::unique_ptr<ServerPictures> ServerPictures::create(xcb_connection_t *connection,
                                                       std::uint32_t parent) {
    // Both round trips below block on the server, so a broken connection or a zero window id is
    // turned away first.
    if (!connection || xcb_connection_has_error(connection) || !parent)
        return nullptr;
    auto attributes = own(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, parent), nullptr));
    auto geometry =
        own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, parent), nullptr));
    if (!attributes || !geometry)
        return nullptr;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    std::uint8_t depth = 0;
    const xcb_visualtype_t *visual = findVisual(setup, geometry->root, attributes->visual, depth);
    // Pixmaps are created at m_depth and used as the background of a window that copies the
    // parent's depth, so the two must agree.
    if (!visual || depth != geometry->depth || !serverTakesPicturesAsTheyAre(setup, *visual, depth))
        return nullptr;
    return std::unique_ptr<ServerPictures>(new ServerPictures(connection, parent, depth));
}

ServerPictures::ServerPictures(xcb_connection_t *connection, std::uint32_t parent,
                               std::uint8_t depth)
    : m_connection(connection)
    , m_parent(parent)
    , m_depth(depth) {}

// The presenter is told to forget the window even when the connection has failed, since it holds
// its own connection; only the X requests are skipped then.
ServerPictures::~ServerPictures() {
    if (m_notifier && m_window)
        m_notifier->presenter().forget(m_window);
    if (xcb_connection_has_error(m_connection))
        return;
    if (m_window)
        xcb_destroy_window(m_connection, m_window);
    for (const Picture &picture : m_pictures)
        if (picture.pixmap)
            xcb_free_pixmap(m_connection, picture.pixmap);
    xcb_flush(m_connection);
}

bool ServerPictures::add(const QImage &picture) {
    // Rows without padding let one request send consecutive scanlines as a single block, and the
    // 0x7fff limit keeps the 16-bit width, height and row casts in uploadNext from wrapping.
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        picture.bytesPerLine() != 4 * picture.width() || picture.width() > 0x7fff ||
        picture.height() > 0x7fff)
        return false;
    m_pictures.push_back({picture, 0});
    return true;
}

bool ServerPictures::uploadNext() {
    // A failed set stays failed; with nothing pending the call does no work and reports success.
    if (m_failed || !pending())
        return !m_failed;
    Picture &picture = m_pictures[m_uploaded];
    const QImage &image = picture.image;
    const auto width = static_cast<std::uint16_t>(image.width());
    const auto height = static_cast<std::uint16_t>(image.height());
    const auto rowBytes = static_cast<std::uint32_t>(image.bytesPerLine());

    std::vector<xcb_void_cookie_t> cookies;
    // The id is stored at once so the destructor frees the pixmap; it is cleared below only if its
    // creation was refused.
    picture.pixmap = xcb_generate_id(m_connection);
    cookies.push_back(
        xcb_create_pixmap_checked(m_connection, m_depth, picture.pixmap, m_parent, width, height));
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    cookies.push_back(xcb_create_gc_checked(m_connection, gc, picture.pixmap, 0, nullptr));

    // A request may not exceed the server's limit (16 MiB with big requests,
    // 256 KiB without); a few hundred kilobytes a request keeps the pieces
    // well inside either.
    const std::uint32_t limit =
        std::min<std::uint32_t>(xcb_get_maximum_request_length(m_connection) * 4u, 1u << 20);
    // Worked example: a 1024-wide picture has rowBytes 4096; with big requests the limit is capped
    // at 1048576, giving (1048576 - 64) / 4096 = 255 rows, so a 768-row picture goes in four
    // requests of 255, 255, 255 and 3 rows; without big requests, 262140 gives 63 rows each.
    const std::uint32_t rowsPerRequest = std::max<std::uint32_t>(1, (limit - 64) / rowBytes);
    for (std::uint32_t row = 0; row < height; row += rowsPerRequest) {
        const auto rows = static_cast<std::uint16_t>(std::min(rowsPerRequest, height - row));
        cookies.push_back(
            xcb_put_image_checked(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, picture.pixmap, gc,
                                  width, rows, 0, static_cast<std::int16_t>(row), 0, m_depth,
                                  rows * rowBytes, image.constScanLine(static_cast<int>(row))));
    }
    // The server handles requests in order, so the queued image requests use the context before
    // this frees it.
    xcb_free_gc(m_connection, gc);
    // The checks wait for the server: once they return it holds the picture,
    // so the first step never waits behind the upload.
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        // Every cookie is checked even after an error, and any error marks the whole set failed.
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookies[i])) {
            std::free(error);
            m_failed = true;
            // A pixmap the server never made is not freed either.
            if (i == 0)
                picture.pixmap = 0;
        }
    }
    ++m_uploaded;
    return !m_failed;
}

// The window sits at the parent's origin, sized to the picture, and stays unmapped until show maps
// it.
void ServerPictures::createWindow(const QImage &picture, std::uint32_t background) {
    m_window = xcb_generate_id(m_connection);
    m_windowWidth = static_cast<std::uint32_t>(picture.width());
    m_windowHeight = static_cast<std::uint32_t>(picture.height());
    const std::uint32_t values[] = {background};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_parent, 0, 0,
                      static_cast<std::uint16_t>(m_windowWidth),
                      static_cast<std::uint16_t>(m_windowHeight), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP, values);
}

bool ServerPictures::presentAtRefresh(present::PresentNotifier &notifier) {
    // Present has to be set up before the first show: it is refused while uploads remain, with no
    // pictures, or once the window is mapped.
    if (m_failed || pending() || m_pictures.empty() || m_mapped)
        return false;
    if (!m_window)
        createWindow(m_pictures.front().image, XCB_BACK_PIXMAP_NONE);
    // One round trip, so that the window exists when the other connection
    // names it.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    if (xcb_connection_has_error(m_connection) || !notifier.watch(m_window))
        return false;
    m_notifier = &notifier;
    return true;
}

// Pictures are matched by cacheKey, so only a QImage sharing the data of one that was added is
// found; an image with equal pixels from elsewhere is left to painting.
bool ServerPictures::show(const QImage &picture) {
    if (m_failed || pending() || picture.isNull())
        return false;
    const auto found = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const Picture &p) {
        return p.image.cacheKey() == picture.cacheKey();
    });
    if (found == m_pictures.end())
        return false;
    // Cleared first, so a copy made without Present leaves no serial behind.
    m_lastPresentation.reset();
    const auto width = static_cast<std::uint32_t>(picture.width());
    const auto height = static_cast<std::uint32_t>(picture.height());
    if (!m_window) {
        createWindow(picture, found->pixmap);
    } else {
        if (width != m_windowWidth || height != m_windowHeight) {
            const std::uint32_t size[] = {width, height};
            xcb_configure_window(m_connection, m_window,
                                 XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
            m_windowWidth = width;
            m_windowHeight = height;
        }
        // With a notifier the background is set below, after the window has been mapped without
        // one.
        if (!m_notifier)
            xcb_change_window_attributes(m_connection, m_window, XCB_CW_BACK_PIXMAP,
                                         &found->pixmap);
    }
    if (m_notifier) {
        if (!m_mapped) {
            // Without a background the mapped window keeps what the screen
            // showed there until the presentation replaces it at the refresh.
            const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
            xcb_change_window_attributes(m_connection, m_window, XCB_CW_BACK_PIXMAP, &none);
            xcb_map_window(m_connection, m_window);
            m_mapped = true;
        }
        // For exposures only: changing the background repaints nothing.
        xcb_change_window_attributes(m_connection, m_window, XCB_CW_BACK_PIXMAP, &found->pixmap);
        xcb_flush(m_connection);
        // An empty result means the notifier could not present on this window.
        m_lastPresentation = m_notifier->present(m_window, found->pixmap);
        if (m_lastPresentation)
            return true;
        // The presenter lost the window: from now on the server copies at once.
        m_notifier = nullptr;
        repaintFromBackground();
        return true;
    }
    // Without Present the new background appears at once, either by clearing the mapped window or
    // by mapping it.
    if (m_mapped) {
        // Repaints the whole window from its new background.
        xcb_clear_area(m_connection, 0, m_window, 0, 0, 0, 0);
    } else {
        // Mapping paints the background as well.
        xcb_map_window(m_connection, m_window);
        m_mapped = true;
    }
    xcb_flush(m_connection);
    return true;
}

// Used when a presentation was refused: the background already holds the picture, so clearing the
// window shows it; a zero width and height clear to the window's edges.
void ServerPictures::repaintFromBackground() {
    if (!m_mapped)
        return;
    xcb_clear_area(m_connection, 0, m_window, 0, 0, 0, 0);
    xcb_flush(m_connection);
}

// Only unmaps: the window and pixmaps stay, so a later show maps the window again.
void ServerPictures::hide() {
    if (!m_mapped)
        return;
    xcb_unmap_window(m_connection, m_window);
    xcb_flush(m_connection);
    m_mapped = false;
}

} // namespace ombrevast::ui
