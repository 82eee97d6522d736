/*
 * Implements Recorder around a queue, m_pending, guarded by m_mutex. writePending appends rows
 * from the front on the caller's thread, sends the rows it could not write to the rescue file,
 * then marks the file dirty and wakes the flushing thread. That thread runs fdatasync outside the
 * lock and tells the listener when the sync result changes. m_rescued and m_recoveredLeft count
 * rows at the front of m_pending and shrink as front rows are written. close stops the thread,
 * then decides whether the rescue files may go.
 */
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

Recorder::Recorder(std::unique_ptr<RecordFile> file, Listener listener,
                   std::unique_ptr<RescueFile> rescue, std::vector<std::string> recovered,
                   std::vector<std::string> recoveredFrom)
    : m_file(std::move(file))
    , m_listener(std::move(listener))
    , m_rescue(std::move(rescue))
    , m_recoveredFrom(std::move(recoveredFrom)) {
    // Recovered rows are already on the disk in rescue files, so they count as rescued. With 3 of
    // them, m_rescued, m_recovered and m_recoveredLeft all start at 3.
    for (std::string &row : recovered)
        m_pending.push_back(std::move(row) + '\n');
    m_rescued = m_recovered = m_recoveredLeft = m_pending.size();
    // Runs before the thread exists, so without the lock. m_dirty stays set, so the flusher syncs
    // as soon as it starts.
    writePending();
    // Recovered rows in the record lose nothing when their files go.
    if (m_recovered != 0 && m_pending.empty() && m_file->sync() == 0)
        removeRescues();
    // Started last, once every member it reads is set up.
    m_flusher = std::thread([this] { flushLoop(); });
}

Recorder::~Recorder() {
    close();
}

RecordClosing Recorder::close() {
    RecordClosing closing;
    {
        std::lock_guard lock(m_mutex);
        // A second close, such as from the destructor, returns an empty result.
        if (m_closed)
            return closing;
        writePending();
        // The flusher checks m_dirty before m_stop, so rows written just above are still synced
        // before it exits.
        m_stop = true;
        m_closed = true;
    }
    m_wake.notify_one();
    m_flusher.join();
    // After the join only this thread touches the members, so no lock is needed.
    closing.recovered = m_recovered - m_recoveredLeft;
    if (m_pending.empty()) {
        // Rescue files go only if the last fdatasync succeeded; otherwise a power cut could still
        // lose rows from the record.
        if (m_syncProblem.empty())
            removeRescues();
        return closing;
    }
    closing.unwritten.assign(m_pending.begin(), m_pending.end());
    closing.problem = m_writeProblem;
    // A path is given only when every pending row is in a rescue file. With 2 of 3 rows rescued,
    // it stays empty.
    if (m_rescued == m_pending.size())
        closing.rescuePath = m_rescue && !m_rescue->path().empty() ? m_rescue->path()
                             : m_recoveredFrom.empty()             ? std::string()
                                                                   : m_recoveredFrom.front();
    return closing;
}

std::size_t Recorder::recoveredWritten() const {
    std::lock_guard lock(m_mutex);
    return m_recovered - m_recoveredLeft;
}

void Recorder::removeRescues() {
    if (m_rescue)
        m_rescue->remove();
    for (const std::string &path : m_recoveredFrom)
        removeRescue(path);
    m_recoveredFrom.clear();
}

RecordStatus Recorder::record(const Row &row) {
    // Formatting happens outside the lock and reads only the header's column count.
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
    if (!m_pending.empty()) {
        if (m_rescue && !m_rescue->path().empty())
            status.rescuePath = m_rescue->path();
        else if (!m_recoveredFrom.empty())
            status.rescuePath = m_recoveredFrom.front();
        status.rescueProblem = m_rescueProblem;
    }
    status.problem = !m_writeProblem.empty() ? m_writeProblem : m_syncProblem;
    return status;
}

// Called with m_mutex held, or before the thread starts. It stops at the first failure so the
// order is kept, and a later success clears the problem.
void Recorder::writePending() {
    bool wrote = false;
    while (!m_pending.empty()) {
        Message problem = m_file->appendLine(m_pending.front());
        if (!problem.empty()) {
            m_writeProblem = std::move(problem);
            break;
        }
        m_pending.pop_front();
        // A written row leaves the front, so the counts of rescued and recovered front rows drop
        // with it.
        if (m_rescued != 0)
            --m_rescued;
        if (m_recoveredLeft != 0)
            --m_recoveredLeft;
        m_writeProblem = {};
        wrote = true;
    }
    if (!m_pending.empty())
        rescuePending();
    if (wrote) {
        m_dirty = true;
        m_wake.notify_one();
    }
}

// From the moment a row cannot be written, it goes to the rescue file too,
// at once, so that it outlives the program.
void Recorder::rescuePending() {
    // Only rows past m_rescued are appended, so no row is rescued twice. On failure m_rescued
    // stays put, and the next call tries the same rows again.
    if (!m_rescue || m_rescued == m_pending.size())
        return;
    std::string rows;
    for (std::size_t i = m_rescued; i < m_pending.size(); ++i)
        rows += m_pending[i];
    m_rescueProblem = m_rescue->append(rows);
    if (m_rescueProblem.empty())
        m_rescued = m_pending.size();
}

void Recorder::flushLoop() {
    // Woken after every row, this thread would otherwise take the processor
    // from the window's thread, which is about to paint the next picture.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), flusherNice);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_dirty || m_stop; });
        // Woken only to stop, with nothing to flush: the thread ends.
        if (!m_dirty)
            return;
        m_dirty = false;
        // Unlocked so record() does not wait for the disk. A row written during the sync sets
        // m_dirty again, which brings another sync.
        lock.unlock();
        const int error = m_file->sync();
        lock.lock();
        Message problem =
            error == 0 ? Message() : messageOf(Wording::FlushRecordFile, {m_file->path()}, error);
        // The listener hears only changes: a repeated failure with the same reason, or one success
        // after another, is not reported.
        if (problem == m_syncProblem)
            continue;
        m_syncProblem = std::move(problem);
        if (m_listener) {
            const RecordStatus status = statusLocked();
            // Unlocked for the call so that the listener does not hold up record().
            lock.unlock();
            m_listener(status);
            lock.lock();
        }
    }
}

} // namespace ombrevast::record
