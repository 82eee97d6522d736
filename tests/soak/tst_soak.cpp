// Model-based soak of the whole window: random key presses, auto-repeats and
// mouse clicks go to the real window through the application, and after
// every one the window must agree with the model (model.h). A divergence is
// printed with the seed and the shortest event sequence found that shows it,
// replayed on a fresh window.
//
//   tst_soak [--events N] [--seed S] [--verbose] [--no-shrink]
//
// Without --events, OMBREVAST_SOAK_EVENTS sets the count (default 100000).
// A long run by hand: tst_soak --events 1000000 --seed 7
#include "tests/soak/event.h"
#include "tests/soak/session.h"

#include "stimuli/pictureset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace ombrevast::soak;

namespace {

struct Options {
    long events = 100'000;
    std::uint32_t seed = 20170416;
    bool verbose = false;
    bool shrink = true;
};

struct Divergence {
    std::size_t at = 0; // index of the event after which the window differs
    QString what;
};

long anonymousKb() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Anonymous:", 0) == 0)
            return std::stol(line.substr(10));
    }
    return -1;
}

// Replays `events` on a fresh window. Events that the model says would close
// the window are left out, so a shortened sequence stays a soak sequence.
// Returns the divergence, with `applied` holding the events up to it.
std::optional<Divergence> replay(const ombrevast::stimuli::PictureSet &pictures, std::uint32_t seed,
                                 const std::vector<Event> &events, std::vector<Event> &applied) {
    applied.clear();
    Session session(pictures, seed);
    if (QString why = session.checkStart(); !why.isEmpty())
        return Divergence{0, why};
    for (const Event &e : events) {
        if (closesWindow(session.model(), e))
            continue;
        applied.push_back(e);
        if (QString why = session.apply(e); !why.isEmpty())
            return Divergence{applied.size() - 1, why};
    }
    return std::nullopt;
}

// Shortens a failing sequence: first the shortest failing tail, then chunks
// of halving size are deleted while the window still diverges.
std::vector<Event> shrink(const ombrevast::stimuli::PictureSet &pictures, std::uint32_t seed,
                          std::vector<Event> failing, Divergence &divergence) {
    QElapsedTimer budget;
    budget.start();
    std::vector<Event> applied;
    auto fails = [&](const std::vector<Event> &candidate) {
        if (auto d = replay(pictures, seed, candidate, applied)) {
            failing = applied;
            divergence = *d;
            return true;
        }
        return false;
    };
    for (std::size_t tail = 1; tail < failing.size(); tail *= 2) {
        if (fails(std::vector<Event>(failing.end() - static_cast<long>(tail), failing.end())))
            break;
    }
    for (std::size_t chunk = failing.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t i = 0; i < failing.size() && budget.elapsed() < 120'000;) {
            std::vector<Event> candidate(failing.begin(), failing.begin() + static_cast<long>(i));
            candidate.insert(candidate.end(),
                             failing.begin() +
                                 static_cast<long>(std::min(i + chunk, failing.size())),
                             failing.end());
            if (candidate.empty() || !fails(candidate))
                i += chunk;
        }
    }
    return failing;
}

// The events that the generator gave a window, from its state at the window's
// start: the generator looks only at the model, which follows its own rules.
std::vector<Event> regenerate(std::mt19937 rng, long count) {
    std::vector<Event> events;
    Model model = Model::atStart();
    for (long i = 0; i < count; ++i) {
        events.push_back(randomEvent(rng, model));
        applyToModel(model, events.back(), [] {});
    }
    return events;
}

// Delivers a closing key and says whether the window closed before the key's
// handling returned; if not, whether it closed later (a deferred click) or not.
bool closesAtOnce(Session &session, const Event &close) {
    const QString state = session.describeState();
    session.apply(close);
    if (!session.windowOpen())
        return true;
    QElapsedTimer late;
    late.start();
    while (session.windowOpen() && late.elapsed() < 1000)
        QTest::qWait(5);
    if (session.windowOpen())
        std::printf("DIVERGENCE: %s did not close the window (%s)\n", qPrintable(close.describe()),
                    qPrintable(state));
    else
        std::printf("DIVERGENCE: %s closed the window only %lld ms later, not at once (%s)\n",
                    qPrintable(close.describe()), late.elapsed(), qPrintable(state));
    return false;
}

// A whole non-negative decimal number, or nothing.
std::optional<unsigned long> number(const char *text) {
    bool ok = false;
    const unsigned long n = QByteArray(text).toULong(&ok);
    return ok ? std::optional<unsigned long>(n) : std::nullopt;
}

