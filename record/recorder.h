#pragma once

#include "record/recordfile.h"
#include "record/rescue.h"
#include "record/row.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ombrevast::record {

// Whether rows are reaching the file.
struct RecordStatus {
    // Empty while every row has been handed to the system and the last flush
    // to the disk went through; otherwise why not, for the window's notice.
    Message problem;
    // Rows held in memory because they could not be written yet.
    std::size_t pending = 0;
    // Where the pending rows wait on the disk: a rescue file outside the
    // records folder's file system; empty when there is none yet.
    std::string rescuePath;
    // Empty, or why the rows could not be written to a rescue file either.
    Message rescueProblem;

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
// record() tries again, the oldest first, until all are in the file. Such a
// row is also written at once to a rescue file (RescueFile), so that it
// outlives the program when the disk stays full.
//
// How a recorder ended: the rows that never reached the record, and where
// they wait.
struct RecordClosing {
    std::vector<std::string> unwritten; // each ending in a newline
    std::string rescuePath;             // empty when no rescue file holds them
    Message problem;                    // why not, when rows are unwritten
    // Rows of an earlier launch's rescue file that this launch added.
    std::size_t recovered = 0;
};

class Recorder {
public:
    // Called on the flushing thread whenever the status changes because of a
    // flush (a failure, or a success after one). It must not call back into
    // the recorder.
    using Listener = std::function<void(const RecordStatus &)>;

    // `rescue` takes the rows that cannot be written (none: they stay in
    // memory only). `recovered` are rows of earlier launches' rescue files
    // at `recoveredFrom` that the record lacks: they are written first, and
    // those files removed once every row is in the record.
    explicit Recorder(std::unique_ptr<RecordFile> file, Listener listener = {},
                      std::unique_ptr<RescueFile> rescue = {},
                      std::vector<std::string> recovered = {},
                      std::vector<std::string> recoveredFrom = {});
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;
    // close(), if it was not called.
    ~Recorder();

    // Tries the pending rows once more, flushes, and joins the thread; takes
    // the rescue files away when every row is in the record and flushed.
    // Returns what is left. Nothing may be recorded after it.
    RecordClosing close();

    // Writes the rows still pending, then this one. Returns the status after.
    RecordStatus record(const Row &row);
    RecordStatus status() const;

    const RecordFile &file() const { return *m_file; }
    // How many recovered rows are in the record so far.
    std::size_t recoveredWritten() const;

private:
    RecordStatus statusLocked() const;
    void writePending();
    void rescuePending();
    void removeRescues();
    void flushLoop();

    std::unique_ptr<RecordFile> m_file;
    Listener m_listener;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_pending;
    // How many rows at the front of m_pending are in a rescue file already.
    std::size_t m_rescued = 0;
    std::unique_ptr<RescueFile> m_rescue;
    Message m_rescueProblem;
    std::vector<std::string> m_recoveredFrom;
    std::size_t m_recovered = 0;
    std::size_t m_recoveredLeft = 0;
    bool m_closed = false;
    Message m_writeProblem;
    Message m_syncProblem;
    bool m_dirty = false;
    bool m_stop = false;
    std::thread m_flusher;
};

} // namespace ombrevast::record
