#include "engine/series/output_place.h"

#include "engine/io/file_routines.h"
#include "engine/run/backup_copy.h"

namespace series {
namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

// The place a path names with its links followed: for a name that stands nowhere yet, its
// folder's, so that two spellings of one new name are one place.
std::string PlaceOf(fileio::FileSystem& files, const std::string& path)
{
    if (fileio::IdOf(files, path))
        return fileio::ResolvedPath(files, path);
    const std::size_t cut = path.find_last_of(kSeparators);
    if (cut == std::string::npos)
        return fileio::ResolvedPath(files, ".") + "/" + path;
    return fileio::ResolvedPath(files, path.substr(0, cut + 1)) + "/" + path.substr(cut + 1);
}

// Hard links share an identity but no path.
bool SameFile(fileio::FileSystem& files, const std::string& a, const std::string& b)
{
    const std::optional<fileio::FileId> idA = fileio::IdOf(files, a);
    const std::optional<fileio::FileId> idB = fileio::IdOf(files, b);
    if (idA && idB)
        return *idA == *idB;
    return !idA && !idB && PlaceOf(files, a) == PlaceOf(files, b);
}

} // namespace

ApplyResult RefusedOutput(fileio::FileSystem& files, const std::string& outputPath, const std::string& targetPath,
                          const std::vector<std::string>& patchPaths)
{
    if (SameFile(files, outputPath, targetPath))
        return ApplyError{ApplyFailure::OutputIsTarget};
    for (const std::string& patch : patchPaths)
        if (SameFile(files, outputPath, patch))
            return ApplyError{ApplyFailure::OutputIsPatch};
    if (SameFile(files, outputPath, BackupPathOf(targetPath)))
        return ApplyError{ApplyFailure::OutputIsBackup};
    return std::nullopt;
}

} // namespace series
