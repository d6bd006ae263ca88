// What every in-place apply owes any patch and target (fuzz_input.h gives both): the check says
// what the apply does, a refusal leaves the target as it was and no file behind, and a patch that
// applies is one that describing it accepts.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "engine/texts/notices.h"
#include "engine/run/patch_info.h"
#include "engine/run/progress_panel.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/path_entry_points.h"
#include "tests/support/test_support.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzinplace {

using Apply = testsupport::ApplyOnPaths;
using Check = testsupport::CheckOnPaths;
using Describe = ApplyResult (*)(fileio::File&, std::int64_t, Language, InfoLines&);

struct Outcome {
    std::string message;
    std::string patched; // the target afterwards
};

inline Outcome Run(const std::uint8_t* data, std::size_t size, Apply apply, Check check, Describe describe)
{
    using fuzzcheck::CheckSame;
    static const testsupport::TempDir folder;
    const auto [target, patch, makeBackup, thai] = fuzzinput::Split(data, size);
    const std::string targetPath = folder.Path("target.bin");
    const std::string patchPath = folder.Path("patch.bin");
    testsupport::WriteFile(targetPath, target);
    testsupport::WriteFile(patchPath, patch);
    std::filesystem::remove(targetPath + ".bak");

    const Language language = thai ? Language::Thai : Language::English;
    testsupport::RecordingPanel panel;
    const std::string checked = testsupport::ShownMessage(check(testsupport::Files(), targetPath, patchPath, panel,
                                                                language, nullptr), language);
    Outcome outcome;
    outcome.message =
        testsupport::ShownMessage(apply(testsupport::Files(), targetPath, patchPath, makeBackup, panel, language,
                                        nullptr), language);
    outcome.patched = testsupport::ReadFile(targetPath);
    CheckSame(checked, outcome.message, "the check says what the apply does");
    fuzzcheck::Check(panel.Text().empty(), "the panel is empty at every exit");
    CheckSame(testsupport::ReadFile(patchPath), patch, "the patch is only read");
    if (!outcome.message.empty())
        CheckSame(outcome.patched, target, "a refused patch leaves the target as it was");
    const std::size_t expectedFiles = outcome.message.empty() && makeBackup ? 3 : 2;
    fuzzcheck::Check(std::distance(std::filesystem::directory_iterator(folder.Root()), {}) ==
                         static_cast<std::ptrdiff_t>(expectedFiles),
                     "no other file is left in the folder");

    fileio::File file = fileio::File::Open(testsupport::Files(), patchPath, fileio::Access::Read);
    InfoLines lines;
    const ApplyResult described = describe(file, file.SeekEnd(), language, lines);
    fuzzcheck::Check(!outcome.message.empty() || !described, "a patch that applies is described");
    return outcome;
}

} // namespace fuzzinplace
