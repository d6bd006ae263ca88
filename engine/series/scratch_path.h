// A path beside a file for a working copy of it, and the removal of what stands there at the end.
#pragma once

#include "engine/io/file_system.h"

#include <string>

namespace series {

class ScratchPath {
public:
    // A new path in the folder of destination (links followed), at which nothing stands yet: a
    // hidden name after destination's, ending in '~', which no temporary name of ReplacingFile
    // does, so that no other run's clean-up takes it for a leftover of its own. Empty when no
    // free name was found.
    ScratchPath(fileio::FileSystem& files, const std::string& destination);
    ScratchPath(const ScratchPath&) = delete;
    ScratchPath& operator=(const ScratchPath&) = delete;
    // Removes whatever the path names by then.
    ~ScratchPath();

    const std::string& Path() const { return path_; }

    // Removes the working copies for destination that killed runs left, and the result they
    // were building for it: those no run holds and that were changed before this call.
    static void RemoveLeftoversFor(fileio::FileSystem& files, const std::string& destination);

private:
    fileio::FileSystem& files_;
    std::string path_;
};

} // namespace series
