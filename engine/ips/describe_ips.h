// What an IPS patch holds, read without a target.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_routines.h"
#include "engine/io/patch_reader.h"
#include "engine/ips/ips_format.h"
#include "engine/ips/patch_records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct PatchSummary {
    std::int64_t dataRecords = 0;
    std::int64_t runLengthRecords = 0;
    // Of the bytes the records write; nothing when they write none.
    std::optional<std::int64_t> lowestOffsetWritten;
    std::optional<std::int64_t> highestOffsetWritten;
    // The length the target has at least once the patch is applied.
    std::int64_t lengthAtLeast = 0;
    std::optional<std::uint32_t> truncation;
    // A record starts at ips::kEofOffset: readers that stop at an "EOF" offset misread the patch.
    bool recordAtEofOffset = false;
};

// Reads the whole patch at patchPath as ApplyIPS does, short of the checks against a target,
// into summary; then, when eachRecord is given and the patch is sound, hands it every record in
// file order. Returns nothing on success, else ApplyIPS's failure for the patch.
ApplyResult DescribeIPS(fileio::FileSystem& files, const std::string& patchPath, PatchSummary& summary,
                        const std::function<void(const ips::Record&)>& eachRecord = {});

namespace ips {

// DescribeIPS with the patch already open.
ApplyResult Describe(fileio::File& patch, std::int64_t patchLength, PatchSummary& summary,
                     const std::function<void(const Record&)>& eachRecord = {});
// DescribeIPS's reading for any IPS-like layout, once the header has been read: the records and
// footer in the first recordsLength bytes of the patch.
ApplyResult DescribeRecords(const Layout& layout, PatchReader& reader, std::int64_t recordsLength,
                            PatchSummary& summary,
                            const std::function<void(const Record&)>& eachRecord = {});

} // namespace ips
