/*
 * Intercepts file system calls through the linker's --wrap convention, so that a chosen call can
 * be made to fail and calls made while armed are journaled. An Injection resets and arms one
 * shared State. Each __wrap_ function asks Fails first: on true it reports an error without making
 * the real call, close excepted; otherwise it calls the __real_ function and passes the result
 * through Settle or Opened, which mark a real failure in the journal. Opened also records the path
 * and flags of a new descriptor, so later calls that take only a number are journaled by path
 * until close forgets it.
 */
#include "fault_seam.h"

#include <cerrno>
#include <cstdarg>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace faultseam {
namespace {

// The flags are kept beside the path so that the entry of a later read or write shows how its
// descriptor was opened.
struct Descriptor {
    std::string path;
    int flags = -1;
};

struct State {
    bool armed = false;
    Kind kind = Kind::Open;
    int nth = 0;
    int then = 0;
    bool fired = false;
    // Counts calls of every kind that come after the first injected failure, and only when then is
    // positive.
    int callsSinceFired = 0;
    bool thenFired = false;
    std::array<int, kKinds.size()> counts{};
    std::vector<Call> journal;
    std::map<int, Descriptor> descriptors; // what each descriptor opened while armed names
};

State& state()
{
    // Built on first use, so a wrapper called from another static object's constructor still finds
    // a constructed state.
    static State instance;
    return instance;
}

// What a real failure of each kind looks like.
int ErrnoOf(Kind kind)
{
    // The posix_fallocate wrappers return the Reserve value themselves and __wrap_close sets the
    // Close value again, so a change to either has to be made there too.
    switch (kind) {
    case Kind::Stat: return EACCES;
    case Kind::Open: return EACCES;
    case Kind::Lock: return EWOULDBLOCK; // another process holds the file
    case Kind::Read: return EIO;
    case Kind::Seek: return EINVAL;
    case Kind::Write: return ENOSPC;
    case Kind::Reserve: return ENOSPC;
    case Kind::Truncate: return EIO;
    case Kind::Writeback: return EIO;
    case Kind::Sync: return EIO;
    case Kind::Copy: return EIO;
    case Kind::Chmod: return EPERM;
    case Kind::Rename: return ENOSPC;
    case Kind::Unlink: return EIO;
    case Kind::Close: return EIO;
    }
    return EIO;
}

// Journals the call when armed and tells whether it is the one to fail.
bool Fails(Kind kind, const char* function, std::string path, int flags = -1, std::string source = {})
{
    State& s = state();
    if (!s.armed)
        return false;
    // Counts are per kind, not per function: with kind Sync and nth 2, an fsync followed by an
    // fdatasync makes the fdatasync fail. The first call counts as 1, so an nth of 0 never matches
    // and the run only journals.
    const int count = ++s.counts[static_cast<std::size_t>(kind)];
    const bool first = !s.fired && kind == s.kind && count == s.nth;
    // Reads fired before it is updated below, so the call that fires is not counted. With kind
    // Write, nth 1 and then 2, the sequence write, fsync, close fails at write and again at close.
    // The counter moves past then afterwards, so this second failure happens once.
    const bool second = s.fired && s.then > 0 && ++s.callsSinceFired == s.then;
    const bool inject = first || second;
    s.fired = s.fired || first;
    s.thenFired = s.thenFired || second;
    // An injected failure never reaches Settle, so its entry has to carry the outcome from the
    // start.
    s.journal.push_back(Call{kind, function, std::move(path), std::move(source), flags, inject, inject});
    // Set after the entry is stored, because the allocations made for the journal may change errno
    // and the wrapper's caller reads it next.
    if (inject)
        errno = ErrnoOf(kind);
    return inject;
}

// Turns a descriptor into the path and flags it was opened with, then hands over to the overload
// above, which does the counting. A descriptor that was not recorded, such as one opened before
// arming, is journaled by number, for example as "fd 5".
bool Fails(Kind kind, const char* function, int fd)
{
    const auto& descriptors = state().descriptors;
    const auto known = descriptors.find(fd);
    if (known == descriptors.end())
        return Fails(kind, function, "fd " + std::to_string(fd));
    return Fails(kind, function, known->second.path, known->second.flags);
}

// Notes the outcome of the real call in the journal entry Fails just made.
template <typename Result>
Result Settle(Result result, bool failed)
{
    State& s = state();
    // While disarmed Fails adds no entry, so the last one belongs to an earlier call and must stay
    // as it is.
    if (s.armed && failed && !s.journal.empty())
        s.journal.back().failed = true;
    return result;
}

int Opened(int fd, const std::string& path, int flags)
{
    State& s = state();
    // Assigning replaces an older record for the same number, since the kernel hands out closed
    // descriptor numbers again. A failed open has no descriptor to record and only marks its
    // entry.
    if (s.armed && fd >= 0)
        s.descriptors[fd] = Descriptor{path, flags};
    return Settle(fd, fd < 0);
}

void Forget(int fd)
{
    // Runs whether armed or not, so a descriptor opened while armed and closed later leaves no
    // stale path behind. Erasing a number that was not recorded does nothing.
    state().descriptors.erase(fd);
}

int ModeArgument(int flags, va_list arguments)
{
    // The caller passes a mode only with these flags, and reading an argument that was not passed
    // is undefined behaviour. O_TMPFILE shares a bit with O_DIRECTORY, so all its bits are
    // compared; a plain & test would also match an open with O_DIRECTORY.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, int) : 0;
}

} // namespace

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
    // Clears the counts, the journal and the recorded descriptors of the run before. There is one
    // state for all Injection objects, so constructing a second while the first is alive discards
    // what the first collected.
    state() = State{};
    state().armed = true;
    state().kind = kind;
    state().nth = nth;
    state().then = then;
}

