#pragma once

#include "present/waylandtiming.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;
struct wp_presentation;
struct wp_presentation_feedback;

namespace ombrevast::present {

// Pictures shown on a Wayland compositor in a surface of their own, a
// desynchronised wl_subsurface of a window's surface, each change a commit
// with a wp_presentation feedback that says when it turned into light.
//
// It shares the window's wl_display connection (Qt's) with an event queue of
// its own, read on a thread of its own, so that the compositor's answers come
// whatever Qt's thread is doing. The pictures are wl_shm buffers made once,
// before any is shown, so a change sends no pixels. The surface takes no
// input (an empty input region): keys and the pointer go to the window.
//
// Nothing here blocks but create(), which waits for the compositor's globals.
class WaylandStimulus {
public:
    // Null with `fault` set when the compositor lacks a global it needs
    // (wl_compositor, wl_subcompositor, wl_shm). Without wp_presentation it
    // opens all the same, and hasPresentation() is false.
    static std::unique_ptr<WaylandStimulus> create(wl_display *display, std::string &fault);
    ~WaylandStimulus();
    WaylandStimulus(const WaylandStimulus &) = delete;
    WaylandStimulus &operator=(const WaylandStimulus &) = delete;

    bool hasPresentation() const { return m_presentation != nullptr; }
    // The compositor's presentation clock (CLOCK_MONOTONIC until it says).
    clockid_t clock() const { return m_clock; }
    // The name of the compositor's process, from the socket's peer; empty
    // when it cannot be known.
    const std::string &compositorName() const { return m_compositorName; }

    // A picture in a shared-memory buffer: `width` x `height` pixels of
    // 0xffRRGGBB words, `stride` bytes apart. Its number, or nothing when
    // the memory could not be had.
    std::optional<int> add(const std::uint32_t *pixels, int width, int height, int stride);
    int pictures() const { return static_cast<int>(m_buffers.size()); }

    // Places the pictures' surface in `parent` at (`x`, `y`) (surface
    // coordinates); takes effect at the parent's next commit. A surface
    // placed before is taken away first.
    bool attach(wl_surface *parent, int x, int y);
    void setPosition(int x, int y);
    // Takes the surface away (before its parent goes).
    void detach();
    bool attached() const { return m_subsurface != nullptr; }

    // Shows picture `index` at the compositor's next chance: its commit's
    // serial, or nothing when not attached or no such picture.
    std::optional<std::uint32_t> show(int index);

    // Each feedback, on the queue's thread. Set it before the first show().
    std::function<void(const WaylandFeedback &)> onFeedback;

private:
    WaylandStimulus() = default;
    void run();
    void stop();

    struct Pending {
        WaylandStimulus *owner;
        std::uint32_t serial;
        std::int64_t committedNs;
    };
    static void presentedThunk(void *data, wp_presentation_feedback *feedback, std::uint32_t secHi,
                               std::uint32_t secLo, std::uint32_t nsec, std::uint32_t refresh,
                               std::uint32_t seqHi, std::uint32_t seqLo, std::uint32_t flags);
    static void discardedThunk(void *data, wp_presentation_feedback *feedback);
    void answered(Pending *pending, wp_presentation_feedback *feedback,
                  const WaylandFeedback &what);

    friend struct WaylandListeners;

    wl_display *m_display = nullptr;
    wl_event_queue *m_queue = nullptr;
    wl_registry *m_registry = nullptr;
    wl_compositor *m_compositor = nullptr;
    wl_subcompositor *m_subcompositor = nullptr;
    wl_shm *m_shm = nullptr;
    wp_presentation *m_presentation = nullptr;
    clockid_t m_clock = CLOCK_MONOTONIC;
    std::string m_compositorName;
    std::vector<wl_buffer *> m_buffers;
    int m_width = 0, m_height = 0;
    wl_surface *m_surface = nullptr;
    wl_subsurface *m_subsurface = nullptr;
    std::uint32_t m_serial = 0;
    // Feedback not answered yet: made on the caller's thread, answered on
    // the queue's.
    std::mutex m_lock;
    std::set<struct wp_presentation_feedback *> m_feedback;
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
};

} // namespace ombrevast::present
