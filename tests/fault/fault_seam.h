// A link seam under the engine's file layer. The fault test is linked with -Wl,--wrap for every
// libc call that layer makes, so those calls land here first. While an Injection is alive, the
// seam keeps a journal of every call (what it was, on which path, whether it failed) and makes
// the Nth call of one kind fail with the errno a real disk or a rival process would give;
// otherwise, and outside an Injection, every call goes straight to libc.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace faultseam {

// Writeback is the early start of writing a range to the disk, a hint that a flush still follows.
enum class Kind { Stat, Open, Lock, Read, Seek, Write, Reserve, Truncate, Writeback, Sync, Copy, Chmod, Rename, Unlink, Close };

inline constexpr std::array kKinds = {Kind::Stat,      Kind::Open, Kind::Lock,  Kind::Read,  Kind::Seek,
                                      Kind::Write,     Kind::Reserve, Kind::Truncate, Kind::Writeback,
                                      Kind::Sync,      Kind::Copy, Kind::Chmod, Kind::Rename, Kind::Unlink,
                                      Kind::Close};

std::string_view NameOf(Kind kind);

struct Call {
    Kind kind;
    std::string function; // the libc name, e.g. "pwrite"
    std::string path;     // the file the call was about; for a rename, the destination
    std::string source;   // for a rename, the name it took the file from
    int openFlags = -1;   // how the descriptor was opened, when the call took one we saw opened
    bool failed = false;  // whether the call failed, by injection or for real
    bool injected = false;
};

// Arms the seam for its lifetime. nth counts from 1; 0 fails nothing and only keeps the journal.
// then, when above 0, makes one more call fail: the then-th call of any kind after the nth call
// of kind, as when a disk that failed once fails again while the failure is cleaned up.
class Injection {
public:
    Injection(Kind kind, int nth, int then = 0);
    ~Injection();
    Injection(const Injection&) = delete;
    Injection& operator=(const Injection&) = delete;

    const std::vector<Call>& Journal() const;
    int CallsOf(Kind kind) const;
    bool Fired() const;     // whether the nth call came
    bool ThenFired() const; // whether the then-th call after it came
};

} // namespace faultseam
