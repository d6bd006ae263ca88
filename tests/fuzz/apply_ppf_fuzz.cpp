// PPF patches of arbitrary bytes on a small file, held against the reference reading
// (tests/support/reference_ppf.h): the same refusal, the same bytes on success, the file as it
// was after a refusal and no file left beside it. The input's first byte picks the version whose
// magic and version byte go in front, so that arbitrary bytes reach the records; the rest is the
// patch from there on.
#include "engine/ppf/ppf_patch.h"
#include "tests/engine/ppf/ppf_cases.h"
#include "tests/fuzz/fuzz_check.h"

#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzcheck::Check;
    using fuzzcheck::CheckSame;
    if (size == 0)
        return 0;
    static const testsupport::TempDir folder;
    static const std::string kMagics[] = {"PPF10", "PPF20", "PPF30"};
    const std::string patch = kMagics[data[0] % 3] + static_cast<char>(data[0] % 3)
        + std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string file = testsupport::Pattern(64 + data[0]);
    const bool reverse = data[0] & 0x80;
    const referenceppf::Outcome expected = referenceppf::Apply(file, patch, reverse);
    const bool buildable = expected.refusal != referenceppf::Refusal::None
        || referenceppf::ResultLength(file, referenceppf::Parse(patch)) <= referenceppf::kLargestResult;

    const std::string target = folder.Path("image.bin");
    const std::string patchPath = folder.Path("fix.ppf");
    testsupport::WriteFile(target, file);
    testsupport::WriteFile(patchPath, patch);
    const auto outcome = testsupport::RunPpf(target, patchPath, {.checkOnly = !buildable, .reverseAsked = reverse});
    Check(ppftest::FailureOf(outcome.failure) == ppftest::FailureFor(expected.refusal),
          "the failure is the one the reference reading meets first");
    CheckSame(testsupport::ReadFile(target), outcome.failure || !buildable ? file : expected.patched,
              "the file holds the result after success and its old bytes after a refusal");
    Check(outcome.verdict.alreadyPatched == expected.alreadyPatched, "already patched as the reference tells");
    Check(outcome.verdict.reversed == expected.reversed, "turned back as the reference turns back");
    Check(testsupport::NamesIn(folder) == std::vector<std::string>{"fix.ppf", "image.bin"}, "no other file is left");
    return 0;
}
