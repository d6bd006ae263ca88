// The link seam behind fault_seam.h, Linux only: the libc calls of the POSIX file system, each
// caught through -Wl,--wrap, journaled and failed with the errno a real failure gives.
#include "tests/fault/fault_journal.h"

#include <cerrno>
#include <cstdarg>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace faultseam {
namespace {

// What each descriptor opened while armed names, so calls on it are journaled with its path.
std::map<int, std::string>& descriptors()
{
    static std::map<int, std::string> instance;
    return instance;
}

// What a real failure of each kind looks like.
int ErrnoOf(Kind kind)
{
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

bool FailsWithErrno(Kind kind, const char* function, std::string path, std::string source = {})
{
    if (!Fails(kind, function, std::move(path), std::move(source)))
        return false;
    errno = ErrnoOf(kind);
    return true;
}

bool FailsWithErrno(Kind kind, const char* function, int fd)
{
    const auto known = descriptors().find(fd);
    return FailsWithErrno(kind, function, known == descriptors().end() ? "fd " + std::to_string(fd) : known->second);
}

int Opened(int fd, const std::string& path)
{
    if (Armed() && fd >= 0)
        descriptors()[fd] = path;
    return Settle(fd, fd < 0);
}

void Forget(int fd)
{
    descriptors().erase(fd);
}

int ModeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, int) : 0;
}

} // namespace

fileio::FileSystem& Files()
{
    return fileio::PlatformFileSystem();
}

std::size_t OpenFiles()
{
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

} // namespace faultseam

using faultseam::FailsWithErrno;
using faultseam::Kind;
using faultseam::Opened;
using faultseam::Settle;

extern "C" {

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
int __real_fallocate(int fd, int mode, off_t offset, off_t length);
int __real_fallocate64(int fd, int mode, off64_t offset, off64_t length);
int __real_ftruncate(int fd, off_t length);
int __real_ftruncate64(int fd, off64_t length);
int __real_sync_file_range(int fd, off64_t offset, off64_t length, unsigned flags);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
DIR* __real_opendir(const char* path);
ssize_t __real_copy_file_range(int from, loff_t* fromOffset, int to, loff_t* toOffset, size_t count, unsigned flags);
int __real_fchmod(int fd, mode_t mode);
int __real_ioctl(int fd, unsigned long request, ...);
int __real_fchown(int fd, uid_t owner, gid_t group);
ssize_t __real_flistxattr(int fd, char* names, size_t size);
ssize_t __real_fgetxattr(int fd, const char* name, void* value, size_t size);
int __real_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags);
int __real_rename(const char* from, const char* to);
int __real_unlink(const char* path);
int __real_mkdir(const char* path, mode_t mode);
int __real_close(int fd);
int __real_stat(const char* path, struct stat* status);
int __real_stat64(const char* path, struct stat64* status);
int __real_lstat(const char* path, struct stat* status);
int __real_lstat64(const char* path, struct stat64* status);
int __real_faccessat(int folder, const char* path, int mode, int flags);
int __real_fstat(int fd, struct stat* status);
int __real_fstat64(int fd, struct stat64* status);

int __wrap_open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = faultseam::ModeArgument(flags, arguments);
    va_end(arguments);
    if (FailsWithErrno(Kind::Open, "open", path))
        return -1;
    return Opened(__real_open(path, flags, mode), path);
}

int __wrap_open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int mode = faultseam::ModeArgument(flags, arguments);
    va_end(arguments);
    if (FailsWithErrno(Kind::Open, "open64", path))
        return -1;
    return Opened(__real_open64(path, flags, mode), path);
}

int __wrap___open_2(const char* path, int flags)
{
    if (FailsWithErrno(Kind::Open, "__open_2", path))
        return -1;
    return Opened(__real___open_2(path, flags), path);
}

int __wrap___open64_2(const char* path, int flags)
{
    if (FailsWithErrno(Kind::Open, "__open64_2", path))
        return -1;
    return Opened(__real___open64_2(path, flags), path);
}

int __wrap_mkostemp(char* pattern, int flags)
{
    if (FailsWithErrno(Kind::Open, "mkostemp", pattern))
        return -1;
    const int fd = __real_mkostemp(pattern, flags);
    return Opened(fd, pattern);
}

int __wrap_mkostemp64(char* pattern, int flags)
{
    if (FailsWithErrno(Kind::Open, "mkostemp64", pattern))
        return -1;
    const int fd = __real_mkostemp64(pattern, flags);
    return Opened(fd, pattern);
}

int __wrap_flock(int fd, int operation)
{
    if (FailsWithErrno(Kind::Lock, "flock", fd))
        return -1;
    const int result = __real_flock(fd, operation);
    return Settle(result, result != 0);
}

