// Applies arbitrary patches to arbitrary targets and holds every outcome against the plain
// in-memory reading: the same message on a refusal, the same bytes on success, the target
// untouched and no backup after a refusal, and a backup of the old bytes when one was asked for.
#include "engine/ips/apply_ips.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/reference_ips.h"
#include "tests/support/test_support.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Input: the target's length and two switches in the head (make a backup, answer in Thai), then
// the target, then the patch.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzcheck::Check;
    using fuzzcheck::CheckSame;
    static const testsupport::TempDir folder;
    const auto [target, patch, makeBackup, thai] = fuzzinput::Split(data, size);
    const std::string targetPath = folder.Path("target.bin");
    const std::string patchPath = folder.Path("patch.ips");
    const std::string backupPath = targetPath + ".bak";
    testsupport::WriteFile(targetPath, target);
    testsupport::WriteFile(patchPath, patch);
    std::filesystem::remove(backupPath);

    testsupport::RecordingPanel panel;
    const Language language = thai ? Language::Thai : Language::English;
    const std::string message =
        testsupport::ShownMessage(ApplyIPS(testsupport::Files(), targetPath, patchPath, makeBackup, panel, language),
                                  language);
    const referenceips::Outcome expected = referenceips::Apply(target, patch);

    if (thai)
        Check(message.empty() == expected.message.empty() && (message.empty() || message.find("\xE0\xB8") != std::string::npos),
              "a patch refused is refused in Thai");
    else
        CheckSame(message, expected.message, "the result message is the one the patch calls for");
    Check(panel.Text().empty(), "the panel is empty at every exit");
    CheckSame(testsupport::ReadFile(patchPath), patch, "the patch is only read");
    if (!message.empty()) {
        CheckSame(testsupport::ReadFile(targetPath), target, "a refused patch leaves the target as it was");
        Check(!testsupport::Exists(backupPath), "a refused patch makes no backup");
    } else {
        CheckSame(testsupport::ReadFile(targetPath), expected.patched, "the target holds the patched bytes");
        Check(testsupport::Exists(backupPath) == makeBackup, "a backup exists exactly when one was asked for");
        if (makeBackup)
            CheckSame(testsupport::ReadFile(backupPath), target, "the backup holds the old bytes");
    }
    std::vector<std::string> expectedNames{"patch.ips", "target.bin"};
    if (message.empty() && makeBackup)
        expectedNames.push_back("target.bin.bak"); // sorted last
    Check(testsupport::NamesIn(folder) == expectedNames, "no other file is left in the folder");
    return 0;
}
