// The floor under making a patch: read two files once, side by side in large chunks, and compare
// them. Prints how many chunks differ, so the work cannot be left out.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: torvex2-bench-compare FILE1 FILE2\n", stderr);
        return 2;
    }
    Input first(argv[1]);
    Input second(argv[2]);
    if (!first.IsOpen() || !second.IsOpen()) {
        std::fputs("cannot open the files\n", stderr);
        return 1;
    }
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
    }
    std::printf("%ld\n", differing);
    return 0;
}