Injection::~Injection()
{
    // Only disarms: the counts and the journal stay in place until the next Injection resets them.
    state().armed = false;
}

// Refers to the live journal, not a snapshot: further intercepted calls append to it and may move
// its elements, and the next Injection empties it. Copy it to compare two runs.
const std::vector<Call>& Injection::Journal() const
{
    return state().journal;
}

// Includes calls that failed, injected or real, because Fails counts before it decides.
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

using faultseam::Fails;
using faultseam::Kind;
using faultseam::Opened;
using faultseam::Settle;

extern "C" {

// With --wrap=open the linker sends calls of open to __wrap_open and resolves __real_open to the
// original function. Each name below therefore needs its own --wrap option and a matching __wrap_
// definition with the same signature.
int __real_open(const char* path, int flags, ...);
int __real_open64(const char* path, int flags, ...);
int __real___open_2(const char* path, int flags);
int __real___open64_2(const char* path, int flags);
int __real_mkostemp(char* pattern, int flags);
int __real_mkostemp64(char* pattern, int flags);
int __real_flock(int fd, int operation);
ssize_t __real_read(int fd, void* buffer, size_t count);
ssize_t __real_pread(int fd, void* buffer, size_t count, off_t position);
ssize_t __real_pread64(int fd, void* buffer, size_t count, off64_t position);
off_t __real_lseek(int fd, off_t offset, int whence);
off64_t __real_lseek64(int fd, off64_t offset, int whence);
ssize_t __real_write(int fd, const void* buffer, size_t count);
ssize_t __real_pwrite(int fd, const void* buffer, size_t count, off_t position);
ssize_t __real_pwrite64(int fd, const void* buffer, size_t count, off64_t position);
int __real_posix_fallocate(int fd, off_t offset, off_t length);
int __real_posix_fallocate64(int fd, off64_t offset, off64_t length);
int __real_ftruncate(int fd, off_t length);
int __real_ftruncate64(int fd, off64_t length);
int __real_sync_file_range(int fd, off64_t offset, off64_t length, unsigned flags);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
DIR* __real_opendir(const char* path);
ssize_t __real_copy_file_range(int from, loff_t* fromOffset, int to, loff_t* toOffset, size_t count, unsigned flags);
int __real_fchmod(int fd, mode_t mode);
int __real_rename(const char* from, const char* to);
int __real_unlink(const char* path);
int __real_close(int fd);
int __real_stat(const char* path, struct stat* status);
int __real_stat64(const char* path, struct stat64* status);
int __real_fstat(int fd, struct stat* status);
int __real_fstat64(int fd, struct stat64* status);

int __wrap_open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = faultseam::ModeArgument(flags, arguments);
    va_end(arguments);
    if (Fails(Kind::Open, "open", path, flags))
        return -1;
    // The mode is passed on in every case; it is 0 when the caller gave none, and open ignores it
    // then.
    return Opened(__real_open(path, flags, mode), path, flags);
}

int __wrap_open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = faultseam::ModeArgument(flags, arguments);
    va_end(arguments);
    if (Fails(Kind::Open, "open64", path, flags))
        return -1;
    return Opened(__real_open64(path, flags, mode), path, flags);
}

