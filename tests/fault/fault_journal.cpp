/*
 * Picks which intercepted call has to fail and keeps a journal of the calls made while armed.
 * Constructing an Injection resets one shared state and arms it. Fails then counts the call,
 * decides and journals it, and NoteFailure marks the newest entry when the real call went wrong.
 * Destroying the Injection disarms the state, after which Fails returns false at once.
 */
#include "tests/fault/fault_journal.h"

namespace faultseam {
namespace {

struct State {
    bool armed = false;
    Kind kind = Kind::Open;
    int nth = 0;
    int then = 0;
    bool fired = false;
    int callsSinceFired = 0;
    bool thenFired = false;
    std::array<int, kKinds.size()> counts{};
    std::vector<Call> journal;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

bool Fails(Kind kind, const char* function, std::string path, std::string source)
{
    State& s = state();
    if (!s.armed)
        return false;
    const int count = ++s.counts[static_cast<std::size_t>(kind)];
    const bool first = !s.fired && kind == s.kind && count == s.nth;
    // The first failing call is not counted itself, because fired is still false here. With nth 2
    // and then 1, the second call of the chosen kind fails, and so does the very next call of
    // whatever kind.
    const bool second = s.fired && s.then > 0 && ++s.callsSinceFired == s.then;
    const bool inject = first || second;
    s.fired = s.fired || first;
    s.thenFired = s.thenFired || second;
    s.journal.push_back(Call{kind, function, std::move(path), std::move(source), inject, inject});
    return inject;
}

void NoteFailure()
{
    State& s = state();
    // Fails adds no entry while disarmed, so marking one then would alter the last entry of a
    // finished run.
    if (s.armed && !s.journal.empty())
        s.journal.back().failed = true;
}

bool Armed()
{
    return state().armed;
}

std::string_view NameOf(Kind kind)
{
    switch (kind) {
    case Kind::Stat: return "stat";
    case Kind::Open: return "open";
    case Kind::Lock: return "lock";
    case Kind::Read: return "read";
    case Kind::Seek: return "seek";
    case Kind::Write: return "write";
    case Kind::Reserve: return "reserve";
    case Kind::Truncate: return "truncate";
    case Kind::Writeback: return "writeback";
    case Kind::Sync: return "sync";
    case Kind::Copy: return "copy";
    case Kind::Chmod: return "chmod";
    case Kind::Rename: return "rename";
    case Kind::Unlink: return "unlink";
    case Kind::Close: return "close";
    }
    return "?";
}

Injection::Injection(Kind kind, int nth, int then)
{
    state() = State{};
    state().armed = true;
    state().kind = kind;
    state().nth = nth;
    state().then = then;
}

Injection::~Injection()
{
    state().armed = false;
}

const std::vector<Call>& Injection::Journal() const
{
    return state().journal;
}

int Injection::CallsOf(Kind kind) const
{
    return state().counts[static_cast<std::size_t>(kind)];
}

bool Injection::Fired() const
{
    return state().fired;
}

bool Injection::ThenFired() const
{
    return state().thenFired;
}

} // namespace faultseam