ssize_t __wrap_read(int fd, void* buffer, size_t count)
{
    if (FailsWithErrno(Kind::Read, "read", fd))
        return -1;
    const ssize_t result = __real_read(fd, buffer, count);
    return Settle(result, result < 0);
}

ssize_t __wrap_pread(int fd, void* buffer, size_t count, off_t position)
{
    if (FailsWithErrno(Kind::Read, "pread", fd))
        return -1;
    const ssize_t result = __real_pread(fd, buffer, count, position);
    return Settle(result, result < 0);
}

ssize_t __wrap_pread64(int fd, void* buffer, size_t count, off64_t position)
{
    if (FailsWithErrno(Kind::Read, "pread64", fd))
        return -1;
    const ssize_t result = __real_pread64(fd, buffer, count, position);
    return Settle(result, result < 0);
}

off_t __wrap_lseek(int fd, off_t offset, int whence)
{
    if (FailsWithErrno(Kind::Seek, "lseek", fd))
        return -1;
    const off_t result = __real_lseek(fd, offset, whence);
    return Settle(result, result < 0);
}

off64_t __wrap_lseek64(int fd, off64_t offset, int whence)
{
    if (FailsWithErrno(Kind::Seek, "lseek64", fd))
        return -1;
    const off64_t result = __real_lseek64(fd, offset, whence);
    return Settle(result, result < 0);
}

ssize_t __wrap_write(int fd, const void* buffer, size_t count)
{
    if (FailsWithErrno(Kind::Write, "write", fd))
        return -1;
    const ssize_t result = __real_write(fd, buffer, count);
    return Settle(result, result < 0);
}

ssize_t __wrap_pwrite(int fd, const void* buffer, size_t count, off_t position)
{
    if (FailsWithErrno(Kind::Write, "pwrite", fd))
        return -1;
    const ssize_t result = __real_pwrite(fd, buffer, count, position);
    return Settle(result, result < 0);
}

ssize_t __wrap_pwrite64(int fd, const void* buffer, size_t count, off64_t position)
{
    if (FailsWithErrno(Kind::Write, "pwrite64", fd))
        return -1;
    const ssize_t result = __real_pwrite64(fd, buffer, count, position);
    return Settle(result, result < 0);
}

// posix_fallocate reports its failure as its result and leaves errno alone.
int __wrap_posix_fallocate(int fd, off_t offset, off_t length)
{
    if (FailsWithErrno(Kind::Reserve, "posix_fallocate", fd))
        return ENOSPC;
    const int result = __real_posix_fallocate(fd, offset, length);
    return Settle(result, result != 0);
}

int __wrap_posix_fallocate64(int fd, off64_t offset, off64_t length)
{
    if (FailsWithErrno(Kind::Reserve, "posix_fallocate64", fd))
        return ENOSPC;
    const int result = __real_posix_fallocate64(fd, offset, length);
    return Settle(result, result != 0);
}

int __wrap_fallocate(int fd, int mode, off_t offset, off_t length)
{
    if (FailsWithErrno(Kind::Reserve, "fallocate", fd))
        return -1;
    const int result = __real_fallocate(fd, mode, offset, length);
    return Settle(result, result != 0);
}

int __wrap_fallocate64(int fd, int mode, off64_t offset, off64_t length)
{
    if (FailsWithErrno(Kind::Reserve, "fallocate64", fd))
        return -1;
    const int result = __real_fallocate64(fd, mode, offset, length);
    return Settle(result, result != 0);
}

int __wrap_ftruncate(int fd, off_t length)
{
    if (FailsWithErrno(Kind::Truncate, "ftruncate", fd))
        return -1;
    const int result = __real_ftruncate(fd, length);
    return Settle(result, result != 0);
}

int __wrap_ftruncate64(int fd, off64_t length)
{
    if (FailsWithErrno(Kind::Truncate, "ftruncate64", fd))
        return -1;
    const int result = __real_ftruncate64(fd, length);
    return Settle(result, result != 0);
}

int __wrap_sync_file_range(int fd, off64_t offset, off64_t length, unsigned flags)
{
    if (FailsWithErrno(Kind::Writeback, "sync_file_range", fd))
        return -1;
    const int result = __real_sync_file_range(fd, offset, length, flags);
    return Settle(result, result != 0);
}

int __wrap_fsync(int fd)
{
    if (FailsWithErrno(Kind::Sync, "fsync", fd))
        return -1;
    const int result = __real_fsync(fd);
    return Settle(result, result != 0);
}

int __wrap_fdatasync(int fd)
{
    if (FailsWithErrno(Kind::Sync, "fdatasync", fd))
        return -1;
    const int result = __real_fdatasync(fd);
    return Settle(result, result != 0);
}

// Reading a folder's names counts as opening it.
DIR* __wrap_opendir(const char* path)
{
    if (FailsWithErrno(Kind::Open, "opendir", path))
        return nullptr;
    DIR* const folder = __real_opendir(path);
    return Settle(folder, folder == nullptr);
}

