// What every run of a patch does first, whatever its format: both files looked for, the patch
// opened once and its length and first bytes read, so that a room is handed the open file.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_routines.h"
#include "engine/patch_format.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct OpenPatch {
    fileio::File file;
    std::int64_t length = 0;
    std::array<unsigned char, kPatchMagicSize> first{};
    std::size_t firstCount = 0; // fewer than kPatchMagicSize only in a shorter patch

    std::span<const unsigned char> FirstBytes() const { return std::span(first).first(firstCount); }
    PatchFormat Format() const { return PatchFormatOf(FirstBytes()); }
};

// Looks for the file to patch and the patch, then opens the patch for reading, shared with other
// readers, and reads its first bytes: the failure, in the words IPS users have always seen, when
// one is missing or the patch cannot be opened.
ApplyResult OpenPatchFor(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                         OpenPatch& patch);

// Why no file to patch was found at targetPath, given the cause its lookup gave: it is missing,
// or something other than a regular file stands there.
ApplyError MissingTarget(fileio::FileSystem& files, const std::string& targetPath, fileio::SystemCause cause);

// The same for a patch read without a file to apply it to.
ApplyResult OpenPatchAlone(fileio::FileSystem& files, const std::string& patchPath, OpenPatch& patch);
