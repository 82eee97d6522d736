#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace ombrevast::present::testing {

// A picture as the server keeps it at depth 24: one 0x00RRGGBB word a pixel,
// rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Every pixel drawn at random from `seed`: a picture no shift, stretch or
// mix-up of rows could reproduce.
Picture noise(int width, int height, std::uint32_t seed);

// Pictures kept as pixmaps and a window to show them in, made on another
// client's connection (Qt's, in a Qt program) the way the program keeps its
// stimuli: the window a child of that client's native window at its top-left
// corner, its background the first picture. Once create() returns, the server
// has them all, so any connection can name them.
class Stage {
public:
    static std::unique_ptr<Stage> create(xcb_connection_t *connection, std::uint32_t parent,
                                         const std::vector<Picture> &pictures, std::string &fault);
    ~Stage();
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    std::uint32_t window() const { return m_window; }
    std::uint32_t pixmap(std::size_t i) const { return m_pixmaps.at(i); }
    std::size_t size() const { return m_pixmaps.size(); }
    const Picture &picture(std::size_t i) const { return m_pictures.at(i); }

private:
    explicit Stage(xcb_connection_t *connection)
        : m_connection(connection) {}

    xcb_connection_t *m_connection;
    std::uint32_t m_window = 0;
    std::vector<std::uint32_t> m_pixmaps;
    std::vector<Picture> m_pictures;
};

} // namespace ombrevast::present::testing
