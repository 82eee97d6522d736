#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace ombrevast::present {
class PresentNotifier;
}

namespace ombrevast::ui {

// The stimuli kept on the X server, one pixmap each, and a window of ours
// inside the stimulus view's native window that shows one of them as its
// background. A step is then one small request: the server copies the picture
// itself, so no pixel leaves the program after the upload, and the server
// repaints an exposed picture without asking the program.
//
// With a presenter (see presentAtRefresh()), a step is a PresentPixmap of the
// kept picture aimed at the display's next refresh instead, so the picture
// appears whole; the window's background is set to the same picture (without
// repainting it) so that an exposure shows it too.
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

    // From now on pictures are shown through `notifier`'s Present
    // connection, at the refresh after the one under way. Makes the window
    // (unmapped) and waits for the server twice: once on this connection so
    // that the window exists for the other, once for the presenter to learn
    // the window's refresh. False when the window cannot be presented into;
    // then show() goes on as before. Call it once every picture is uploaded.
    bool presentAtRefresh(present::PresentNotifier &notifier);
    bool presenting() const { return m_notifier != nullptr; }
    // The presentation of the latest show(), when it was presented.
    std::optional<std::uint32_t> lastPresentation() const { return m_lastPresentation; }
    // Paints the window from its background now, for a presentation the
    // server refused.
    void repaintFromBackground();

    // Shows a picture uploaded before (the same picture or a shared copy of
    // it) at the window's top-left corner. False for any other picture.
    bool show(const QImage &picture);
    // Takes the window off the screen, so what the stimulus view paints shows again.
    void hide();
    bool shown() const { return m_mapped; }

private:
    ServerPictures(xcb_connection_t *connection, std::uint32_t parent, std::uint8_t depth);
    // Makes the window, unmapped, the size of `picture`, with `background`.
    void createWindow(const QImage &picture, std::uint32_t background);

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
    present::PresentNotifier *m_notifier = nullptr;
    std::optional<std::uint32_t> m_lastPresentation;
};

} // namespace ombrevast::ui
