// Pairs of an original and a current file, one for each kind of change a delta maker meets, small
// enough for a test to make and read back every one.
#pragma once

#include "tests/support/test_support.h"

#include <random>
#include <string>
#include <vector>

namespace testsupport {

struct DeltaPair {
    std::string name;
    Bytes original;
    Bytes current;
};

// Words of a made-up text: the text pairs swap some for others of other lengths.
inline Bytes TextOf(std::size_t words, std::mt19937& random)
{
    static const char* const kWords[] = {"the", "patch", "file", "is", "written", "to", "a", "folder", "beside",
                                         "original", "and", "copies", "stretches", "from", "anywhere", "in", "it"};
    Bytes text;
    for (std::size_t i = 0; i < words; ++i) {
        text += kWords[random() % std::size(kWords)];
        text += (random() % 12 == 0) ? ".\n" : " ";
    }
    return text;
}

inline std::vector<DeltaPair> DeltaPairs()
{
    std::mt19937 random(19);
    const Bytes base = RandomBytes(200'000, random);
    std::vector<DeltaPair> pairs;
    const auto add = [&pairs](std::string name, Bytes original, Bytes current) {
        pairs.push_back({std::move(name), std::move(original), std::move(current)});
    };
    add("both empty", "", "");
    add("empty original", "", RandomBytes(3'000, random));
    add("empty current", base, "");
    add("identical", base, base);
    add("one byte", "A", "B");
    add("one byte to many", "A", Bytes(70'000, 'A'));

    Bytes inserted = base;
    for (int i = 0; i < 6; ++i)
        inserted.insert(random() % inserted.size(), RandomBytes(100, random));
    add("inserted", base, inserted);

    Bytes deleted = base;
    for (int i = 0; i < 6; ++i)
        deleted.erase(random() % (deleted.size() - 500), 500);
    add("deleted", base, deleted);

    Bytes moved;
    for (int block : {3, 0, 4, 1, 2})
        moved += base.substr(block * 40'000, 40'000);
    add("moved", base, moved);

    const Bytes text = TextOf(20'000, random);
    Bytes edited;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = std::min(text.size(), at + 40 + random() % 200);
        edited += text.substr(at, next - at);
        edited += TextOf(1 + random() % 3, random);
        at = std::min(text.size(), next + random() % 12);
    }
    add("text edits changing lengths", text, edited);

    Bytes sparse = base;
    for (int i = 0; i < 100; ++i)
        sparse[random() % sparse.size()] ^= 0x5A;
    add("sparse", base, sparse);

    Bytes dense = base;
    for (std::size_t i = 0; i < dense.size(); i += 1 + random() % 4)
        dense[i] = static_cast<char>(random());
    add("dense", base, dense);

    add("append", base, base + RandomBytes(10'000, random));
    add("shrink", base, base.substr(0, 120'000));
    add("long runs", base, Bytes(100'000, '\0') + base.substr(0, 1'000) + Bytes(150'000, '\xFF'));

    // A copy that runs over the 64 KiB line of both files, moved so no offset is left as it was.
    add("copy across 64 KiB", base, RandomBytes(7, random) + base.substr(65'000, 2'000) + base.substr(0, 60'000));

    // Bytes the original lacks, repeated with periods of 3 and 1,000: copies of what the patch
    // wrote itself, each running into what it writes.
    const Bytes period = RandomBytes(1'000, random);
    Bytes repeated = base.substr(0, 5'000) + "xyz";
    for (int i = 0; i < 300; ++i)
        repeated += "xyz";
    for (int i = 0; i < 20; ++i)
        repeated += period;
    add("overlapping target copies", base, repeated);
    return pairs;
}

} // namespace testsupport
