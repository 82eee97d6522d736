/*
 * Shows pictures that were drawn in advance on a desynchronised Wayland subsurface, and reports
 * when each commit reached the screen. create() binds the globals through a private event queue on
 * a shared connection, then starts a thread that reads and dispatches only that queue. add()
 * copies pixels into shared-memory buffers once, attach() places the subsurface under a parent,
 * and show() commits a buffer with a presentation feedback whose Pending record carries the serial
 * and the commit time. The feedback callbacks run on the queue's thread and reach answered(),
 * which frees the record and calls onFeedback. m_lock guards the set of outstanding feedback,
 * which show() and that thread share.
 */
#include "present/waylandstimulus.h"

#include "presentation-time-client-protocol.h"

#include <wayland-client.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace ombrevast::present {

// Static callbacks handed to libwayland. Their data is the WaylandStimulus, except for the
// feedback events, where it is the Pending record. They are a friend so they can set private
// fields.
struct WaylandListeners {
    static void global(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
                       std::uint32_t version) {
        auto *self = static_cast<WaylandStimulus *>(data);
        // Only these four globals are bound and any other is ignored. wl_compositor is bound at
        // the compositor's version capped at 4, and the rest at version 1.
        if (std::strcmp(interface, wl_compositor_interface.name) == 0)
            self->m_compositor = static_cast<wl_compositor *>(wl_registry_bind(
                registry, name, &wl_compositor_interface, std::min<std::uint32_t>(version, 4)));
        else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0)
            self->m_subcompositor = static_cast<wl_subcompositor *>(
                wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
        else if (std::strcmp(interface, wl_shm_interface.name) == 0)
            self->m_shm =
                static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        else if (std::strcmp(interface, wp_presentation_interface.name) == 0) {
            self->m_presentation = static_cast<wp_presentation *>(
                wl_registry_bind(registry, name, &wp_presentation_interface, 1));
            // The clock_id event this listener gets arrives on create()'s second roundtrip.
            wp_presentation_add_listener(self->m_presentation, &presentation, self);
        }
    }
    // A removed global is ignored: the pointers bound from it stay as they are.
    static void globalRemove(void *, wl_registry *, std::uint32_t) {}
    static void clockId(void *data, wp_presentation *, std::uint32_t clock) {
        static_cast<WaylandStimulus *>(data)->m_clock = static_cast<clockid_t>(clock);
    }
    static void syncOutput(void *, struct wp_presentation_feedback *, wl_output *) {}

    static constexpr wl_registry_listener registry{global, globalRemove};
    static constexpr wp_presentation_listener presentation{clockId};
    // The members follow the protocol's event order: sync_output, presented, discarded.
    static constexpr wp_presentation_feedback_listener feedback{
        syncOutput, WaylandStimulus::presentedThunk, WaylandStimulus::discardedThunk};
};

