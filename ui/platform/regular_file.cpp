#include "regular_file.h"

#include <QFile>

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that a failure of the close itself is seen.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// O_NONBLOCK: opening a FIFO would otherwise wait for a writer or reader on the other end.
Descriptor OpenRegular(const QString& path, int access)
{
    Descriptor file(::open(QFile::encodeName(path).constData(), access | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.get() >= 0 && (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)))
        return Descriptor(-1);
    return file;
}

} // namespace

FileKind KindOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    return S_ISREG(status.st_mode) ? FileKind::Regular : FileKind::Other;
}

QByteArray ReadRegularFile(const QString& path)
{
    Descriptor file = OpenRegular(path, O_RDONLY);
    if (file.get() < 0)
        return {};
    QByteArray contents;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0)
            return contents;
        if (got < 0 && errno != EINTR)
            return {};
        if (got > 0)
            contents.append(buffer, got);
    }
}

bool WriteInPlace(const QString& path, const QByteArray& bytes)
{
    Descriptor file = OpenRegular(path, O_WRONLY);
    if (file.get() < 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::pwrite(file.get(), bytes.constData() + written,
                                     static_cast<size_t>(bytes.size() - written), static_cast<off_t>(written));
        if (put < 0 && errno != EINTR)
            return false;
        if (put > 0)
            written += put;
    }
    return ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(file.get()) == 0 && file.Close();
}

} // namespace platform
