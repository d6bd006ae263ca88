// What a patch of any format holds, read without a file to apply it to. The format is told from
// the patch's first bytes; whatever is not BPS or UPS is read as IPS (engine/ips/describe_ips.h).
#pragma once

#include "engine/apply_result.h"
#include "engine/ips/describe_ips.h"
#include "engine/patch_format.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// What a BPS or UPS patch says of itself. For UPS the source is its input and the target its
// output.
struct ChecksummedSummary {
    FileFacts source;
    FileFacts target;
    std::uint32_t patchCrc = 0;
    // BPS: the metadata's size and its first kMetadataShown bytes.
    std::uint64_t metadataSize = 0;
    std::string metadata;
    // BPS: the actions of each kind, in the order SourceRead, TargetRead, SourceCopy, TargetCopy.
    std::array<std::uint64_t, 4> actionCounts{};
    // UPS: the hunks.
    std::uint64_t hunks = 0;
};

inline constexpr std::size_t kMetadataShown = 64 << 10;

struct PatchDescription {
    PatchFormat format = PatchFormat::None;
    PatchSummary ips;                // for IPS
    ChecksummedSummary checksummed; // for BPS and UPS
};

// Reads the whole patch at patchPath into description, its own CRC-32 checked for BPS and UPS.
// eachRecord is handed every record of a sound IPS patch, as DescribeIPS does. Returns nothing on
// success, else the failure applying the patch would meet in it.
ApplyResult DescribePatch(const std::string& patchPath, PatchDescription& description,
                          const std::function<void(const patchrecords::Record&)>& eachRecord = {});