namespace {

// The command name of the process at the other end of the socket.
std::string peerName(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // A failed lookup or a pid that is not positive gives an empty name. An unreadable /proc file
    // also leaves the name empty.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0)
        return {};
    std::ifstream comm("/proc/" + std::to_string(peer.pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

std::unique_ptr<WaylandStimulus> WaylandStimulus::create(wl_display *display, std::string &fault) {
    if (!display) {
        fault = "no Wayland connection";
        return nullptr;
    }
    std::unique_ptr<WaylandStimulus> self(new WaylandStimulus);
    self->m_display = display;
    self->m_queue = wl_display_create_queue(display);
    // The registry is made through a wrapper set to m_queue, so its events, and those of the
    // objects bound from it, go to this queue rather than the one Qt's thread reads. Destroying
    // the wrapper leaves the registry in place.
    auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), self->m_queue);
    self->m_registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(self->m_registry, &WaylandListeners::registry, self.get());
    // The globals, then what they said when bound (the presentation clock).
    for (int i = 0; i < 2; ++i) {
        // On failure the unique_ptr's destructor frees whatever was bound; no thread is running
        // yet, so stop() returns at once.
        if (wl_display_roundtrip_queue(display, self->m_queue) < 0) {
            fault = "the Wayland connection broke";
            return nullptr;
        }
    }
    // wp_presentation is optional; show() then commits without feedback.
    if (!self->m_compositor || !self->m_subcompositor || !self->m_shm) {
        fault = "the Wayland compositor lacks wl_compositor, wl_subcompositor or wl_shm";
        return nullptr;
    }
    self->m_compositorName = peerName(wl_display_get_fd(display));
    // The thread is started last, once every field is set, and it holds a raw pointer, so the
    // destructor joins it before tearing anything down.
    self->m_thread = std::thread([s = self.get()] { s->run(); });
    return self;
}

WaylandStimulus::~WaylandStimulus() {
    // The thread must be joined before anything it dispatches to is destroyed. The subsurface goes
    // before the surface.
    stop();
    detach();
    {
        const std::lock_guard lock(m_lock);
        // Pending feedback will never be answered now, so its records are freed here.
        for (struct wp_presentation_feedback *feedback : m_feedback) {
            delete static_cast<Pending *>(
                wl_proxy_get_user_data(reinterpret_cast<wl_proxy *>(feedback)));
            wp_presentation_feedback_destroy(feedback);
        }
        m_feedback.clear();
    }
    for (wl_buffer *buffer : m_buffers)
        wl_buffer_destroy(buffer);
    if (m_presentation)
        wp_presentation_destroy(m_presentation);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_subcompositor)
        wl_subcompositor_destroy(m_subcompositor);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    if (m_registry)
        wl_registry_destroy(m_registry);
    // The destroy requests are flushed before the queue goes.
    if (m_display)
        wl_display_flush(m_display);
    if (m_queue)
        wl_event_queue_destroy(m_queue);
}

void WaylandStimulus::stop() {
    if (!m_thread.joinable())
        return;
    // run() checks m_quit after each poll of at most 50 ms, so the join waits about that long.
    m_quit = true;
    m_thread.join();
}

// Reads the connection for this queue as libwayland wants a second reader
// beside Qt's: prepare, read (or cancel), then dispatch what came for us.
void WaylandStimulus::run() {
    const int fd = wl_display_get_fd(m_display);
    while (!m_quit) {
        // Preparing fails while events for this queue are already waiting; they are dispatched and
        // preparation is retried. A dispatch error ends the thread.
        while (wl_display_prepare_read_queue(m_display, m_queue) != 0)
            if (wl_display_dispatch_queue_pending(m_display, m_queue) < 0)
                return;
        wl_display_flush(m_display);
        pollfd socket{fd, POLLIN, 0};
        if (::poll(&socket, 1, 50) > 0) {
            if (wl_display_read_events(m_display) < 0)
                return;
        } else {
            // On a timeout or poll error the read is cancelled, so that other readers of the
            // connection are not held up.
            wl_display_cancel_read(m_display);
        }
        if (wl_display_dispatch_queue_pending(m_display, m_queue) < 0)
            return;
    }
}

std::optional<int> WaylandStimulus::add(const std::uint32_t *pixels, int width, int height,
                                        int stride) {
    // Every picture must match the first one's size, because show() damages m_width by m_height.
    // After an 800x600 picture, a 640x480 one is refused.
    if (width <= 0 || height <= 0 ||
        (!m_buffers.empty() && (width != m_width || height != m_height)))
        return std::nullopt;
    // XRGB8888 takes 4 bytes a pixel with packed rows, so 800 wide gives 3200 bytes a row and
    // 800x600 gives 1 920 000 bytes. The source stride may be wider, so each row is copied on its
    // own.
    const int rowBytes = width * 4;
    const std::size_t size = static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height);
    const int fd = ::memfd_create("ombrevast-stimulus", MFD_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    void *memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return std::nullopt;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<char *>(memory) + static_cast<std::size_t>(y) * rowBytes,
                    reinterpret_cast<const char *>(pixels) + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(rowBytes));
    ::munmap(memory, size);
    wl_shm_pool *pool = wl_shm_create_pool(m_shm, fd, static_cast<std::int32_t>(size));
    wl_buffer *buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, rowBytes, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    // The size is recorded only after the buffer exists, so a failed first add() leaves no size
    // fixed.
    m_width = width;
    m_height = height;
    m_buffers.push_back(buffer);
    // Pictures are numbered by their place in m_buffers: 0, 1, 2 and so on.
    return static_cast<int>(m_buffers.size()) - 1;
}

