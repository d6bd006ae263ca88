// Writes the benchmark's files into a folder: a 16,000,000-byte pseudo-random original and
// changed versions of it, each the worst or the usual case of one kind of change, and a text
// original with its changed version.
#include "bench/write_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t kOriginalSize = 16'000'000;
constexpr std::size_t kSparseStep = 4'096;
constexpr std::size_t kBlockCount = 64;
constexpr std::size_t kBlockSize = 100'000;
constexpr std::size_t kFullSize = 16'777'216; // the largest file an IPS patch can reach the end of
constexpr std::size_t kRepeatRuns = 200;
constexpr double kShortestRepeat = 10;
constexpr double kLongestRepeat = 79'000;
constexpr std::size_t kGapsFrom = 7'000'000;
constexpr std::size_t kGapsSize = 1'000'000;
constexpr std::size_t kTextSize = 4'000'000;
constexpr std::uint64_t kSwapOneIn = 20; // each word swapped with this chance, so swaps may fall close
constexpr std::size_t kAppended = 700'000;
constexpr std::size_t kZeroTail = 4'096;
// The spacing sweep: one changed byte in every n, and changes at random with a chance of 1 in 20.
constexpr std::size_t kSpacings[] = {2, 3, 4, 8, 20, 64, 256};
constexpr std::uint64_t kRandomChangeOneIn = 20;

// Common English words, the most frequent first, so that a rank-weighted pick reads like text.
constexpr std::string_view kWords[] = {
    "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was", "with", "be",
    "by", "on", "not", "he", "this", "are", "or", "his", "from", "at", "which", "but", "have",
    "an", "had", "they", "you", "were", "their", "one", "all", "we", "can", "her", "has",
    "there", "been", "if", "more", "when", "will", "would", "who", "so", "no", "she", "other",
    "its", "may", "these", "what", "them", "than", "some", "him", "time", "into", "only", "do",
    "could", "new", "about", "two", "then", "first", "any", "like", "very", "after", "such",
    "made", "over", "also", "where", "most", "through", "many", "before", "must", "well",
    "people", "years", "should", "each", "those", "because", "great", "between", "under",
    "water", "house", "world", "little", "against", "country", "number", "always", "morning",
    "evening", "question", "children", "together", "government", "important", "something",
};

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

// Runs of one value each, of lengths spread evenly on a log scale, at random places.
Bytes WithRepeats(const Bytes& original, Random& random)
{
    Bytes bytes = original;
    const double spread = std::log(kLongestRepeat / kShortestRepeat);
    for (std::size_t run = 0; run < kRepeatRuns; ++run) {
        const double share = static_cast<double>(random.Next() >> 11) / 9007199254740992.0;
        const auto length = static_cast<std::size_t>(kShortestRepeat * std::exp(spread * share));
        const std::size_t start = random.Next() % (bytes.size() - length);
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), length,
                    static_cast<unsigned char>(random.Next() >> 56));
    }
    return bytes;
}

// Changes of 1 to 16 bytes with unchanged gaps of 1 to 8 between them, over kGapsSize bytes.
Bytes WithGaps(const Bytes& original, Random& random)
{
    Bytes bytes = original;
    for (std::size_t at = kGapsFrom; at < kGapsFrom + kGapsSize;) {
        const std::size_t change = 1 + random.Next() % 16;
        for (std::size_t i = at; i < std::min(at + change, kGapsFrom + kGapsSize); ++i)
            bytes[i] = static_cast<unsigned char>(~bytes[i]);
        at += change + 1 + random.Next() % 8;
    }
    return bytes;
}

// A word picked with weight 1 / (rank + 1).
std::size_t PickWord(Random& random)
{
    static const std::vector<double> cumulative = [] {
        std::vector<double> sums;
        double sum = 0;
        for (std::size_t rank = 0; rank < std::size(kWords); ++rank)
            sums.push_back(sum += 1.0 / static_cast<double>(rank + 1));
        return sums;
    }();
    const double point = static_cast<double>(random.Next() >> 11) / 9007199254740992.0 * cumulative.back();
    return static_cast<std::size_t>(std::lower_bound(cumulative.begin(), cumulative.end(), point) - cumulative.begin());
}

// English-like text of kTextSize bytes, and the same text with one word in kSwapOneIn, picked at
// random, swapped for another word of the same length.
void MakeText(Random& random, Bytes& text, Bytes& swapped)
{
    std::size_t column = 0;
    bool sentenceStart = true;
    while (text.size() < kTextSize) {
        std::string_view chosen = kWords[PickWord(random)];
        std::string_view other = chosen;
        if (random.Next() % kSwapOneIn == 0) {
            for (int tries = 0; tries < 64 && (other == chosen || other.size() != chosen.size()); ++tries)
                other = kWords[PickWord(random)];
        }
        std::string first(chosen);
        std::string second(other.size() == chosen.size() ? other : chosen);
        if (sentenceStart) {
            first[0] = static_cast<char>(first[0] - 'a' + 'A');
            second[0] = static_cast<char>(second[0] - 'a' + 'A');
        }
        const std::uint64_t roll = random.Next() % 100;
        std::string after = roll < 8 ? ". " : roll < 14 ? ", " : " ";
        sentenceStart = roll < 8;
        column += first.size() + after.size();
        if (column > 72) {
            after.back() = '\n';
            column = 0;
        }
        text.insert(text.end(), first.begin(), first.end());
        text.insert(text.end(), after.begin(), after.end());
        swapped.insert(swapped.end(), second.begin(), second.end());
        swapped.insert(swapped.end(), after.begin(), after.end());
    }
    text.resize(kTextSize);
    swapped.resize(kTextSize);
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

    const Bytes repeats = WithRepeats(original, random);
    const Bytes gaps = WithGaps(original, random);
    Bytes text;
    Bytes swapped;
    MakeText(random, text, swapped);

    Bytes zeroTail = original;
    zeroTail.resize(kOriginalSize + kAppended);
    random.Fill(zeroTail, kOriginalSize);
    std::fill(zeroTail.end() - kZeroTail, zeroTail.end(), 0);

    const struct {
        const char* name;
        const Bytes& bytes;
    } files[] = {
        {"original", original}, {"identical", original},   {"sparse", sparse},
        {"dense", dense},       {"blocks", blocks},         {"append16m", appended},
        {"repeats", repeats},   {"gaps", gaps},             {"text-original", text},
        {"text", swapped},      {"appendzeros", zeroTail},
    };
    for (const auto& file : files) {
        if (!WriteFile(folder + "/" + file.name, file.bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), file.name);
            return 1;
        }
    }

    for (const std::size_t spacing : kSpacings) {
        Bytes spaced = original;
        for (std::size_t at = spacing - 1; at < spaced.size(); at += spacing)
            Invert(spaced, at);
        const std::string name = "every" + std::to_string(spacing);
        if (!WriteFile(folder + "/" + name, spaced)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
            return 1;
        }
    }
    Bytes scattered = original;
    for (std::size_t at = 0; at < scattered.size(); ++at) {
        if (random.Next() % kRandomChangeOneIn == 0)
            Invert(scattered, at);
    }
    if (!WriteFile(folder + "/random5", scattered)) {
        std::fprintf(stderr, "cannot write %s/random5\n", folder.c_str());
        return 1;
    }
    return 0;
}
