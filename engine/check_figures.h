// What a check tells besides its verdict: the figures that name the file and what the first
// patch says it is for, read through the openings the check itself makes, so that neither file
// is opened a second time for them.
#pragma once

#include "engine/describe_patch.h"
#include "engine/hashes/file_hashes.h"
#include "engine/io/file_routines.h"
#include "engine/run/progress_panel.h"

#include <optional>
#include <string>

struct CheckFigures {
    // The file's size and CRC-32, and its CRC-32 without its copier header when it has one;
    // nothing when it could not be read. MD5 and SHA-1 stay empty.
    std::optional<hashes::FileHashes> target;
    // What the first patch holds; nothing when it could not be read whole.
    std::optional<PatchDescription> firstPatch;
};

// The figures of the open file at path, read from its start; nothing when a read fails.
std::optional<hashes::FileHashes> TargetFiguresOf(fileio::File& file, const std::string& path, ProgressPanel& panel);
