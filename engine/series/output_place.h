// Where a run may put its result when the user names a new file for it: never over a file the
// run reads, or the backup that keeps the file as it was.
#pragma once

#include "engine/io/file_system.h"
#include "engine/apply_result.h"

#include <string>
#include <vector>

namespace series {

// Why outputPath may not take the result of patching the file at targetPath with patchPaths:
// it names that file, one of the patches, or the file's backup, by any path or link to it.
// Nothing when it may.
ApplyResult RefusedOutput(fileio::FileSystem& files, const std::string& outputPath, const std::string& targetPath,
                          const std::vector<std::string>& patchPaths);

} // namespace series
