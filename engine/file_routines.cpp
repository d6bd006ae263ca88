#include "file_routines.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace fileio {
namespace {

int OpenFlags(Access access)
{
    switch (access) {
    case Access::Read: return O_RDONLY;
    case Access::ReadWrite: return O_RDWR;
    }
    return O_RDONLY;
}

// A descriptor that closes itself, for the folder flushed after a rename.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

bool WriteAll(int fd, const unsigned char* data, std::int64_t count, std::int64_t position)
{
    while (count > 0) {
        const ssize_t written = position < 0 ? ::write(fd, data, static_cast<size_t>(count))
                                             : ::pwrite(fd, data, static_cast<size_t>(count), position);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
            return false;
        data += written;
        count -= written;
        if (position >= 0)
            position += written;
    }
    return true;
}

std::int64_t ReadAll(int fd, unsigned char* data, std::int64_t count, std::int64_t position)
{
    std::int64_t total = 0;
    while (total < count) {
        const auto wanted = static_cast<size_t>(count - total);
        const ssize_t got = position < 0 ? ::read(fd, data + total, wanted)
                                         : ::pread(fd, data + total, wanted, position + total);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Copies count bytes between positions without moving either file's position.
bool CopyRange(int from, int to, std::int64_t count)
{
    loff_t fromPosition = 0;
    loff_t toPosition = 0;
    while (fromPosition < count) {
        const ssize_t copied = ::copy_file_range(from, &fromPosition, to, &toPosition,
                                                 static_cast<size_t>(std::min<std::int64_t>(count - fromPosition, 1 << 30)), 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return false; // the file shrank under the copy
        if (errno == EINTR)
            continue;
        // Not every file system can copy in the kernel; copy through a buffer instead.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
            break;
        return false;
    }
    std::vector<unsigned char> buffer(1 << 20);
    for (std::int64_t position = fromPosition; position < count;) {
        const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), count - position);
        const std::int64_t got = ReadAll(from, buffer.data(), wanted, position);
        if (got <= 0 || !WriteAll(to, buffer.data(), got, position))
            return false;
        position += got;
    }
    return true;
}

Permissions PermissionsIn(const struct stat& status)
{
    return Permissions{static_cast<mode_t>(status.st_mode & 07777), status.st_uid, status.st_gid};
}

} // namespace

bool FileExists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsNonRegular(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::string ResolvedPath(const std::string& path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

bool DeleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncFolderOf(const std::string& path)
{
    Descriptor fd(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

std::optional<FileId> IdOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

std::optional<Permissions> PermissionsOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return PermissionsIn(status);
}

File File::Open(const std::string& path, Access access)
{
    // Without O_NONBLOCK, opening a pipe would wait for its other end, maybe for ever.
    const int fd = ::open(path.c_str(), OpenFlags(access) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return File();
    File file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return File();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return File();
    return file;
}

File File::CreateNew(const std::string& path)
{
    // O_NOFOLLOW with O_EXCL: not even a link to nowhere is followed.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return File();
    File file(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        file.Close();
        errno = error;
        return File();
    }
    return file;
}

File::File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

File::~File()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::int64_t File::SeekEnd()
{
    return ::lseek(descriptor_, 0, SEEK_END);
}

bool File::Seek(std::int64_t position)
{
    return ::lseek(descriptor_, position, SEEK_SET) == position;
}

std::int64_t File::Read(void* buffer, std::int64_t count)
{
    return ReadAll(descriptor_, static_cast<unsigned char*>(buffer), count, -1);
}

std::int64_t File::ReadAt(void* buffer, std::int64_t count, std::int64_t position)
{
    return ReadAll(descriptor_, static_cast<unsigned char*>(buffer), count, position);
}

bool File::Write(const void* buffer, std::int64_t count)
{
    return WriteAll(descriptor_, static_cast<const unsigned char*>(buffer), count, -1);
}

bool File::WriteAt(const void* buffer, std::int64_t count, std::int64_t position)
{
    return WriteAll(descriptor_, static_cast<const unsigned char*>(buffer), count, position);
}

bool File::Reserve(std::int64_t offset, std::int64_t count)
{
    return ::posix_fallocate(descriptor_, offset, count) == 0;
}

bool File::Truncate(std::int64_t length)
{
    return ::ftruncate(descriptor_, length) == 0;
}

bool File::Sync()
{
    return ::fsync(descriptor_) == 0;
}

bool File::SyncData()
{
    return ::fdatasync(descriptor_) == 0;
}

void File::StartWriteback(std::int64_t offset, std::int64_t length)
{
    ::sync_file_range(descriptor_, offset, length, SYNC_FILE_RANGE_WRITE);
}

std::optional<std::int64_t> File::Length() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        return std::nullopt;
    return status.st_size;
}

std::optional<FileId> File::Id() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

std::optional<Permissions> File::GetPermissions() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        return std::nullopt;
    return PermissionsIn(status);
}

bool File::SetPermissionsLike(const Permissions& model)
{
    const std::optional<Permissions> own = GetPermissions();
    if (!own)
        return false;
    const bool sameOwners = own->owner == model.owner && own->group == model.group;
    const mode_t mode = sameOwners ? model.mode : model.mode & 0777;
    return ::fchmod(descriptor_, mode) == 0;
}

bool File::ChangedBefore(const timespec& moment) const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        return false;
    const timespec& changed = status.st_mtim;
    return changed.tv_sec < moment.tv_sec || (changed.tv_sec == moment.tv_sec && changed.tv_nsec < moment.tv_nsec);
}

bool File::CopyTo(File& destination) const
{
    struct stat status {};
    return ::fstat(descriptor_, &status) == 0 && CopyRange(descriptor_, destination.descriptor_, status.st_size);
}

bool File::Close()
{
    if (descriptor_ < 0)
        return true;
    return ::close(std::exchange(descriptor_, -1)) == 0;
}

} // namespace fileio