// The checked entry point that glibc's fortified headers can call for an open without a mode, so
// there is no variable argument to read.
int __wrap___open_2(const char* path, int flags)
{
    if (Fails(Kind::Open, "__open_2", path, flags))
        return -1;
    return Opened(__real___open_2(path, flags), path, flags);
}

int __wrap___open64_2(const char* path, int flags)
{
    if (Fails(Kind::Open, "__open64_2", path, flags))
        return -1;
    return Opened(__real___open64_2(path, flags), path, flags);
}

int __wrap_mkostemp(char* pattern, int flags)
{
    // Journals the pattern as the caller wrote it, because no name has been chosen yet. mkostemp
    // opens for reading and writing by itself, so O_RDWR is added to the flags that are recorded
    // but not to those passed on.
    if (Fails(Kind::Open, "mkostemp", pattern, O_RDWR | flags))
        return -1;
    const int fd = __real_mkostemp(pattern, flags);
    // The real call has replaced the trailing X characters in pattern by now, so the descriptor is
    // recorded under the name of the file actually created, and later entries show that name.
    return Opened(fd, pattern, O_RDWR | flags);
}

int __wrap_mkostemp64(char* pattern, int flags)
{
    if (Fails(Kind::Open, "mkostemp64", pattern, O_RDWR | flags))
        return -1;
    const int fd = __real_mkostemp64(pattern, flags);
    return Opened(fd, pattern, O_RDWR | flags);
}

int __wrap_flock(int fd, int operation)
{
    if (Fails(Kind::Lock, "flock", fd))
        return -1;
    const int result = __real_flock(fd, operation);
    return Settle(result, result != 0);
}

ssize_t __wrap_read(int fd, void* buffer, size_t count)
{
    if (Fails(Kind::Read, "read", fd))
        return -1;
    const ssize_t result = __real_read(fd, buffer, count);
    return Settle(result, result < 0);
}

ssize_t __wrap_pread(int fd, void* buffer, size_t count, off_t position)
{
    if (Fails(Kind::Read, "pread", fd))
        return -1;
    const ssize_t result = __real_pread(fd, buffer, count, position);
    return Settle(result, result < 0);
}

ssize_t __wrap_pread64(int fd, void* buffer, size_t count, off64_t position)
{
    if (Fails(Kind::Read, "pread64", fd))
        return -1;
    const ssize_t result = __real_pread64(fd, buffer, count, position);
    return Settle(result, result < 0);
}

off_t __wrap_lseek(int fd, off_t offset, int whence)
{
    if (Fails(Kind::Seek, "lseek", fd))
        return -1;
    const off_t result = __real_lseek(fd, offset, whence);
    return Settle(result, result < 0);
}

off64_t __wrap_lseek64(int fd, off64_t offset, int whence)
{
    if (Fails(Kind::Seek, "lseek64", fd))
        return -1;
    const off64_t result = __real_lseek64(fd, offset, whence);
    return Settle(result, result < 0);
}

ssize_t __wrap_write(int fd, const void* buffer, size_t count)
{
    if (Fails(Kind::Write, "write", fd))
        return -1;
    const ssize_t result = __real_write(fd, buffer, count);
    // Only a negative result is a failure. A short write, say 10 of 100 bytes, is passed on with
    // its entry unmarked.
    return Settle(result, result < 0);
}

ssize_t __wrap_pwrite(int fd, const void* buffer, size_t count, off_t position)
{
    if (Fails(Kind::Write, "pwrite", fd))
        return -1;
    const ssize_t result = __real_pwrite(fd, buffer, count, position);
    return Settle(result, result < 0);
}

ssize_t __wrap_pwrite64(int fd, const void* buffer, size_t count, off64_t position)
{
    if (Fails(Kind::Write, "pwrite64", fd))
        return -1;
    const ssize_t result = __real_pwrite64(fd, buffer, count, position);
    return Settle(result, result < 0);
}

// posix_fallocate reports its failure as its result and leaves errno alone.
int __wrap_posix_fallocate(int fd, off_t offset, off_t length)
{
    // The error number is the return value here, so -1 would not tell the caller what went wrong.
    if (Fails(Kind::Reserve, "posix_fallocate", fd))
        return ENOSPC;
    const int result = __real_posix_fallocate(fd, offset, length);
    return Settle(result, result != 0);
}

