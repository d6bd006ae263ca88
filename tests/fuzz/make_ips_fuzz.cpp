// Makes patches from arbitrary pairs of files and checks each one twice: by its records, which
// must cover exactly the changed bytes with data records in rising order, and by applying it
// to a copy of the original, which must give the current file and the original's tail beyond it.
// The compact patch of the same pair is checked by its records too (rising, never overlapping,
// none at the offset that spells "EOF", every changed byte covered with the current file's
// bytes), by applying it, and by its size, which is never above the default patch's.
#include "apply_ips.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "make_ips.h"
#include "reference_ips.h"
#include "test_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using fuzzcheck::Check;

// The bytes repeated until they are at least length long, so that small inputs also reach the
// 65,535-byte records and the 500,000-byte chunks.
std::string Stretched(const std::string& bytes, std::size_t length)
{
    if (bytes.empty())
        return bytes;
    std::string stretched;
    while (stretched.size() < length)
        stretched += bytes;
    return stretched;
}

unsigned Number(std::string_view bytes, std::size_t at, std::size_t n)
{
    unsigned value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Walks the patch record by record. Bytes between records must be unchanged, bytes inside them
// changed and equal to the current file's; two records touch only when the first one is full.
void CheckRecords(std::string_view patch, const std::string& current, const std::string& original)
{
    const auto changed = [&](std::size_t i) { return i >= original.size() || current[i] != original[i]; };
    Check(patch.size() >= 8 && patch.substr(0, 5) == "PATCH", "the patch starts with its header");
    Check(patch.substr(patch.size() - 3) == "EOF", "the patch ends with its footer");
    std::size_t position = 5;
    std::size_t covered = 0; // every byte below this has been accounted for
    std::size_t lastSize = 0;
    while (position + 3 < patch.size()) {
        Check(position + 5 <= patch.size() - 3, "a record's offset and size stand before the footer");
        const std::size_t offset = Number(patch, position, 3);
        const std::size_t size = Number(patch, position + 3, 2);
        Check(size > 0, "only data records are written");
        Check(position + 5 + size <= patch.size() - 3, "a record's data stands before the footer");
        Check(offset >= covered, "records rise and never overlap");
        Check(offset > covered || covered == 0 || lastSize == 0xFFFF, "touching records only follow a full one");
        Check(offset + size <= current.size(), "records lie inside the current file");
        for (std::size_t i = covered; i < offset; ++i)
            Check(!changed(i), "every changed byte before a record is recorded");
        for (std::size_t i = 0; i < size; ++i) {
            Check(changed(offset + i), "only changed bytes are recorded");
            Check(patch[position + 5 + i] == current[offset + i], "a record holds the current file's bytes");
        }
        covered = offset + size;
        lastSize = size;
        position += 5 + size;
    }
    Check(position + 3 == patch.size(), "the footer follows the last record directly");
    for (std::size_t i = covered; i < current.size(); ++i)
        Check(!changed(i), "every changed byte after the last record is recorded");
}

// The compact patch's records: data or run-length, in rising order, writing the current file's
// bytes, with only unchanged bytes left between them.
void CheckCompactRecords(std::string_view patch, const std::string& current, const std::string& original)
{
    const auto changed = [&](std::size_t i) { return i >= original.size() || current[i] != original[i]; };
    Check(patch.size() >= 8 && patch.substr(0, 5) == "PATCH", "the compact patch starts with its header");
    Check(patch.substr(patch.size() - 3) == "EOF", "the compact patch ends with its footer");
    std::size_t position = 5;
    std::size_t covered = 0;
    while (position + 3 < patch.size()) {
        Check(position + 5 <= patch.size() - 3, "a compact record's offset and size stand before the footer");
        const std::size_t offset = Number(patch, position, 3);
        const std::size_t size = Number(patch, position + 3, 2);
        Check(offset != 0x454F46, "no compact record starts where its offset reads EOF");
        Check(offset >= covered, "compact records rise and never overlap");
        for (std::size_t i = covered; i < offset; ++i)
            Check(!changed(i), "every changed byte before a compact record is recorded");
        std::size_t length = size;
        if (size == 0) {
            Check(position + 8 <= patch.size() - 3, "a run-length record stands before the footer");
            length = Number(patch, position + 5, 2);
            Check(length > 0, "no empty run-length record");
        } else {
            Check(position + 5 + size <= patch.size() - 3, "a compact record's data stands before the footer");
        }
        Check(offset + length <= current.size(), "compact records lie inside the current file");
        for (std::size_t i = 0; i < length; ++i) {
            const char written = size == 0 ? patch[position + 7] : patch[position + 5 + i];
            Check(written == current[offset + i], "a compact record writes the current file's bytes");
        }
        covered = offset + length;
        position += size == 0 ? 8 : 5 + size;
    }
    Check(position + 3 == patch.size(), "the footer follows the last compact record directly");
    for (std::size_t i = covered; i < current.size(); ++i)
        Check(!changed(i), "every changed byte after the last compact record is recorded");
}

} // namespace

// Input: the current file's length and two stretch switches in the head (past the chunk border,
// past the largest record), then the current file, then the original.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzcheck::CheckSame;
    static const testsupport::TempDir folder;
    auto [current, original, pastChunk, pastRecord] = fuzzinput::Split(data, size);
    if (pastChunk || pastRecord) {
        const std::size_t length = pastChunk ? 520'000 : 70'000;
        current = Stretched(current, length);
        original = Stretched(original, length);
    }
    const std::string currentPath = folder.Path("current.bin");
    const std::string originalPath = folder.Path("original.bin");
    const std::string patchPath = folder.Path("made.ips");
    testsupport::WriteFile(currentPath, current);
    testsupport::WriteFile(originalPath, original);

    testsupport::RecordingPanel panel;
    CheckSame(MakeIPS(currentPath, originalPath, patchPath, panel, "English"), "", "a patch is made");
    Check(panel.Text().empty(), "the panel is empty at every exit");
    CheckSame(testsupport::ReadFile(currentPath), current, "the current file is only read");
    CheckSame(testsupport::ReadFile(originalPath), original, "the original file is only read");
    const std::string patch = testsupport::ReadFile(patchPath);
    CheckRecords(patch, current, original);

    const std::string targetPath = folder.Path("target.bin");
    testsupport::WriteFile(targetPath, original);
    CheckSame(ApplyIPS(targetPath, patchPath, false, panel, "English"), "", "the patch made applies");
    const std::string tail = original.size() > current.size() ? original.substr(current.size()) : std::string();
    CheckSame(testsupport::ReadFile(targetPath), current + tail, "the patch turns the original into the current file");

    CheckSame(MakeIPS(currentPath, originalPath, patchPath, panel, "English", MakeOptions{.compact = true}), "",
              "a compact patch is made");
    Check(panel.Text().empty(), "the panel is empty at every exit of a compact make");
    const std::string compact = testsupport::ReadFile(patchPath);
    CheckCompactRecords(compact, current, original);
    Check(compact.size() <= patch.size(), "a compact patch is never larger than the default one");
    testsupport::WriteFile(targetPath, original);
    CheckSame(ApplyIPS(targetPath, patchPath, false, panel, "English"), "", "the compact patch applies");
    CheckSame(testsupport::ReadFile(targetPath), current + tail, "the compact patch turns the original into the current file");
    const referenceips::Outcome reference = referenceips::Apply(original, compact);
    CheckSame(reference.message, "", "the plain reader takes the compact patch");
    CheckSame(reference.patched, current + tail, "the plain reader's compact result is the current file");
    return 0;
}
