// An outside observer of a Wayland compositor's refresh cycle: a small window
// of its own that commits a new buffer at every frame the compositor offers,
// each commit with a wp_presentation feedback, and writes each answer as a
// line, so that a test can hold a program's presented times against the
// cycles the compositor really took.
//
//   ombrevast-wayland-observer [--every MS] [--size N] LOG
//
// LOG gets "clock ID" once the presentation clock is known, then one line per
// feedback: "presented NS SEQ REFRESH_NS FLAGS" (NS in the presentation
// clock) or "discarded", and "commit NS" before each commit. With --every MS
// it commits once every MS milliseconds instead of at every frame (to watch
// the compositor's clock after an idle while). --size gives the window's side
// in pixels (32). It runs until SIGTERM or SIGINT, or the compositor closes
// its window or goes: exit 0; 1 with a message when the compositor lacks
// wl_compositor, wl_shm, xdg_wm_base or wp_presentation; 2 on a wrong
// argument.
#include "presentation-time-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Set by the signal handler and read by the loops in main; a volatile sig_atomic_t is the type a
// handler may portably write. The handler is installed without SA_RESTART, and a signal during
// poll makes it return early, so the loop sees the flag without waiting out its timeout.
volatile sig_atomic_t g_quit = 0;

void onSignal(int) {
    g_quit = 1;
}

// Nanoseconds on `clock`. commit passes the compositor's presentation clock so that "commit" lines
// share units with "presented" lines; main's --every timing uses CLOCK_MONOTONIC.
std::int64_t nowNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Observer {
    wl_display *display = nullptr;
    wl_compositor *compositor = nullptr;
    wl_shm *shm = nullptr;
    xdg_wm_base *shell = nullptr;
    wp_presentation *presentation = nullptr;
    // Replaced by the compositor's clock_id event; main's second round trip lets it arrive before
    // the "clock" line is written.
    clockid_t clock = CLOCK_MONOTONIC;
    wl_surface *surface = nullptr;
    // Two solid buffers, one black and one white, alternated by commit count so every commit
    // changes the window's content.
    wl_buffer *buffers[2] = {nullptr, nullptr};
    int side = 32;
    bool configured = false;
    bool closed = false;
    unsigned commits = 0;
    FILE *log = nullptr;
    // --every: the period in nanoseconds, 0 for every frame.
    std::int64_t everyNs = 0;
    // The pending frame callback, asked for only in every-frame mode.
    wl_callback *frame = nullptr;
};

void line(Observer &o, const char *format, ...) __attribute__((format(printf, 2, 3)));
void line(Observer &o, const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(o.log, format, args);
    va_end(args);
    std::fputc('\n', o.log);
    std::fflush(o.log);
}

