#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace ombrevast::ui {

// The stimuli kept on the X server, one pixmap each, and a window of ours
// inside the stimulus view's native window that shows one of them as its
// background. A step is then one small request: the server copies the picture
// itself, so no pixel leaves the program after the upload, and the server
// repaints an exposed picture without asking the program.
//
// Only for a 24-bit TrueColor window whose pixel layout is the pictures' own
// (0x00RRGGBB, least significant byte first) at a scale factor of 1; create()
// returns null elsewhere, and the stimulus view paints as every other control
// does.
class ServerPictures {
public:
    // `parent` is the stimulus view's native window on `connection`.
    static std::unique_ptr<ServerPictures> create(xcb_connection_t *connection,
                                                  std::uint32_t parent);
    ~ServerPictures();
    ServerPictures(const ServerPictures &) = delete;
    ServerPictures &operator=(const ServerPictures &) = delete;

    // Queues a picture for upload; an opaque RGB32 picture only.
    bool add(const QImage &picture);
    // Uploads the next queued picture and waits until the server has it.
    // Returns false when the server refused (the pictures stay unusable).
    bool uploadNext();
    bool pending() const { return m_uploaded < m_pictures.size(); }

    // Shows a picture uploaded before (the same picture or a shared copy of
    // it) at the window's top-left corner. False for any other picture.
    bool show(const QImage &picture);
    // Takes the window off the screen, so what the stimulus view paints shows again.
    void hide();
    bool shown() const { return m_mapped; }

private:
    ServerPictures(xcb_connection_t *connection, std::uint32_t parent, std::uint8_t depth);

    struct Picture {
        QImage image;
        std::uint32_t pixmap = 0;
    };

    xcb_connection_t *m_connection;
    std::uint32_t m_parent;
    std::uint8_t m_depth;
    std::uint32_t m_window = 0;
    std::vector<Picture> m_pictures;
    std::size_t m_uploaded = 0;
    bool m_failed = false;
    bool m_mapped = false;
    std::uint32_t m_windowWidth = 0, m_windowHeight = 0;
};

} // namespace ombrevast::ui