ssize_t __wrap_copy_file_range(int from, loff_t* fromOffset, int to, loff_t* toOffset, size_t count, unsigned flags)
{
    if (FailsWithErrno(Kind::Copy, "copy_file_range", to))
        return -1;
    const ssize_t result = __real_copy_file_range(from, fromOffset, to, toOffset, count, flags);
    return Settle(result, result < 0);
}

int __wrap_fchmod(int fd, mode_t mode)
{
    if (FailsWithErrno(Kind::Chmod, "fchmod", fd))
        return -1;
    const int result = __real_fchmod(fd, mode);
    return Settle(result, result != 0);
}

// The engine's one ioctl clones a file into another: a copy.
int __wrap_ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (FailsWithErrno(Kind::Copy, "ioctl", fd))
        return -1;
    const int result = __real_ioctl(fd, request, argument);
    return Settle(result, result != 0);
}

int __wrap_fchown(int fd, uid_t owner, gid_t group)
{
    if (FailsWithErrno(Kind::Chmod, "fchown", fd))
        return -1;
    const int result = __real_fchown(fd, owner, group);
    return Settle(result, result != 0);
}

ssize_t __wrap_flistxattr(int fd, char* names, size_t size)
{
    if (FailsWithErrno(Kind::Stat, "flistxattr", fd))
        return -1;
    const ssize_t result = __real_flistxattr(fd, names, size);
    return Settle(result, result < 0);
}

ssize_t __wrap_fgetxattr(int fd, const char* name, void* value, size_t size)
{
    if (FailsWithErrno(Kind::Stat, "fgetxattr", fd))
        return -1;
    const ssize_t result = __real_fgetxattr(fd, name, value, size);
    return Settle(result, result < 0);
}

int __wrap_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    if (FailsWithErrno(Kind::Chmod, "fsetxattr", fd))
        return -1;
    const int result = __real_fsetxattr(fd, name, value, size, flags);
    return Settle(result, result != 0);
}

int __wrap_rename(const char* from, const char* to)
{
    if (FailsWithErrno(Kind::Rename, "rename", to, from))
        return -1;
    const int result = __real_rename(from, to);
    return Settle(result, result != 0);
}

int __wrap_unlink(const char* path)
{
    if (FailsWithErrno(Kind::Unlink, "unlink", path))
        return -1;
    const int result = __real_unlink(path);
    return Settle(result, result != 0);
}

int __wrap_mkdir(const char* path, mode_t mode)
{
    if (FailsWithErrno(Kind::Write, "mkdir", path))
        return -1;
    const int result = __real_mkdir(path, mode);
    return Settle(result, result != 0);
}

// Linux frees the descriptor even when close reports an error, so an injected failure does too.
int __wrap_close(int fd)
{
    const bool inject = FailsWithErrno(Kind::Close, "close", fd);
    const int result = __real_close(fd);
    faultseam::Forget(fd);
    if (inject)
        errno = EIO;
    return inject ? -1 : Settle(result, result != 0);
}

int __wrap_lstat(const char* path, struct stat* status)
{
    if (FailsWithErrno(Kind::Stat, "lstat", path))
        return -1;
    const int result = __real_lstat(path, status);
    return Settle(result, result != 0);
}

int __wrap_lstat64(const char* path, struct stat64* status)
{
    if (FailsWithErrno(Kind::Stat, "lstat64", path))
        return -1;
    const int result = __real_lstat64(path, status);
    return Settle(result, result != 0);
}

int __wrap_faccessat(int folder, const char* path, int mode, int flags)
{
    if (FailsWithErrno(Kind::Stat, "faccessat", path))
        return -1;
    const int result = __real_faccessat(folder, path, mode, flags);
    return Settle(result, result != 0);
}

int __wrap_stat(const char* path, struct stat* status)
{
    if (FailsWithErrno(Kind::Stat, "stat", path))
        return -1;
    const int result = __real_stat(path, status);
    return Settle(result, result != 0);
}

int __wrap_stat64(const char* path, struct stat64* status)
{
    if (FailsWithErrno(Kind::Stat, "stat64", path))
        return -1;
    const int result = __real_stat64(path, status);
    return Settle(result, result != 0);
}

int __wrap_fstat(int fd, struct stat* status)
{
    if (FailsWithErrno(Kind::Stat, "fstat", fd))
        return -1;
    const int result = __real_fstat(fd, status);
    return Settle(result, result != 0);
}

int __wrap_fstat64(int fd, struct stat64* status)
{
    if (FailsWithErrno(Kind::Stat, "fstat64", fd))
        return -1;
    const int result = __real_fstat64(fd, status);
    return Settle(result, result != 0);
}

} // extern "C"