void presented(void *data, struct wp_presentation_feedback *feedback, std::uint32_t secHi,
               std::uint32_t secLo, std::uint32_t nsec, std::uint32_t refresh, std::uint32_t seqHi,
               std::uint32_t seqLo, std::uint32_t flags) {
    auto &o = *static_cast<Observer *>(data);
    // Joins the 64-bit halves: secHi 0, secLo 5 and nsec 250 give 5000000250 ns.
    const std::uint64_t seconds = (std::uint64_t(secHi) << 32) | secLo;
    const std::uint64_t seq = (std::uint64_t(seqHi) << 32) | seqLo;
    line(o, "presented %llu %llu %u %u",
         static_cast<unsigned long long>(seconds * 1'000'000'000 + nsec),
         static_cast<unsigned long long>(seq), refresh, flags);
    // presented and discarded are each feedback's last event, so the object is destroyed here.
    wp_presentation_feedback_destroy(feedback);
}

void discarded(void *data, struct wp_presentation_feedback *feedback) {
    line(*static_cast<Observer *>(data), "discarded");
    wp_presentation_feedback_destroy(feedback);
}

// Unused, but the listener needs every slot filled.
void syncOutput(void *, struct wp_presentation_feedback *, wl_output *) {}

constexpr wp_presentation_feedback_listener kFeedback{syncOutput, presented, discarded};

void commit(Observer &o);

// The compositor's sign that a new frame is worth drawing. The callback is spent, so it is
// destroyed and the next commit asks for a new one, chaining commits at the compositor's own pace
// with no timer in main.
void frameDone(void *data, wl_callback *callback, std::uint32_t) {
    auto &o = *static_cast<Observer *>(data);
    wl_callback_destroy(callback);
    o.frame = nullptr;
    commit(o);
}

constexpr wl_callback_listener kFrame{frameDone};

void commit(Observer &o) {
    // Even commits show buffer 0, odd ones buffer 1. Damage covers the whole buffer, so the
    // compositor takes the new content.
    wl_surface_attach(o.surface, o.buffers[o.commits % 2], 0, 0);
    wl_surface_damage_buffer(o.surface, 0, 0, o.side, o.side);
    // In --every mode no frame callback is asked for; main's timer drives the commits instead.
    if (o.everyNs == 0) {
        o.frame = wl_surface_frame(o.surface);
        wl_callback_add_listener(o.frame, &kFrame, &o);
    }
    // Asked for before the commit so that the feedback belongs to this commit's content.
    wp_presentation_feedback_add_listener(wp_presentation_feedback(o.presentation, o.surface),
                                          &kFeedback, &o);
    // Stamped just before the commit is queued; it leaves the client at the next flush in
    // dispatch.
    line(o, "commit %lld", static_cast<long long>(nowNs(o.clock)));
    wl_surface_commit(o.surface);
    ++o.commits;
}

void clockId(void *data, wp_presentation *, std::uint32_t clock) {
    static_cast<Observer *>(data)->clock = static_cast<clockid_t>(clock);
}

constexpr wp_presentation_listener kPresentation{clockId};

void ping(void *, xdg_wm_base *shell, std::uint32_t serial) {
    xdg_wm_base_pong(shell, serial);
}

constexpr xdg_wm_base_listener kShell{ping};

// xdg-shell wants a configure acked before a buffer is attached; main waits on `configured` before
// the first commit with a buffer.
void surfaceConfigure(void *data, xdg_surface *surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<Observer *>(data)->configured = true;
}

constexpr xdg_surface_listener kSurface{surfaceConfigure};

void toplevelConfigure(void *, xdg_toplevel *, std::int32_t, std::int32_t, wl_array *) {}
// Ends main's loop, which then exits 0.
void toplevelClose(void *data, xdg_toplevel *) {
    static_cast<Observer *>(data)->closed = true;
}

void toplevelBounds(void *, xdg_toplevel *, std::int32_t, std::int32_t) {}
void toplevelCapabilities(void *, xdg_toplevel *, wl_array *) {}

constexpr xdg_toplevel_listener kToplevel{toplevelConfigure, toplevelClose, toplevelBounds,
                                          toplevelCapabilities};

// Binds the four globals the observer needs at fixed versions; version 4 of wl_compositor is the
// first with damage_buffer. Others are ignored, and a global advertised twice replaces the earlier
// binding.
void global(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
            std::uint32_t) {
    auto &o = *static_cast<Observer *>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        o.compositor = static_cast<wl_compositor *>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        o.shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        o.shell =
            static_cast<xdg_wm_base *>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(o.shell, &kShell, &o);
    } else if (std::strcmp(interface, wp_presentation_interface.name) == 0) {
        o.presentation = static_cast<wp_presentation *>(
            wl_registry_bind(registry, name, &wp_presentation_interface, 1));
        wp_presentation_add_listener(o.presentation, &kPresentation, &o);
    }
}

