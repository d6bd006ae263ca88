// Writes the delta benchmark's pairs into a folder: for each kind of change NAME.original and
// NAME.current, of about SIZE_MIB MiB each, and a line "NAME CHANGED" per pair in
// FOLDER/changed, CHANGED being the bytes of the current file that its original does not hold:
// what no patch can do without.
//   torvex2-bench-delta-workloads FOLDER SIZE_MIB [NAME...]   (no NAME: every pair)
#include "bench/write_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::string;

// The same bytes on every machine: the engine is fully specified by the standard.
std::mt19937_64 random(2026);

Bytes RandomBytes(std::size_t size)
{
    Bytes bytes(size, '\0');
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t word = random();
        for (int b = 0; b < 8; ++b)
            bytes[i + b] = static_cast<char>(word >> (8 * b));
    }
    for (std::size_t i = size / 8 * 8; i < size; ++i)
        bytes[i] = static_cast<char>(random());
    return bytes;
}

std::size_t Below(std::size_t bound)
{
    return static_cast<std::size_t>(random() % bound);
}

constexpr std::string_view kWords[] = {
    "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was", "with", "be", "by", "on",
    "not", "this", "are", "or", "from", "at", "which", "but", "have", "an", "they", "you", "were", "their",
    "one", "all", "we", "can", "there", "been", "if", "more", "when", "will", "would", "who", "other",
    "patch", "file", "copy", "original", "current", "stretch", "source", "target", "window", "program",
    "number", "question", "government", "important", "something", "together", "children", "evening",
};

std::string_view Word()
{
    // Earlier words come more often, as in text.
    const std::size_t n = std::size(kWords);
    return kWords[std::min(Below(n), Below(n))];
}

Bytes Text(std::size_t size)
{
    Bytes text;
    text.reserve(size + 16);
    while (text.size() < size) {
        text += Word();
        text += Below(14) == 0 ? ".\n" : " ";
    }
    text.resize(size);
    return text;
}

// Program-like bytes: stretches of a few recurring kinds (code, tables, strings, zeros), so a
// build of it has what real ones have, repeats far apart and near.
Bytes ProgramLike(std::size_t size)
{
    const Bytes code = RandomBytes(1 << 16);
    Bytes bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        switch (Below(4)) {
        case 0: bytes += RandomBytes(64 + Below(4096)); break;
        case 1: bytes += code.substr(Below(code.size() - 512), 16 + Below(496)); break;
        case 2: bytes += Text(16 + Below(200)); break;
        default: bytes += Bytes(Below(300), '\0'); break;
        }
    }
    bytes.resize(size);
    return bytes;
}

struct Pair {
    Bytes original;
    Bytes current;
    std::size_t changed;
};

// Each pair's recipe; size is the original's length.
const std::map<std::string, std::function<Pair(std::size_t)>, std::less<>> kPairs = {
    {"inserted", [](std::size_t size) {
         // 20 stretches of 1,000 new bytes.
         Pair pair{RandomBytes(size), {}, 20 * 1000};
         pair.current = pair.original;
         for (int i = 0; i < 20; ++i)
             pair.current.insert(Below(pair.current.size()), RandomBytes(1000));
         return pair;
     }},
    {"deleted", [](std::size_t size) {
         Pair pair{RandomBytes(size), {}, 0};
         pair.current = pair.original;
         for (int i = 0; i < 20; ++i)
             pair.current.erase(Below(pair.current.size() - 1000), 1000);
         return pair;
     }},
    {"moved", [](std::size_t size) {
         // 64 blocks, shuffled.
         Pair pair{RandomBytes(size), {}, 0};
         std::vector<std::size_t> blocks(64);
         for (std::size_t i = 0; i < blocks.size(); ++i)
             blocks[i] = i;
         std::shuffle(blocks.begin(), blocks.end(), random);
         const std::size_t block = size / blocks.size();
         for (const std::size_t b : blocks)
             pair.current += pair.original.substr(b * block, block);
         return pair;
     }},
    {"text", [](std::size_t size) {
         // One word in 20 swapped for another, of another length as often as not.
         Pair pair{Text(size), {}, 0};
         pair.current.reserve(size + size / 8);
         std::size_t start = 0;
         for (std::size_t i = 0; i <= pair.original.size(); ++i) {
             if (i < pair.original.size() && pair.original[i] != ' ' && pair.original[i] != '\n')
                 continue;
             if (i > start && Below(20) == 0) {
                 const std::string_view word = Word();
                 pair.current += word;
                 pair.changed += word.size();
             } else {
                 pair.current.append(pair.original, start, i - start);
             }
             if (i < pair.original.size())
                 pair.current += pair.original[i];
             start = i + 1;
         }
         return pair;
     }},
    {"sparse", [](std::size_t size) {
         // One byte in 100,000 changed.
         Pair pair{RandomBytes(size), {}, 0};
         pair.current = pair.original;
         for (std::size_t i = Below(100'000); i < size; i += 100'000, ++pair.changed)
             pair.current[i] = static_cast<char>(pair.current[i] ^ 0x55);
         return pair;
     }},
    {"dense", [](std::size_t size) {
         // One byte in 10 changed, at random.
         Pair pair{RandomBytes(size), {}, 0};
         pair.current = pair.original;
         for (std::size_t i = 0; i < size; ++i) {
             if (Below(10) == 0) {
                 pair.current[i] = static_cast<char>(pair.current[i] ^ (1 + Below(255)));
                 ++pair.changed;
             }
         }
         return pair;
     }},
    {"append", [](std::size_t size) {
         Pair pair{RandomBytes(size), {}, size / 16};
         pair.current = pair.original + RandomBytes(size / 16);
         return pair;
     }},
    {"shrink", [](std::size_t size) {
         Pair pair{RandomBytes(size), {}, 0};
         pair.current = pair.original.substr(0, size / 4 * 3);
         return pair;
     }},
    {"runs", [](std::size_t size) {
         // Long runs of one value where the original had others, and a run of new bytes.
         Pair pair{ProgramLike(size), {}, 0};
         pair.current = pair.original;
         for (int i = 0; i < 16; ++i) {
             const std::size_t length = size / 64;
             std::fill_n(pair.current.begin() + static_cast<std::ptrdiff_t>(Below(size - length)), length,
                         static_cast<char>(Below(256)));
         }
         pair.changed = 16;
         return pair;
     }},
    {"unrelated", [](std::size_t size) {
         // Nothing in common: the worst case for finding copies.
         Pair pair{RandomBytes(size), RandomBytes(size), size};
         return pair;
     }},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: torvex2-bench-delta-workloads FOLDER SIZE_MIB [NAME...]\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const std::size_t size = std::strtoull(argv[2], nullptr, 10) << 20;
    std::vector<std::string> names(argv + 3, argv + argc);
    if (names.empty())
        for (const auto& [name, make] : kPairs)
            names.push_back(name);
    std::FILE* changed = std::fopen((folder + "/changed").c_str(), "a");
    if (!changed)
        return 1;
    for (const std::string& name : names) {
        const auto recipe = kPairs.find(name);
        if (recipe == kPairs.end()) {
            std::fprintf(stderr, "no workload %s\n", name.c_str());
            return 2;
        }
        const Pair pair = recipe->second(size);
        if (!WriteFile(folder + "/" + name + ".original", pair.original)
            || !WriteFile(folder + "/" + name + ".current", pair.current))
            return 1;
        std::fprintf(changed, "%s %zu\n", name.c_str(), pair.changed);
    }
    return std::fclose(changed) == 0 ? 0 : 1;
}
