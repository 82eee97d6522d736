#include "record/recorder.h"

#include "record/recorderror.h"

#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace ombrevast::record {

namespace {

// Below the window's thread, far above a niced build beside it.
constexpr int flusherNice = 10;

} // namespace

Recorder::Recorder(std::unique_ptr<RecordFile> file, Listener listener)
    : m_file(std::move(file))
    , m_listener(std::move(listener))
    , m_flusher([this] { flushLoop(); }) {}

Recorder::~Recorder() {
    {
        std::lock_guard lock(m_mutex);
        writePending();
        m_stop = true;
    }
    m_wake.notify_one();
    m_flusher.join();
}

RecordStatus Recorder::record(const Row &row) {
    std::string line = formatRow(row, m_file->columnCount());
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(line));
    writePending();
    return statusLocked();
}

RecordStatus Recorder::status() const {
    std::lock_guard lock(m_mutex);
    return statusLocked();
}

RecordStatus Recorder::statusLocked() const {
    RecordStatus status;
    status.pending = m_pending.size();
    status.problem = !m_writeProblem.empty() ? m_writeProblem : m_syncProblem;
    return status;
}

void Recorder::writePending() {
    bool wrote = false;
    while (!m_pending.empty()) {
        std::string problem = m_file->appendLine(m_pending.front());
        if (!problem.empty()) {
            m_writeProblem = std::move(problem);
            break;
        }
        m_pending.pop_front();
        m_writeProblem.clear();
        wrote = true;
    }
    if (wrote) {
        m_dirty = true;
        m_wake.notify_one();
    }
}

void Recorder::flushLoop() {
    // Woken after every row, this thread would otherwise take the processor
    // from the window's thread, which is about to paint the next picture.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), flusherNice);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_dirty || m_stop; });
        if (!m_dirty)
            return;
        m_dirty = false;
        lock.unlock();
        const int error = m_file->sync();
        lock.lock();
        std::string problem =
            error == 0 ? std::string() : systemMessage("cannot flush", m_file->path(), error);
        if (problem == m_syncProblem)
            continue;
        m_syncProblem = std::move(problem);
        if (m_listener) {
            const RecordStatus status = statusLocked();
            lock.unlock();
            m_listener(status);
            lock.lock();
        }
    }
}

} // namespace ombrevast::record
