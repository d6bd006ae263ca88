// Applies arbitrary EBP patches to arbitrary targets and holds every outcome to the promises of
// an in-place apply (in_place_fuzz.h); and where the patch is an IPS patch that no reading of
// "EOF" can split differently, to the bytes ApplyIPS gives.
#include "engine/ebp/apply_ebp.h"
#include "engine/ebp/describe_ebp.h"
#include "engine/ips/apply_ips.h"
#include "engine/ips/describe_ips.h"
#include "tests/fuzz/in_place_fuzz.h"

namespace {

ApplyResult DescribeAll(fileio::File& patch, std::int64_t patchLength, Language language, InfoLines& lines)
{
    return ebp::Describe(patch, patchLength, language, lines);
}

} // namespace

// Input: the target's length and two switches in the head (make a backup, answer in Thai), then
// the target, then the patch.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzinplace::Outcome outcome =
        fuzzinplace::Run(data, size, ebp::ApplyEBP, ebp::CheckEBP, DescribeAll);

    static const testsupport::TempDir folder;
    const auto [target, patch, makeBackup, thai] = fuzzinput::Split(data, size);
    const std::string targetPath = folder.Path("target.bin");
    const std::string patchPath = folder.Path("patch.bin");
    testsupport::WriteFile(targetPath, target);
    testsupport::WriteFile(patchPath, patch);
    PatchSummary summary;
    testsupport::RecordingPanel panel;
    if (!DescribeIPS(testsupport::Files(), patchPath, summary) && !summary.recordAtEofOffset
        && !ApplyIPS(testsupport::Files(), targetPath, patchPath, false, panel, Language::English)) {
        fuzzcheck::Check(outcome.message.empty(), "an IPS patch without a record at EOF applies as EBP");
        fuzzcheck::CheckSame(outcome.patched, testsupport::ReadFile(targetPath), "as EBP it gives IPS's bytes");
    }
    return 0;
}
