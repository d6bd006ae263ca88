// The floor under making a patch: read two files once, side by side in large chunks, and compare
// them. Prints how many chunks differ, so the work cannot be left out.
//   torvex2-bench-compare FILE1 FILE2 [OUTPUT BYTES]
// With OUTPUT, the floor of a maker that replaces its output safely: while reading it also writes
// BYTES bytes (as many as the patch holds) to a new file beside OUTPUT, in step with the reading,
// then flushes that file to the disk, renames it to OUTPUT and flushes the folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Measured fastest here: both chunks stay in the processor's cache between the read and the
// compare; 128 KiB and more ran three to four times slower.
constexpr std::size_t kChunk = 64 * 1024;

// A descriptor that closes itself.
class Input {
public:
    explicit Input(const char* path) : fd_(::open(path, O_RDONLY)) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }
    // Fills as much of buffer as the file still holds; -1 on failure.
    long Read(std::vector<char>& buffer)
    {
        std::size_t filled = 0;
        while (filled < buffer.size()) {
            const ssize_t count = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
            if (count < 0)
                return -1;
            if (count == 0)
                break;
            filled += static_cast<std::size_t>(count);
        }
        return static_cast<long>(filled);
    }

private:
    int fd_;
};

// The new file that takes the output's place once it is written and flushed.
class Output {
public:
    Output(std::string path, long long bytes)
        : path_(std::move(path)), temporary_(path_ + ".floor"), bytes_(bytes),
          fd_(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
    {
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }
    // Writes from bytes what is due once read of total has been read: a share of BYTES as large
    // as that of the reading done.
    bool WriteShare(const std::vector<char>& bytes, long long read, long long total)
    {
        const long long due = total > 0 ? static_cast<long long>(static_cast<double>(bytes_) * read / total) : bytes_;
        while (written_ < due) {
            const long long count = std::min<long long>(due - written_, static_cast<long long>(bytes.size()));
            if (::write(fd_, bytes.data(), static_cast<std::size_t>(count)) != count)
                return false;
            written_ += count;
        }
        return true;
    }
    // The rest of BYTES, the flush, the rename and the flush of the folder.
    bool Finish(const std::vector<char>& bytes)
    {
        if (!WriteShare(bytes, 1, 1) || ::fsync(fd_) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0)
            return false;
        const std::size_t slash = path_.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool flushed = folderFd >= 0 && ::fsync(folderFd) == 0;
        if (folderFd >= 0)
            ::close(folderFd);
        return flushed;
    }

private:
    std::string path_;
    std::string temporary_;
    long long bytes_;
    long long written_ = 0;
    int fd_;
};

long long SizeOf(const char* path)
{
    struct stat status{};
    return ::stat(path, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fputs("usage: torvex2-bench-compare FILE1 FILE2 [OUTPUT BYTES]\n", stderr);
        return 2;
    }
    Input first(argv[1]);
    Input second(argv[2]);
    if (!first.IsOpen() || !second.IsOpen()) {
        std::fputs("cannot open the files\n", stderr);
        return 1;
    }
    std::unique_ptr<Output> output;
    if (argc == 5) {
        output = std::make_unique<Output>(argv[3], std::atoll(argv[4]));
        if (!output->IsOpen()) {
            std::fputs("cannot create the output\n", stderr);
            return 1;
        }
    }
    const long long total = SizeOf(argv[1]);
    long long read = 0;
    std::vector<char> a(kChunk);
    std::vector<char> b(kChunk);
    long differing = 0;
    for (;;) {
        const long countA = first.Read(a);
        const long countB = second.Read(b);
        if (countA < 0 || countB < 0) {
            std::fputs("read error\n", stderr);
            return 1;
        }
        if (countA == 0 && countB == 0)
            break;
        if (countA != countB || std::memcmp(a.data(), b.data(), static_cast<std::size_t>(countA)) != 0)
            ++differing;
        read += countA;
        if (output && !output->WriteShare(a, read, total)) {
            std::fputs("write error\n", stderr);
            return 1;
        }
    }
    if (output && !output->Finish(a)) {
        std::fputs("cannot put the output in place\n", stderr);
        return 1;
    }
    std::printf("%ld\n", differing);
    return 0;
}
