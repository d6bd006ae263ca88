// Writes the benchmark's files into a folder: a 16,000,000-byte pseudo-random original and
// changed versions of it, each the worst or the usual case of one kind of change.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t kOriginalSize = 16'000'000;
constexpr std::size_t kSparseStep = 4'096;
constexpr std::size_t kBlockCount = 64;
constexpr std::size_t kBlockSize = 100'000;
constexpr std::size_t kFullSize = 16'777'216; // the largest file an IPS patch can reach the end of

// splitmix64: the same bytes on every machine and with every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    void Fill(Bytes& bytes, std::size_t from)
    {
        for (std::size_t i = from; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(Next() >> 56);
    }

private:
    std::uint64_t state_;
};

bool Write(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// Inverting a byte is the one change sure to make it differ.
void Invert(Bytes& bytes, std::size_t at)
{
    bytes[at] = static_cast<unsigned char>(~bytes[at]);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: torvex2-bench-workloads FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    Random random(20240229);
    Bytes original(kOriginalSize);
    random.Fill(original, 0);

    Bytes sparse = original;
    for (std::size_t at = 0; at < sparse.size(); at += kSparseStep)
        Invert(sparse, at);

    Bytes dense = original;
    for (std::size_t at = 1; at < dense.size(); at += 2)
        Invert(dense, at);

    Bytes blocks = original;
    const std::size_t blockStride = kOriginalSize / kBlockCount;
    for (std::size_t block = 0; block < kBlockCount; ++block) {
        const std::size_t start = block * blockStride + (blockStride - kBlockSize) / 2;
        for (std::size_t at = start; at < start + kBlockSize; ++at)
            Invert(blocks, at);
    }

    Bytes appended = original;
    appended.resize(kFullSize);
    random.Fill(appended, kOriginalSize);

    const struct {
        const char* name;
        const Bytes& bytes;
    } files[] = {
        {"original", original}, {"identical", original}, {"sparse", sparse},
        {"dense", dense},       {"blocks", blocks},      {"append16m", appended},
    };
    for (const auto& file : files) {
        if (!Write(folder + "/" + file.name, file.bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), file.name);
            return 1;
        }
    }
    return 0;
}
