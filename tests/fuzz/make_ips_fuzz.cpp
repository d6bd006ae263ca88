// Makes patches from arbitrary pairs of files and checks each one: by its records, which must
// cover exactly the changed bytes with data records in rising order, by both test readings, and
// by applying it to a copy of the original; each must give the current file exactly. The
// compact patch of the same pair is checked by its records too (rising, a later one maybe
// writing over an earlier one, none at the offset that spells "EOF", together writing every
// changed byte as the current file has it), by both readings, by applying it, and by its size,
// which is never above the default patch's.
#include "engine/ips/apply_ips.h"
#include "tests/support/both_readers.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "engine/ips/make_ips.h"
#include "tests/support/test_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using fuzzcheck::Check;

constexpr std::size_t kEofOffset = 0x454F46;

unsigned Number(std::string_view bytes, std::size_t at, std::size_t n)
{
    unsigned value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// "EOF", and the current file's length in 3 bytes when it is the shorter one.
std::string FooterFor(const std::string& current, const std::string& original)
{
    std::string footer = "EOF";
    if (current.size() < original.size())
        footer += {static_cast<char>(current.size() >> 16), static_cast<char>(current.size() >> 8),
                   static_cast<char>(current.size())};
    return footer;
}

void CheckBothReadings(std::string_view patch, const std::string& current, const std::string& original)
{
    const std::string fault = testsupport::ReadingFault(patch, original, current);
    if (!fault.empty())
        std::fprintf(stderr, "%s\n", fault.c_str());
    Check(fault.empty(), "both readings of the patch turn the original into the current file");
}

// Walks the patch record by record. Bytes between records must be unchanged, bytes inside them
// changed and equal to the current file's; two records touch only when the first one is full.
// The one exception: a record that would start at the offset spelling "EOF" starts a byte
// earlier, with the byte there, changed or not, taken from the current file or from the full
// record before it.
void CheckRecords(std::string_view patch, const std::string& current, const std::string& original)
{
    const auto changed = [&](std::size_t i) { return i >= original.size() || current[i] != original[i]; };
    const std::string footer = FooterFor(current, original);
    Check(patch.size() >= 5 + footer.size() && patch.substr(0, 5) == "PATCH", "the patch starts with its header");
    Check(patch.substr(patch.size() - footer.size()) == footer, "the patch ends with the footer its lengths call for");
    const std::size_t recordsEnd = patch.size() - footer.size();
    std::size_t position = 5;
    std::size_t covered = 0; // every byte below this has been accounted for
    std::size_t lastSize = 0;
    while (position < recordsEnd) {
        Check(position + 5 <= recordsEnd, "a record's offset and size stand before the footer");
        const std::size_t offset = Number(patch, position, 3);
        const std::size_t size = Number(patch, position + 3, 2);
        const bool moved = offset == kEofOffset - 1 && size >= 2 && changed(kEofOffset);
        Check(offset != kEofOffset, "no record starts at the offset that spells EOF");
        Check(size > 0, "only data records are written");
        Check(position + 5 + size <= recordsEnd, "a record's data stands before the footer");
        Check(offset >= covered, "records rise and never overlap");
        Check(offset > covered || covered == 0 || lastSize == 0xFFFF || moved,
              "touching records only follow a full one");
        Check(offset + size <= current.size(), "records lie inside the current file");
        for (std::size_t i = covered; i < offset; ++i)
            Check(!changed(i), "every changed byte before a record is recorded");
        for (std::size_t i = 0; i < size; ++i) {
            Check(changed(offset + i) || (moved && i == 0), "only changed bytes are recorded");
            Check(patch[position + 5 + i] == current[offset + i], "a record holds the current file's bytes");
        }
        covered = offset + size;
        lastSize = size;
        position += 5 + size;
    }
    Check(position == recordsEnd, "the footer follows the last record directly");
    for (std::size_t i = covered; i < current.size(); ++i)
        Check(!changed(i), "every changed byte after the last record is recorded");
}

// The compact patch's records: data or run-length, in rising order of offset, none where the
// offset reads EOF, each inside the current file; applied in order, each over what the ones
// before it wrote, they write every changed byte as the current file has it and leave the rest
// as it was.
void CheckCompactRecords(std::string_view patch, const std::string& current, const std::string& original)
{
    const std::string footer = FooterFor(current, original);
    Check(patch.size() >= 5 + footer.size() && patch.substr(0, 5) == "PATCH", "the compact patch starts with its header");
    Check(patch.substr(patch.size() - footer.size()) == footer, "the compact patch ends with the footer its lengths call for");
    std::string target = original.substr(0, current.size());
    for (std::size_t i = target.size(); i < current.size(); ++i)
        target.push_back(static_cast<char>(~current[i])); // so that a byte beyond the original left unwritten shows
    const std::size_t recordsEnd = patch.size() - footer.size();
    std::size_t position = 5;
    std::size_t previous = 0;
    while (position < recordsEnd) {
        Check(position + 5 <= recordsEnd, "a compact record's offset and size stand before the footer");
        const std::size_t offset = Number(patch, position, 3);
        const std::size_t size = Number(patch, position + 3, 2);
        Check(offset != kEofOffset, "no compact record starts where its offset reads EOF");
        Check(offset >= previous, "compact records rise");
        std::size_t length = size;
        if (size == 0) {
            Check(position + 8 <= recordsEnd, "a run-length record stands before the footer");
            length = Number(patch, position + 5, 2);
            Check(length > 0, "no empty run-length record");
        } else {
            Check(position + 5 + size <= recordsEnd, "a compact record's data stands before the footer");
        }
        Check(offset + length <= current.size(), "compact records lie inside the current file");
        for (std::size_t i = 0; i < length; ++i)
            target[offset + i] = size == 0 ? patch[position + 7] : patch[position + 5 + i];
        previous = offset;
        position += size == 0 ? 8 : 5 + size;
    }
    Check(position == recordsEnd, "the footer follows the last compact record directly");
    Check(target == current, "the compact records write every changed byte as the current file has it");
}

} // namespace

