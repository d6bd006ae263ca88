// Makes BPS and UPS patches from arbitrary pairs of files and reads each back with the plain
// in-memory readings: the BPS patch must give the current file from the original with every
// CRC-32 right and its sizes as the files have them, made with both files held and read in
// pages of 1 KiB, two of each, with a sparse index; the UPS patch must give the current file
// forward and the original back.
#include "engine/bps/make_bps.h"
#include "engine/ups/make_ups.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/paged_make.h"
#include "tests/support/reference_bps.h"
#include "tests/support/reference_ups.h"
#include "tests/support/test_support.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Input: the current file's length and two switches in the head (stretch both past 64 KiB; make
// the current file hold the original between two copies of itself, so copies of every kind pay),
// then the current file, then the original.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzcheck::Check;
    using fuzzcheck::CheckSame;
    static const testsupport::TempDir folder;
    auto [current, original, stretch, mixed] = fuzzinput::Split(data, size);
    if (stretch) {
        current = fuzzinput::Stretched(current, 70'000);
        original = fuzzinput::Stretched(original, 70'000);
    }
    if (mixed)
        current = current + original + current;
    const std::string currentPath = folder.Path("current.bin");
    const std::string originalPath = folder.Path("original.bin");
    testsupport::WriteFile(currentPath, current);
    testsupport::WriteFile(originalPath, original);

    testsupport::RecordingPanel panel;
    const std::string bpsPath = folder.Path("made.bps");
    CheckSame(testsupport::ShownMessage(MakeBPS(testsupport::Files(), currentPath, originalPath, bpsPath, panel,
                                                Language::English)), "", "a BPS patch is made");
    Check(panel.Text().empty(), "the panel is empty after a BPS make");
    const referencebps::Outcome bps = referencebps::Apply(original, testsupport::ReadFile(bpsPath));
    Check(bps.refusal == referencebps::Refusal::None, "the BPS patch applies with its checksums");
    CheckSame(bps.patched, current, "the BPS patch gives the current file");
    Check(bps.header.sourceSize == original.size() && bps.header.targetSize == current.size(),
          "the BPS patch gives the files' sizes");
    const testsupport::PagedMade paged =
        testsupport::MakePaged(originalPath, original.size(), currentPath, current.size(), {4 << 10, 10, 2, 2});
    Check(paged.delta.outcome == bps::PagedDelta::Outcome::Done && !paged.wentBack, "a BPS patch is made in pages");
    const referencebps::Outcome pagedBps = referencebps::Apply(original, paged.patch);
    Check(pagedBps.refusal == referencebps::Refusal::None, "the BPS patch made in pages applies with its checksums");
    CheckSame(pagedBps.patched, current, "the BPS patch made in pages gives the current file");

    const std::string upsPath = folder.Path("made.ups");
    CheckSame(testsupport::ShownMessage(MakeUPS(testsupport::Files(), currentPath, originalPath, upsPath, panel,
                                                Language::English)), "", "a UPS patch is made");
    Check(panel.Text().empty(), "the panel is empty after a UPS make");
    const std::string ups = testsupport::ReadFile(upsPath);
    const referenceups::Outcome forward = referenceups::Apply(original, ups);
    Check(forward.refusal == referenceups::Refusal::None, "the UPS patch applies with its checksums");
    CheckSame(forward.patched, current, "the UPS patch gives the current file");
    if (current != original) {
        const referenceups::Outcome back = referenceups::Apply(current, ups);
        Check(back.refusal == referenceups::Refusal::None && back.reverse, "the UPS patch applies backwards");
        CheckSame(back.patched, original, "the UPS patch gives the original back");
    }
    CheckSame(testsupport::ReadFile(currentPath), current, "the current file is only read");
    CheckSame(testsupport::ReadFile(originalPath), original, "the original file is only read");
    return 0;
}