int __wrap_posix_fallocate64(int fd, off64_t offset, off64_t length)
{
    if (Fails(Kind::Reserve, "posix_fallocate64", fd))
        return ENOSPC;
    const int result = __real_posix_fallocate64(fd, offset, length);
    return Settle(result, result != 0);
}

int __wrap_ftruncate(int fd, off_t length)
{
    if (Fails(Kind::Truncate, "ftruncate", fd))
        return -1;
    const int result = __real_ftruncate(fd, length);
    return Settle(result, result != 0);
}

int __wrap_ftruncate64(int fd, off64_t length)
{
    if (Fails(Kind::Truncate, "ftruncate64", fd))
        return -1;
    const int result = __real_ftruncate64(fd, length);
    return Settle(result, result != 0);
}

int __wrap_sync_file_range(int fd, off64_t offset, off64_t length, unsigned flags)
{
    if (Fails(Kind::Writeback, "sync_file_range", fd))
        return -1;
    const int result = __real_sync_file_range(fd, offset, length, flags);
    return Settle(result, result != 0);
}

int __wrap_fsync(int fd)
{
    if (Fails(Kind::Sync, "fsync", fd))
        return -1;
    const int result = __real_fsync(fd);
    return Settle(result, result != 0);
}

int __wrap_fdatasync(int fd)
{
    if (Fails(Kind::Sync, "fdatasync", fd))
        return -1;
    const int result = __real_fdatasync(fd);
    return Settle(result, result != 0);
}

// Reading a folder's names counts as opening it.
DIR* __wrap_opendir(const char* path)
{
    if (Fails(Kind::Open, "opendir", path))
        return nullptr;
    DIR* const folder = __real_opendir(path);
    // Goes through Settle and not Opened because the caller receives a DIR pointer, not a
    // descriptor number to record.
    return Settle(folder, folder == nullptr);
}

ssize_t __wrap_copy_file_range(int from, loff_t* fromOffset, int to, loff_t* toOffset, size_t count, unsigned flags)
{
    // The entry takes its path and flags from the destination descriptor, since that is the file
    // being changed.
    if (Fails(Kind::Copy, "copy_file_range", to))
        return -1;
    const ssize_t result = __real_copy_file_range(from, fromOffset, to, toOffset, count, flags);
    return Settle(result, result < 0);
}

int __wrap_fchmod(int fd, mode_t mode)
{
    if (Fails(Kind::Chmod, "fchmod", fd))
        return -1;
    const int result = __real_fchmod(fd, mode);
    return Settle(result, result != 0);
}

int __wrap_rename(const char* from, const char* to)
{
    // The new name is the entry's path and the old one its source; -1 fills the flags, which a
    // rename does not have.
    if (Fails(Kind::Rename, "rename", to, -1, from))
        return -1;
    const int result = __real_rename(from, to);
    return Settle(result, result != 0);
}

int __wrap_unlink(const char* path)
{
    if (Fails(Kind::Unlink, "unlink", path))
        return -1;
    const int result = __real_unlink(path);
    return Settle(result, result != 0);
}

// Linux frees the descriptor even when close reports an error, so an injected failure does too.
int __wrap_close(int fd)
{
    // Has to come before Forget, or the entry would show only the descriptor's number and not its
    // path.
    const bool inject = Fails(Kind::Close, "close", fd);
    const int result = __real_close(fd);
    faultseam::Forget(fd);
    // Fails has set errno already, but the real close and the erase ran since then and may have
    // changed it.
    if (inject)
        errno = EIO;
    return inject ? -1 : Settle(result, result != 0);
}

int __wrap_stat(const char* path, struct stat* status)
{
    if (Fails(Kind::Stat, "stat", path))
        return -1;
    const int result = __real_stat(path, status);
    return Settle(result, result != 0);
}

int __wrap_stat64(const char* path, struct stat64* status)
{
    if (Fails(Kind::Stat, "stat64", path))
        return -1;
    const int result = __real_stat64(path, status);
    return Settle(result, result != 0);
}

int __wrap_fstat(int fd, struct stat* status)
{
    // Shares its count with stat, so with kind Stat and nth 2 a stat followed by an fstat fails at
    // the fstat.
    if (Fails(Kind::Stat, "fstat", fd))
        return -1;
    const int result = __real_fstat(fd, status);
    return Settle(result, result != 0);
}

int __wrap_fstat64(int fd, struct stat64* status)
{
    if (Fails(Kind::Stat, "fstat64", fd))
        return -1;
    const int result = __real_fstat64(fd, status);
    return Settle(result, result != 0);
}

} // extern "C"