bool WaylandStimulus::attach(wl_surface *parent, int x, int y) {
    detach();
    if (!parent)
        return false;
    m_surface = wl_compositor_create_surface(m_compositor);
    m_subsurface = wl_subcompositor_get_subsurface(m_subcompositor, m_surface, parent);
    wl_subsurface_set_position(m_subsurface, x, y);
    // Desync lets this surface's commits take effect without waiting for the parent's commit; the
    // position still waits for it.
    wl_subsurface_set_desync(m_subsurface);
    // An empty input region lets input fall through to the parent.
    wl_region *none = wl_compositor_create_region(m_compositor);
    wl_surface_set_input_region(m_surface, none);
    wl_region_destroy(none);
    wl_display_flush(m_display);
    return true;
}

void WaylandStimulus::setPosition(int x, int y) {
    if (m_subsurface)
        wl_subsurface_set_position(m_subsurface, x, y);
}

void WaylandStimulus::detach() {
    if (m_subsurface)
        wl_subsurface_destroy(m_subsurface);
    if (m_surface)
        wl_surface_destroy(m_surface);
    m_subsurface = nullptr;
    m_surface = nullptr;
    if (m_display)
        wl_display_flush(m_display);
}

std::optional<std::uint32_t> WaylandStimulus::show(int index) {
    if (!m_surface || index < 0 || index >= pictures())
        return std::nullopt;
    // The serial skips 0 when it wraps, from 4294967295 to 1, so show() never returns 0.
    if (++m_serial == 0)
        ++m_serial;
    // The lock is held across the insert and the commit; answered() takes the same lock, so it
    // cannot erase a feedback before it is in m_feedback.
    const std::lock_guard lock(m_lock);
    wl_surface_attach(m_surface, m_buffers[static_cast<std::size_t>(index)], 0, 0);
    wl_surface_damage_buffer(m_surface, 0, 0, m_width, m_height);
    if (m_presentation) {
        struct wp_presentation_feedback *feedback =
            wp_presentation_feedback(m_presentation, m_surface);
        // The Pending record hangs on the feedback proxy as user data. It is freed in answered()
        // or in the destructor.
        auto *pending = new Pending{this, m_serial, 0};
        wp_presentation_feedback_add_listener(feedback, &WaylandListeners::feedback, pending);
        m_feedback.insert(feedback);
        // The time stamped as close to the commit as can be.
        pending->committedNs = ClockConversion::read(m_clock);
        wl_surface_commit(m_surface);
    } else {
        wl_surface_commit(m_surface);
    }
    wl_display_flush(m_display);
    return m_serial;
}

void WaylandStimulus::presentedThunk(void *data, struct wp_presentation_feedback *feedback,
                                     std::uint32_t secHi, std::uint32_t secLo, std::uint32_t nsec,
                                     std::uint32_t refresh, std::uint32_t seqHi,
                                     std::uint32_t seqLo, std::uint32_t flags) {
    auto *pending = static_cast<Pending *>(data);
    WaylandFeedback what;
    what.presented = true;
    // The protocol splits seconds into two 32-bit halves. For example, secHi 0, secLo 5 and nsec
    // 250 give 5 000 000 250 ns.
    const std::uint64_t seconds = (std::uint64_t(secHi) << 32) | secLo;
    what.presentedNs = static_cast<std::int64_t>(seconds) * 1'000'000'000 + nsec;
    what.refreshNs = refresh;
    what.seq = (std::uint64_t(seqHi) << 32) | seqLo;
    what.flags = flags;
    pending->owner->answered(pending, feedback, what);
}

void WaylandStimulus::discardedThunk(void *data, struct wp_presentation_feedback *feedback) {
    auto *pending = static_cast<Pending *>(data);
    // A default WaylandFeedback has presented false; answered() adds the serial and the commit
    // time.
    pending->owner->answered(pending, feedback, WaylandFeedback{});
}

void WaylandStimulus::answered(Pending *pending, struct wp_presentation_feedback *feedback,
                               const WaylandFeedback &what) {
    WaylandFeedback full = what;
    full.serial = pending->serial;
    full.committedNs = pending->committedNs;
    {
        // The erase, destroy and delete happen under the lock, so the destructor cannot free the
        // same record again.
        const std::lock_guard lock(m_lock);
        m_feedback.erase(feedback);
        wp_presentation_feedback_destroy(feedback);
        delete pending;
    }
    // The callback runs after the lock is released, so a callback that calls show() does not block
    // on a mutex its own thread holds.
    if (onFeedback)
        onFeedback(full);
}

} // namespace ombrevast::present
