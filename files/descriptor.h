/*
 * Owns one file descriptor and closes it on destruction or reset; -1 means none. Moving passes
 * ownership and leaves the source at -1, and copying is refused. release() hands the number out
 * without closing it, so the caller can close it and check the result.
 */
#pragma once

#include <unistd.h>
#include <utility>

namespace ombrevast::files {

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    Descriptor(Descriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept {
        // The self-move check stops reset() from closing the descriptor that is about to be taken
        // over.
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

} // namespace ombrevast::files