std::optional<Options> parse(int argc, char **argv) {
    Options o;
    if (const QByteArray env = qgetenv("OMBREVAST_SOAK_EVENTS"); !env.isEmpty()) {
        const auto n = number(env.constData());
        if (!n)
            return std::nullopt;
        o.events = static_cast<long>(*n);
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--events" || a == "--seed") && i + 1 < argc) {
            const auto n = number(argv[++i]);
            if (!n)
                return std::nullopt;
            if (a == "--events")
                o.events = static_cast<long>(*n);
            else
                o.seed = static_cast<std::uint32_t>(*n);
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--no-shrink") {
            o.shrink = false;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s [--events N] [--seed S] [--verbose] [--no-shrink]\n"
                     "(OMBREVAST_SOAK_EVENTS, if set, must be a whole number too)\n",
                     argv[0]);
        return 2;
    }
    const Options &o = *options;
    const auto pictures = ombrevast::stimuli::PictureSet::loadEmbedded();
    std::mt19937 rng(o.seed);

    QElapsedTimer clock;
    clock.start();
    long divergences = 0;
    long sessions = 1;
    long anonAtStart = -1;
    auto session = std::make_unique<Session>(pictures, o.seed);
    // The events of this window are not kept (a long run would grow by them);
    // the generator's state at its start regenerates them for the shrinker.
    std::mt19937 sessionRng = rng;
    long sessionEvents = 0;
    if (QString why = session->checkStart(); !why.isEmpty()) {
        std::printf("DIVERGENCE at start (seed %u): %s\n", o.seed, qPrintable(why));
        ++divergences;
    }
    anonAtStart = anonymousKb();

    long anonAfterWarmUp = -1;
    for (long n = 0; n < o.events; ++n) {
        if (n == o.events / 10)
            anonAfterWarmUp = anonymousKb();
        if (n > 0 && n % 100'000 == 0) {
            std::printf("soak: %ld events, %ld divergences, %.0f s, anonymous memory %ld kB\n", n,
                        divergences, static_cast<double>(clock.elapsed()) / 1000.0, anonymousKb());
            std::fflush(stdout);
        }
        const Event e = randomEvent(rng, session->model());
        ++sessionEvents;
        if (o.verbose)
            std::printf("%ld: %s\n", n, qPrintable(e.describe()));
        const QString why = session->apply(e);
        if (why.isEmpty())
            continue;
        ++divergences;
        std::printf("DIVERGENCE %ld after event %ld (seed %u, event %ld of its window): %s\n",
                    divergences, n, o.seed, sessionEvents - 1, qPrintable(why));
        if (o.shrink && divergences <= 3) {
            Divergence d{static_cast<std::size_t>(sessionEvents - 1), why};
            session.reset();
            const std::vector<Event> history = regenerate(sessionRng, sessionEvents);
            const std::vector<Event> shortest = shrink(pictures, o.seed, history, d);
            std::printf("  shortest sequence found, %zu event%s from a fresh window (seed %u):\n",
                        shortest.size(), shortest.size() == 1 ? "" : "s", o.seed);
            for (std::size_t i = 0; i < shortest.size(); ++i)
                std::printf("    %zu. %s\n", i + 1, qPrintable(shortest[i].describe()));
            std::printf("  then: %s\n", qPrintable(d.what));
        }
        // Go on with a fresh window and model.
        session = std::make_unique<Session>(pictures, o.seed);
        sessionRng = rng;
        sessionEvents = 0;
        ++sessions;
    }

    const long anonAtEnd = anonymousKb();

    // The last step: c, C or Alt+C closes the window at once, the soaked one
    // and, for each of the three, a fresh one.
    const std::vector<Event> closings = closingEvents();
    const Event close = closings[std::uniform_int_distribution<std::size_t>(0, 2)(rng)];
    bool closed = closesAtOnce(*session, close);
    session.reset();
    for (const Event &e : closings) {
        Session fresh(pictures, o.seed);
        closed = closesAtOnce(fresh, e) && closed;
    }
    if (!closed)
        ++divergences;

    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    std::printf("soak: seed %u, %ld events in %.1f s (%.0f events/s), %ld window%s, "
                "%ld divergence%s; closed at once by c, C and Alt+C (soaked window: %s): %s\n",
                o.seed, o.events, seconds, static_cast<double>(o.events) / seconds, sessions,
                sessions == 1 ? "" : "s", divergences, divergences == 1 ? "" : "s",
                qPrintable(close.describe()), closed ? "yes" : "no");
    std::printf("soak: anonymous memory %ld kB after start-up, %ld kB after a tenth of the events, "
                "%ld kB before closing (%+ld kB since the tenth)\n",
                anonAtStart, anonAfterWarmUp, anonAtEnd, anonAtEnd - anonAfterWarmUp);
    return divergences == 0 ? 0 : 1;
}
