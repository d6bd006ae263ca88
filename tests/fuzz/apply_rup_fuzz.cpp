// NINJA 2.0 patches with arbitrary commands on arbitrary files. An input is a file and the
// commands that follow a header with empty fields; the first switch ignores the checksums, so
// that any entry with the file's size goes forward and the records reach the result. Whatever
// the bytes: describe, check and apply refuse alike for the patch's own faults, a refusal leaves
// the file as it was with no file beside it, and every message exists in both languages.
#include "engine/texts/apply_texts.h"
#include "engine/rup/apply_rup.h"
#include "engine/rup/describe_rup.h"
#include "engine/rup/rup_format.h"
#include "engine/rup/rup_texts.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/test_support.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// The faults of the patch's structure, which no file changes: not the file's, nor a result
// whose MD5 is not the one the patch gives, which only a file shows.
bool OfThePatch(const ApplyResult& result)
{
    return result && result->failure != ApplyFailure::WrongFileBecause && result->failure != ApplyFailure::TargetOpening
        && result->detail != rup::kResultMd5Wrong;
}

struct Ran {
    ApplyResult result;
    RunVerdict verdict;
};

Ran RunOnce(const std::string& target, const std::string& patchPath, bool checkOnly, bool ignoreChecksums)
{
    fileio::File patch = fileio::File::Open(testsupport::Files(), patchPath, fileio::Access::Read);
    const std::int64_t patchLength = patch.SeekEnd();
    fileio::File source = fileio::File::Open(testsupport::Files(), target,
                                             checkOnly ? fileio::Access::Read : fileio::Access::ReadWrite);
    const std::int64_t sourceLength = source.SeekEnd();
    testsupport::RecordingPanel panel;
    Notices notices;
    const ChecksummedRun run{testsupport::Files(), patch, patchLength, source, sourceLength, target, target, false,
                             ignoreChecksums, panel, notices};
    Ran ran;
    ran.result = rup::Apply(run, checkOnly, ran.verdict);
    return ran;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzcheck::Check;
    static const testsupport::TempDir folder;
    const auto [file, commands, ignoreChecksums, unused] = fuzzinput::Split(data, size);
    std::string patch(static_cast<std::size_t>(rup::kHeaderSize), '\0');
    patch.replace(0, rup::kMagicSize, "NINJA2");
    patch += commands;
    const std::string target = folder.Path("target.bin");
    const std::string patchPath = folder.Path("patch");
    testsupport::WriteFile(target, file);
    testsupport::WriteFile(patchPath, patch);

    InfoLines lines;
    ApplyResult described;
    {
        fileio::File opened = fileio::File::Open(testsupport::Files(), patchPath, fileio::Access::Read);
        described = rup::Describe(opened, opened.SeekEnd(), Language::Thai, lines);
    }
    const Ran checked = RunOnce(target, patchPath, true, ignoreChecksums);
    const Ran applied = RunOnce(target, patchPath, false, ignoreChecksums);
    Check(checked.result == applied.result, "check refuses exactly what apply refuses");
    Check(OfThePatch(applied.result) == bool(described) && (!described || *described == *applied.result),
          "describe refuses for the patch's own faults, as apply does");
    Check(described || !lines.empty(), "a sound patch is described");
    if (applied.result) {
        Check(!MessageOf(*applied.result, Language::English).empty() && !MessageOf(*applied.result, Language::Thai).empty(),
              "every refusal has its message");
        Check(testsupport::ReadFile(target) == file, "a refusal leaves the file as it was");
    } else if (applied.verdict.alreadyPatched) {
        Check(testsupport::ReadFile(target) == file, "an already patched file is left as it was");
    }
    Check(testsupport::NamesIn(folder) == std::vector<std::string>{"patch", "target.bin"}, "no other file is left");
    return 0;
}
