/*
 * Splits the counts read from input files into groups (everything pooled, per participant, or per
 * participant and session) and then fits each group on a pool of worker threads. groupInput files
 * each count under the key of its run, pools the counts by level and carries the run, participant
 * and cut-short facts into one FitGroup per key. fitGroups hands out group indices through an
 * atomic counter, and each worker writes only its own slot of the result vector. The calling
 * thread waits on a condition variable, reporting progress until the shared done count reaches the
 * total. A fault in one group's fit is kept in that group's GroupFit; any other exception is
 * rethrown after all workers have joined.
 */
#include "fit/fitgroups.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace ombrevast::fit {

// Spaces are dropped and letters lowered before comparing, so "Participant, Session" gives
// ParticipantSession; "none" is not matched and yields nullopt like any other unknown text.
std::optional<GroupBy> groupByFromName(const std::string &name) {
    std::string plain;
    for (const char c : name) {
        if (c != ' ')
            plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (plain == "participant")
        return GroupBy::Participant;
    if (plain == "participant,session")
        return GroupBy::ParticipantSession;
    return std::nullopt;
}

std::string groupByName(GroupBy by) {
    switch (by) {
    case GroupBy::None:
        return "none";
    case GroupBy::Participant:
        return "participant";
    case GroupBy::ParticipantSession:
        return "participant,session";
    }
    // Reached only for a value outside the three enumerators, which gets an empty name.
    return {};
}

int FitGroup::trials() const {
    int sum = 0;
    for (const LevelCount &c : pooled)
        sum += c.n;
    return sum;
}

std::string FitGroup::label() const {
    if (participant.empty())
        return "all";
    if (session.empty())
        return participant;
    return participant + ", session " + session;
}

std::vector<FitGroup> groupInput(const FitInput &input, GroupBy by) {
    // Summary rows have no run (runOf -1) and so no participant to split by; they are accepted
    // only in the pooled fit.
    if (by != GroupBy::None && input.summaryFiles > 0)
        throw FitError(Message::of("--by %1: a summary table names no participant; give lab "
                                   "records only, or fit the summary table without --by",
                                   {groupByName(by)}));

    using Key = std::pair<std::string, std::string>;
    // With None every run maps to the empty key, so all counts land in one group; with Participant
    // the session half stays empty, so all sessions of a participant share a key.
    const auto keyOf = [by](const RunKey &run) -> Key {
        if (by == GroupBy::None)
            return {};
        return {run.participant, by == GroupBy::ParticipantSession ? run.session : std::string()};
    };
    struct Collected {
        std::vector<LevelCount> counts;
        std::set<std::string> participants;
        int runs = 0;
        std::vector<RunInfo> cutShort;
    };
    std::map<Key, Collected> collected;
    if (by == GroupBy::None)
        collected[{}]; // the pooled fit exists even when nothing was read
    for (std::size_t i = 0; i < input.counts.size(); ++i) {
        const int run = input.runOf[i];
        // A summary row (run -1) goes to the empty key, which the check above allows only when by
        // is None.
        collected[run < 0 ? Key{} : keyOf(input.runs[static_cast<std::size_t>(run)].key)]
            .counts.push_back(input.counts[i]);
    }
    // Runs are walked apart from the counts, so a run whose rows were all passed over (trials 0)
    // still creates its group and is listed as cut short, while only runs with answers add to runs
    // and participants.
    for (const RunInfo &run : input.runs) {
        Collected &group = collected[keyOf(run.key)];
        if (run.trials > 0) {
            ++group.runs;
            group.participants.insert(run.key.participant);
        }
        if (run.cutShort())
            group.cutShort.push_back(run);
    }

    std::vector<FitGroup> groups;
    // std::map iterates in key order, so the groups come out sorted by participant text, then by
    // session text.
    for (auto &[key, c] : collected) {
        FitGroup group;
        group.participant = key.first;
        group.session = key.second;
        group.pooled = poolByLevel(c.counts);
        group.runs = c.runs;
        group.participants = static_cast<int>(c.participants.size());
        // Summary files are credited only to the pooled fit, since no split group can hold them.
        group.summaryFiles = by == GroupBy::None ? input.summaryFiles : 0;
        group.cutShort = std::move(c.cutShort);
        groups.push_back(std::move(group));
    }
    return groups;
}

namespace {

// One group's fit; a fault of its data or its computation is the group's
// failure, and the others go on.
void fitOneGroup(GroupFit &fit, const FitGroup &group, const FitOptions &options) {
    // The group is copied in first, so a failed fit still carries its label and counts.
    fit.group = group;
    try {
        // FitError is caught before std::invalid_argument, from which it derives, so its own
        // message is kept rather than its what() text.
        fit.result = fitPsychometric(fit.group.pooled, options);
    } catch (const FitError &error) {
        fit.failure = error.message();
    } catch (const std::invalid_argument &error) {
        fit.failure = Message{error.what(), {}};
    } catch (const std::exception &error) {
        // A fault of the computation (a Boost.Math domain error, say):
        // this group has no fit, the others go on.
        fit.failure = Message::of("the fit failed: %1", {error.what()});
    }
}

// Reports how many groups are done until all are.
void reportUntilDone(std::mutex &mutex, std::condition_variable &changed, const int &done,
                     int total, const FitProgress &progress,
                     std::chrono::steady_clock::time_point start) {
    const auto report = [&](int now) {
        if (progress)
            progress(
                now, total,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    std::unique_lock lock(mutex);
    // Starts at -1 so that, when every group is already done on entry, the loop is skipped and the
    // final report below still fires.
    int reported = -1;
    while (done < total) {
        // Wakes on each notify or every 250 ms; the callback is made with the mutex released, so a
        // slow callback never holds up workers finishing a group.
        changed.wait_for(lock, std::chrono::milliseconds(250));
        reported = done;
        lock.unlock();
        report(reported);
        lock.lock();
    }
    // The last call says all are done, however quick they were.
    if (reported != total) {
        lock.unlock();
        report(total);
    }
}

} // namespace

std::vector<GroupFit> fitGroups(const std::vector<FitGroup> &groups, const FitOptions &options,
                                int threads, const FitProgress &progress) {
    const int total = static_cast<int>(groups.size());
    std::vector<GroupFit> fits(groups.size());
    if (total == 0)
        return fits;
    const int cores =
        threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A group per worker, and what is left of the cores shared out within
    // each fit when there are fewer groups than cores.
    const int workers = std::min(cores, total);
    FitOptions each = options;
    // Example: 8 cores and 3 groups give 3 workers, each fit told to use 8 / 3 = 2 threads; 2
    // cores and 5 groups give 2 workers with 1 thread each.
    each.threads = std::max(1, cores / workers);

    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    std::exception_ptr failure;
    const auto work = [&] {
        // next++ is atomic, so each index is taken by exactly one worker, and a worker stops at
        // its first index at or past total.
        for (int i = next++; i < total; i = next++) {
            try {
                fitOneGroup(fits[static_cast<std::size_t>(i)], groups[static_cast<std::size_t>(i)],
                            each);
            } catch (...) {
                // Only the first exception escaping fitOneGroup is kept; later ones are dropped.
                const std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
            }
            {
                // done is changed under the mutex that the reporter holds while reading it.
                const std::lock_guard lock(mutex);
                ++done;
            }
            changed.notify_one();
        }
    };

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w)
        pool.emplace_back(work);
    // Runs on the calling thread while the workers fit, so progress callbacks come only from here;
    // it returns once done equals total.
    reportUntilDone(mutex, changed, done, total, progress, start);
    for (std::thread &worker : pool)
        worker.join();
    // Rethrown only after every worker has joined, so no thread still touches fits or these
    // locals.
    if (failure)
        std::rethrow_exception(failure);
    return fits;
}

} // namespace ombrevast::fit
