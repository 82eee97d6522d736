#pragma once

#include "record/recordfile.h"
#include "record/row.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ombrevast::record {

// Whether rows are reaching the file.
struct RecordStatus {
    // Empty while every row has been handed to the system and the last flush
    // to the disk went through; otherwise why not, for the window's notice.
    std::string problem;
    // Rows held in memory because they could not be written yet.
    std::size_t pending = 0;

    bool ok() const { return problem.empty(); }
    friend bool operator==(const RecordStatus &, const RecordStatus &) = default;
};

// Writes the rows of one launch. record() hands each row to the system as
// one write() on the caller's thread, so that it is in the file (and
// survives the process being killed) before the caller shows the next
// picture; a thread of its own flushes the file to the disk (fdatasync) so
// that no step waits for the disk.
//
// A row that cannot be written stays in memory, in order, and every later
// record() tries again, the oldest first, until all are in the file.
class Recorder {
public:
    // Called on the flushing thread whenever the status changes because of a
    // flush (a failure, or a success after one). It must not call back into
    // the recorder.
    using Listener = std::function<void(const RecordStatus &)>;

    explicit Recorder(std::unique_ptr<RecordFile> file, Listener listener = {});
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    // Tries the pending rows once more, flushes, and joins the thread.
    ~Recorder();

    // Writes the rows still pending, then this one. Returns the status after.
    RecordStatus record(const Row &row);
    RecordStatus status() const;

    const RecordFile &file() const { return *m_file; }

private:
    RecordStatus statusLocked() const;
    void writePending();
    void flushLoop();

    std::unique_ptr<RecordFile> m_file;
    Listener m_listener;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_pending;
    std::string m_writeProblem;
    std::string m_syncProblem;
    bool m_dirty = false;
    bool m_stop = false;
    std::thread m_flusher;
};

} // namespace ombrevast::record
