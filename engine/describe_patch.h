// What a patch of any format holds, read without a file to apply it to. The format is told from
// the patch's first bytes; what is no patch of any format is read as IPS (engine/ips/describe_ips.h).
#pragma once

#include "engine/io/file_system.h"
#include "engine/apply_result.h"
#include "engine/checksummed/checksummed_apply.h"
#include "engine/ips/describe_ips.h"
#include "engine/texts/language.h"
#include "engine/patch_format.h"
#include "engine/run/patch_info.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct PatchDescription {
    bool read = false; // the patch was opened and its first bytes read, so format tells what it is
    PatchFormat format = PatchFormat::None;
    PatchSummary ips;                // for IPS
    ChecksummedSummary checksummed; // for BPS and UPS
    InfoLines lines;                 // for the formats that say in their own words what they hold
};

// Reads the whole patch at patchPath into description, its own CRC-32 checked for BPS and UPS.
// eachRecord is handed every record of a sound IPS patch, as DescribeIPS does. Returns nothing on
// success, else the failure applying the patch would meet in it.
ApplyResult DescribePatch(fileio::FileSystem& files, const std::string& patchPath, PatchDescription& description,
                          const std::function<void(const ips::Record&)>& eachRecord = {},
                          Language language = Language::English);

struct OpenPatch;
// The same for a patch that is open already, read from its start.
ApplyResult DescribeOpenPatch(OpenPatch& patch, PatchDescription& description,
                              const std::function<void(const ips::Record&)>& eachRecord, Language language);
