// Making an IPS patch from a changed file and its original.
#pragma once

#include "engine/io/file_system.h"
#include "engine/ips/ips_format.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/run/progress_panel.h"

#include <string>
#include <string_view>

// Compares currentPath (the changed file) with originalPath in chunks of 500,000 bytes and
// writes every byte of the current file that differs from the original, or lies beyond its end,
// to a new patch at patchPath (a file there is replaced). Bytes of the original beyond the
// current file's end are ignored. Returns nothing on success, else the failure (MessageOf gives
// its text); language chooses the panel's texts. Every exit leaves the panel empty and every
// handle closed. A patch put in place whose folder could not be flushed is a success, told in
// notices when given.
//
// By default every run of changed bytes becomes data records of its own. With options.compact
// the records are chosen for the smallest patch instead: data records bridge short runs of
// unchanged bytes, run-length records write repeated values, and data records or run-length
// records on top of them the other bytes among those (CompactIPSFileMaker).
struct MakeOptions {
    bool compact = false;
};

MakeResult MakeIPS(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const MakeOptions& options = {}, Notices* notices = nullptr);

namespace ips {

// What MakeIPS's way of making a patch varies by among the IPS-like formats: the layout, the
// bytes that follow the footer (EBP's metadata), and the failure for a change beyond the
// layout's offsets.
struct MakeLayout {
    const Layout& layout;
    std::string_view trailer = {};
    MakeFailure beyondLimit = MakeFailure::BeyondOffsetLimit;
};

// MakeIPS for any IPS-like layout, with all its promises; options.compact only with kLayout,
// the one layout the compact maker writes.
MakeResult MakeInLayout(fileio::FileSystem& files, const MakeLayout& made, const std::string& currentPath,
                        const std::string& originalPath, const std::string& patchPath, ProgressPanel& progressPanel,
                        Language language, const MakeOptions& options = {}, Notices* notices = nullptr);

} // namespace ips
