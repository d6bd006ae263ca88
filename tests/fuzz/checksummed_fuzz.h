// What the BPS and UPS fuzz targets share: an input is a file and the body of a patch (what
// follows its magic, up to its footer); the target puts the footer on, with the file's own CRC-32
// and the reference reading's result's, so that arbitrary bodies get past the checksums and reach
// the actions. The engine's outcome is held against the reference reading: the same failure, the
// same bytes on success, the file untouched after a refusal, no file left beside it, and the
// panel empty.
#pragma once

#include "engine/apply_patch.h"
#include "engine/codec/variable_number.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/reference_refusals.h"
#include "tests/support/test_support.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace checksummedfuzz {

// Results larger than this are not built: the reference holds them in memory.
inline constexpr std::uint64_t kLargestResult = 1 << 20;

// Whether the first two numbers of body, the sizes of both files, are small enough to build.
inline bool SizesBuildable(std::string_view body)
{
    const auto bytes = reinterpret_cast<const unsigned char*>(body.data());
    const auto first = codec::DecodeVariableNumber({bytes, body.size()});
    if (!first)
        return true;
    const auto second = codec::DecodeVariableNumber(
        {bytes + first->size, body.size() - static_cast<std::size_t>(first->size)});
    return first->value <= kLargestResult && (!second || second->value <= kLargestResult);
}

// magic + body + the file's CRC-32 + resultCrc + the patch's own.
inline std::string Patch(std::string_view magic, std::string_view body, const std::string& file,
                         std::uint32_t resultCrc)
{
    std::string patch = std::string(magic) + std::string(body);
    testsupport::AppendLittleEndian32(patch, referencecrc::Crc32(file));
    testsupport::AppendLittleEndian32(patch, resultCrc);
    testsupport::AppendLittleEndian32(patch, referencecrc::Crc32(patch));
    return patch;
}

// Runs one input. apply(file, patch, ignoreChecksums) is the reference reading, giving its
// refusal and result.
template <typename Reference>
int Run(const std::uint8_t* data, std::size_t size, std::string_view magic, Reference apply)
{
    using fuzzcheck::Check;
    using fuzzcheck::CheckSame;
    static const testsupport::TempDir folder;
    const auto [file, body, ignoreChecksums, rightResultCrc] = fuzzinput::Split(data, size);
    if (!SizesBuildable(body))
        return 0;
    // The result the reference makes whatever the checksums; its CRC-32 goes into the patch when
    // the second switch says so, else one that is wrong unless by chance.
    const std::string built = apply(file, Patch(magic, body, file, 0), true).second;
    const std::string patch = Patch(magic, body, file, rightResultCrc ? referencecrc::Crc32(built) : 0x5EEDF00Du);
    const auto [refusal, expected] = apply(file, patch, ignoreChecksums);

    const std::string target = folder.Path("target.bin");
    const std::string patchPath = folder.Path("patch");
    testsupport::WriteFile(target, file);
    testsupport::WriteFile(patchPath, patch);
    testsupport::RecordingPanel panel;
    const ApplyOutcome outcome =
        ApplyPatch(testsupport::Files(), target, patchPath, {.ignoreChecksums = ignoreChecksums}, panel,
                   Language::English);

    Check(testsupport::FailureOf(outcome.failure) == testsupport::FailureFor(refusal),
          "the failure is the one the reference reading meets first");
    Check(panel.Text().empty(), "the panel is empty at every exit");
    CheckSame(testsupport::ReadFile(target), outcome.failure ? file : expected,
              "the file holds the result after success and its old bytes after a refusal");
    Check(testsupport::NamesIn(folder) == std::vector<std::string>{"patch", "target.bin"}, "no other file is left");
    return 0;
}

} // namespace checksummedfuzz
