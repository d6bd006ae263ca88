// The one door for making a patch in any format that is made, chosen by the caller or by the
// patch's name.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/patch_format.h"
#include "engine/run/progress_panel.h"

#include <optional>
#include <string>

struct MakePatchOptions {
    // The format to write; nothing to go by the patch path's extension.
    std::optional<PatchFormat> format{};
    bool compact = false;       // IPS: records chosen for the smallest patch
    std::string metadataPath{}; // BPS: a file whose bytes the patch stores as its metadata; "" for none
};

// The format a patch at patchPath is written in: asked when given, else the one whose extension
// the name ends in (in any letter case) where that format is made, and IPS for any other name.
PatchFormat MadeFormat(const std::string& patchPath, std::optional<PatchFormat> asked);

// The maker of the format MadeFormat chooses (patch_rooms.h), with the options that format takes;
// what else there is to tell goes to notices when given.
MakeResult MakePatch(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                     const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                     const MakePatchOptions& options = {}, Notices* notices = nullptr);