void globalRemove(void *, wl_registry *, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{global, globalRemove};

// A buffer of one colour, or null.
wl_buffer *solid(Observer &o, std::uint32_t colour) {
    // XRGB8888 takes 4 bytes a pixel: a side of 32 gives a stride of 128 and 4096 bytes in all.
    const int stride = o.side * 4;
    const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(o.side);
    const int fd = memfd_create("ombrevast-observer", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    void *memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    auto *pixels = static_cast<std::uint32_t *>(memory);
    // size / 4 words, 1024 for a side of 32.
    for (std::size_t i = 0; i < size / 4; ++i)
        pixels[i] = colour;
    // The pixels stay in the memfd, which the compositor maps through the pool, so this mapping is
    // no longer needed.
    munmap(memory, size);
    wl_shm_pool *pool = wl_shm_create_pool(o.shm, fd, static_cast<std::int32_t>(size));
    wl_buffer *buffer =
        wl_shm_pool_create_buffer(pool, 0, o.side, o.side, stride, WL_SHM_FORMAT_XRGB8888);
    // A buffer keeps the pool's memory after the pool and the fd are gone.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

int usage() {
    std::fprintf(stderr, "usage: ombrevast-wayland-observer [--every MS] [--size N] LOG\n");
    return 2;
}

// A whole number in [low, high], or -1.
long number(const char *text, long low, long high) {
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Rejects overflow (errno), an empty string, trailing characters ("16ms") and anything outside
    // [low, high]; -1 is free to mean failure because low is never negative here.
    if (errno || end == text || *end || value < low || value > high)
        return -1;
    return value;
}

// Dispatches until the compositor has said everything it had to say, or
// `timeoutMs` went by; false when the connection broke.
bool dispatch(Observer &o, int timeoutMs) {
    // prepare_read fails while events are already queued, so those are dispatched first.
    while (wl_display_prepare_read(o.display) != 0)
        if (wl_display_dispatch_pending(o.display) < 0)
            return false;
    // Sends queued requests, commits among them. EAGAIN means the socket is full and the rest goes
    // at the next flush; any other error ends the read.
    if (wl_display_flush(o.display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(o.display);
        return false;
    }
    pollfd socket{wl_display_get_fd(o.display), POLLIN, 0};
    // Reads only when the socket is readable; on a timeout, a signal or a poll error the read is
    // cancelled and only queued events are dispatched.
    if (poll(&socket, 1, timeoutMs) > 0) {
        if (wl_display_read_events(o.display) < 0)
            return false;
    } else {
        wl_display_cancel_read(o.display);
    }
    return wl_display_dispatch_pending(o.display) >= 0;
}

} // namespace

int main(int argc, char **argv) {
    Observer o;
    const char *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--every" || arg == "--size") && i + 1 < argc) {
            // Both options take 1 to 10000; --every is converted from milliseconds, so 16 becomes
            // 16000000 ns.
            const long value = number(argv[++i], 1, 10'000);
            if (value < 0)
                return usage();
            if (arg == "--every")
                o.everyNs = value * 1'000'000;
            else
                o.side = static_cast<int>(value);
        } else if (!path && !arg.empty() && arg[0] != '-') {
            // Only one LOG path is allowed; a second bare argument falls through to usage.
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (!path)
        return usage();
    o.log = std::fopen(path, "w");
    if (!o.log) {
        std::fprintf(stderr, "ombrevast-wayland-observer: %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    o.display = wl_display_connect(nullptr);
    if (!o.display) {
        std::fprintf(stderr, "ombrevast-wayland-observer: no Wayland display\n");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(o.display);
    wl_registry_add_listener(registry, &kRegistry, &o);
    // The first round trip delivers the globals and sends the binds.
    wl_display_roundtrip(o.display);
    // The second delivers events sent on the bound objects, such as wp_presentation's clock_id,
    // before the clock is logged.
    wl_display_roundtrip(o.display);
    if (!o.compositor || !o.shm || !o.shell || !o.presentation) {
        std::fprintf(stderr, "ombrevast-wayland-observer: the compositor lacks wl_compositor, "
                             "wl_shm, xdg_wm_base or wp_presentation\n");
        return 1;
    }
    line(o, "clock %d", static_cast<int>(o.clock));
    // XRGB8888 ignores the top byte, so these are black and white.
    o.buffers[0] = solid(o, 0xff000000);
    o.buffers[1] = solid(o, 0xffffffff);
    if (!o.buffers[0] || !o.buffers[1]) {
        std::fprintf(stderr, "ombrevast-wayland-observer: no shared memory for its buffers\n");
        return 1;
    }
    o.surface = wl_compositor_create_surface(o.compositor);
    xdg_surface *shellSurface = xdg_wm_base_get_xdg_surface(o.shell, o.surface);
    xdg_surface_add_listener(shellSurface, &kSurface, &o);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevel, &o);
    xdg_toplevel_set_title(toplevel, "ombrevast-wayland-observer");
    // A first commit with no buffer asks the compositor for the initial configure.
    wl_surface_commit(o.surface);
    // A broken connection here means the compositor went, which exits 0.
    while (!o.configured && !g_quit && !o.closed)
        if (!dispatch(o, 100))
            return 0;
    // The first --every commit falls due at once.
    std::int64_t next = nowNs(CLOCK_MONOTONIC);
    // One commit starts the chain that frameDone continues.
    if (o.everyNs == 0)
        commit(o);
    while (!g_quit && !o.closed) {
        int wait = 100;
        if (o.everyNs) {
            const std::int64_t now = nowNs(CLOCK_MONOTONIC);
            if (now >= next) {
                commit(o);
                // Advances from the last due time rather than from now, so commits keep to a fixed
                // grid of the period.
                next += o.everyNs;
            }
            // Whole milliseconds left, rounded down, plus one so poll does not wake just short of
            // the due time: 16.4 ms left gives 17.
            wait = static_cast<int>((next - nowNs(CLOCK_MONOTONIC)) / 1'000'000) + 1;
        }
        // In every-frame mode the 100 ms wait only bounds how long the loop goes without looking
        // at its flags.
        if (!dispatch(o, wait))
            break;
    }
    std::fclose(o.log);
    return 0;
}
