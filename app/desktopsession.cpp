#include "app/desktopsession.h"

#include "app/xkbautorepeat.h"

#include "ui/xcbconnection.h"

#include <QGuiApplication>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

namespace ombrevast::app {

namespace {

// The folder for the signal handler, which may use only what is safe in a
// signal handler: system calls on a descriptor opened beforehand.
char madeFolder[4096];
int madeFolderFd = -1;
constexpr int endingSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous[std::size(endingSignals)];

// Empties and removes the folder, then ends the program by the signal as it
// would have ended without this handler.
void removeAndEnd(int signal) {
    const int saved = errno;
    // getdents64 fills the kernel's linux_dirent64, which glibc's dirent64 matches.
    alignas(dirent64) char buffer[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, madeFolderFd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            const char *name = entry->d_name;
            if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
                if (::unlinkat(madeFolderFd, name, 0) != 0)
                    ::unlinkat(madeFolderFd, name, AT_REMOVEDIR);
            at += entry->d_reclen;
        }
    }
    ::rmdir(madeFolder);
    errno = saved;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

RuntimeFolder::RuntimeFolder() {
    const char *named = std::getenv("XDG_RUNTIME_DIR");
    if (named && *named)
        return;
    const char *temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/ombrevast-runtime-XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    if (!::mkdtemp(pattern.data()))
        return;
    m_made = pattern;
    ::setenv("XDG_RUNTIME_DIR", m_made.c_str(), 1);
    // A signal that ends the program removes the folder too; one the
    // program's starter chose to ignore or handle stays as it was.
    if (m_made.size() >= sizeof madeFolder)
        return;
    madeFolderFd = ::open(m_made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (madeFolderFd < 0)
        return;
    std::memcpy(madeFolder, m_made.c_str(), m_made.size() + 1);
    for (std::size_t i = 0; i < std::size(endingSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        for (const int other : endingSignals)
            sigaddset(&action.sa_mask, other);
        ::sigaction(endingSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler == SIG_DFL)
            ::sigaction(endingSignals[i], &action, nullptr);
    }
}

RuntimeFolder::~RuntimeFolder() {
    if (m_made.empty())
        return;
    if (madeFolderFd >= 0) {
        for (std::size_t i = 0; i < std::size(endingSignals); ++i)
            if (previous[i].sa_handler == SIG_DFL)
                ::sigaction(endingSignals[i], &previous[i], nullptr);
        ::close(madeFolderFd);
        madeFolderFd = -1;
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(m_made, ignored);
}

void prepareSessionEnvironment() {
    const char *bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

bool adjustToWindowSystem() {
    // Only xcb has a keyboard to adjust.
    xcb_connection_t *connection = ui::xcbConnection();
    if (!connection)
        return false;
    // Qt's platform plugin has set up XKB on this connection already.
    return ombrevast_xkb_detectable_autorepeat(connection) != 0;
}

} // namespace ombrevast::app
