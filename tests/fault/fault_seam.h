// A seam under the engine's file layer that fails one call on purpose. Two stand behind this
// header: the failing file system (failing_file_system.cpp), which wraps the platform's own
// through the engine's FileSystem interface and runs everywhere, and, on Linux only, a link seam
// (wrapped_calls_seam.cpp) that catches every libc call of the POSIX implementation through
// -Wl,--wrap. While an Injection is alive, the seam keeps a journal of every call (what it was,
// on which path, whether it failed) and makes the Nth call of one kind fail as a real disk or a
// rival process would; otherwise, and outside an Injection, every call goes straight through.
#pragma once

#include "engine/io/file_system.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace faultseam {

// Writeback is the early start of writing a range to the disk, a hint that a flush still follows.
// Stat is any look at what a path or an open file is; Open includes reading a folder's names.
enum class Kind { Stat, Open, Lock, Read, Seek, Write, Reserve, Truncate, Writeback, Sync, Copy, Chmod, Rename, Unlink, Close };

inline constexpr std::array kKinds = {Kind::Stat,      Kind::Open, Kind::Lock,  Kind::Read,  Kind::Seek,
                                      Kind::Write,     Kind::Reserve, Kind::Truncate, Kind::Writeback,
                                      Kind::Sync,      Kind::Copy, Kind::Chmod, Kind::Rename, Kind::Unlink,
                                      Kind::Close};

std::string_view NameOf(Kind kind);

struct Call {
    Kind kind;
    std::string function; // the seam's name of the call, e.g. "pwrite" or "WriteAt"
    std::string path;     // the file the call was about; for a rename, the destination
    std::string source;   // for a rename, the name it took the file from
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

// The file system a fault test hands the engine: the failing one where that seam is linked, the
// platform's own under the link seam, which catches its calls below.
fileio::FileSystem& Files();

// How many files the process holds open now, as the seam can tell.
std::size_t OpenFiles();

} // namespace faultseam