// Input: the current file's length and two stretch switches in the head (past the chunk border,
// past the largest record; both: past the largest record, behind a common stretch that ends one
// full record before the offset spelling EOF), then the current file, then the original.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzcheck::CheckSame;
    static const testsupport::TempDir folder;
    auto [current, original, pastChunk, pastRecord] = fuzzinput::Split(data, size);
    if (pastChunk || pastRecord) {
        const std::size_t length = pastChunk && !pastRecord ? 520'000 : 70'000;
        current = fuzzinput::Stretched(current, length);
        original = fuzzinput::Stretched(original, length);
    }
    if (pastChunk && pastRecord) {
        static const std::string common = testsupport::Pattern(kEofOffset - 0xFFFF);
        current = common + current;
        original = common + original;
    }
    const std::string currentPath = folder.Path("current.bin");
    const std::string originalPath = folder.Path("original.bin");
    const std::string patchPath = folder.Path("made.ips");
    testsupport::WriteFile(currentPath, current);
    testsupport::WriteFile(originalPath, original);

    testsupport::RecordingPanel panel;
    CheckSame(testsupport::ShownMessage(MakeIPS(testsupport::Files(), currentPath, originalPath, patchPath, panel,
                                                Language::English)), "", "a patch is made");
    Check(panel.Text().empty(), "the panel is empty at every exit");
    CheckSame(testsupport::ReadFile(currentPath), current, "the current file is only read");
    CheckSame(testsupport::ReadFile(originalPath), original, "the original file is only read");
    const std::string patch = testsupport::ReadFile(patchPath);
    CheckRecords(patch, current, original);

    CheckBothReadings(patch, current, original);

    const std::string targetPath = folder.Path("target.bin");
    testsupport::WriteFile(targetPath, original);
    CheckSame(testsupport::ShownMessage(ApplyIPS(testsupport::Files(), targetPath, patchPath, false, panel,
                                                 Language::English)), "", "the patch made applies");
    CheckSame(testsupport::ReadFile(targetPath), current, "the patch turns the original into the current file");

    CheckSame(testsupport::ShownMessage(
                  MakeIPS(testsupport::Files(), currentPath, originalPath, patchPath, panel, Language::English,
                          MakeOptions{.compact = true})),
              "", "a compact patch is made");
    Check(panel.Text().empty(), "the panel is empty at every exit of a compact make");
    const std::string compact = testsupport::ReadFile(patchPath);
    CheckCompactRecords(compact, current, original);
    Check(compact.size() <= patch.size(), "a compact patch is never larger than the default one");
    CheckBothReadings(compact, current, original);
    testsupport::WriteFile(targetPath, original);
    CheckSame(testsupport::ShownMessage(ApplyIPS(testsupport::Files(), targetPath, patchPath, false, panel,
                                                 Language::English)), "", "the compact patch applies");
    CheckSame(testsupport::ReadFile(targetPath), current, "the compact patch turns the original into the current file");
    return 0;
}
