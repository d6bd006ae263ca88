// VCDIFF patches with arbitrary bodies on arbitrary files: the input is a file and the patch
// after its magic and version. Promises: no crash; check and apply end the same; a refusal
// leaves the file as it was; nothing is left beside it. Switch: ignore the Adler-32s. The files
// are held in memory: a run per input costs no disk.
#include "engine/checksummed/checksummed_apply.h"
#include "engine/vcdiff/apply_vcdiff.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kFolder = "/fuzz";
constexpr const char* kTarget = "/fuzz/target.bin";
constexpr const char* kPatch = "/fuzz/patch.vcdiff";

ApplyResult Run(fileio::FileSystem& files, bool checkOnly, bool ignore)
{
    fileio::File patch = fileio::File::Open(files, kPatch, fileio::Access::Read);
    fileio::File target =
        fileio::File::Open(files, kTarget, checkOnly ? fileio::Access::Read : fileio::Access::ReadWrite);
    fuzzcheck::Check(patch.IsOpen() && target.IsOpen(), "the files open");
    const std::int64_t patchLength = patch.SeekEnd();
    const std::int64_t targetLength = target.SeekEnd();
    testsupport::RecordingPanel panel;
    Notices notices;
    const std::string targetPath = kTarget;
    const ChecksummedRun run{files, patch, patchLength, target, targetLength, targetPath, targetPath, false,
                             ignore, panel, notices};
    RunVerdict verdict;
    return vcdiff::Apply(run, checkOnly, verdict);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzinput::TwoFiles input = fuzzinput::Split(data, size);
    testsupport::MemoryFileSystem files;
    files.AddFolder(kFolder);
    files.AddFile(kTarget, input.first);
    files.AddFile(kPatch, std::string("\xD6\xC3\xC4\x00", 4) + input.second);
    const ApplyResult checked = Run(files, true, input.firstSwitch);
    fuzzcheck::Check(files.Contents(kTarget) == input.first, "a check writes nothing");
    const ApplyResult applied = Run(files, false, input.firstSwitch);
    fuzzcheck::Check(checked == applied, "check and apply end the same");
    if (applied)
        fuzzcheck::Check(files.Contents(kTarget) == input.first, "a refusal leaves the file");
    fuzzcheck::Check(files.NamesIn(kFolder) == std::vector<std::string>{"patch.vcdiff", "target.bin"},
                     "nothing is left beside it");
    return 0;
}
