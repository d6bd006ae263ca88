// VCDIFF patches with arbitrary bodies on arbitrary files: the input is a file and the patch
// after its magic and version. Promises: no crash; check and apply end the same; a refusal
// leaves the file as it was; nothing is left beside it. Switch: ignore the Adler-32s.
#include "engine/checksummed/checksummed_apply.h"
#include "engine/vcdiff/apply_vcdiff.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/test_support.h"

#include <filesystem>

namespace {

ApplyResult Run(const std::string& targetPath, const std::string& patchPath, bool checkOnly, bool ignore)
{
    fileio::File patch = fileio::File::Open(testsupport::Files(), patchPath, fileio::Access::Read);
    fileio::File target = fileio::File::Open(testsupport::Files(), targetPath,
                                             checkOnly ? fileio::Access::Read : fileio::Access::ReadWrite);
    fuzzcheck::Check(patch.IsOpen() && target.IsOpen(), "the files open");
    const std::int64_t patchLength = patch.SeekEnd();
    const std::int64_t targetLength = target.SeekEnd();
    testsupport::RecordingPanel panel;
    Notices notices;
    const ChecksummedRun run{testsupport::Files(), patch, patchLength, target, targetLength, targetPath, targetPath,
                             false, ignore, panel, notices};
    RunVerdict verdict;
    return vcdiff::Apply(run, checkOnly, verdict);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzinput::TwoFiles input = fuzzinput::Split(data, size);
    const testsupport::TempDir folder;
    const std::string target = folder.Path("target.bin");
    const std::string patch = folder.Path("patch.vcdiff");
    testsupport::WriteFile(target, input.first);
    testsupport::WriteFile(patch, std::string("\xD6\xC3\xC4\x00", 4) + input.second);
    const ApplyResult checked = Run(target, patch, true, input.firstSwitch);
    fuzzcheck::Check(testsupport::ReadFile(target) == input.first, "a check writes nothing");
    const ApplyResult applied = Run(target, patch, false, input.firstSwitch);
    fuzzcheck::Check(checked == applied, "check and apply end the same");
    if (applied)
        fuzzcheck::Check(testsupport::ReadFile(target) == input.first, "a refusal leaves the file");
    fuzzcheck::Check(testsupport::NamesIn(folder) == std::vector<std::string>{"patch.vcdiff", "target.bin"}, "nothing is left beside it");
    return 0;
}
