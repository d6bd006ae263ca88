#include "engine/run/patch_opening.h"

ApplyError MissingTarget(fileio::FileSystem& files, const std::string& targetPath, fileio::SystemCause cause)
{
    if (files.KindOf(targetPath) == fileio::EntryKind::Other)
        return ApplyError{ApplyFailure::TargetNotRegular};
    return FileFailure(ApplyFailure::TargetMissing, cause);
}

namespace {

ApplyResult Open(fileio::FileSystem& files, const std::string* targetPath, const std::string& patchPath,
                 OpenPatch& patch)
{
    fileio::SystemCause targetCause{};
    fileio::SystemCause patchCause{};
    const bool targetExists = !targetPath || fileio::FileExists(files, *targetPath, targetCause);
    const bool patchExists = fileio::FileExists(files, patchPath, patchCause);
    if (!targetExists && !patchExists)
        return ApplyError{ApplyFailure::BothMissing};
    if (!targetExists)
        return MissingTarget(files, *targetPath, targetCause);
    if (!patchExists)
        return FileFailure(ApplyFailure::PatchMissing, patchCause);
    patch.file = fileio::File::Open(files, patchPath, fileio::Access::Read);
    patch.length = patch.file.IsOpen() ? patch.file.SeekEnd() : -1;
    if (patch.length < 0)
        return FileFailure(ApplyFailure::PatchOpening, patch.file.Cause());
    // A read that fails tells no format: said as IPS says it of its header, with the cause.
    const std::int64_t got = patch.file.ReadAt(patch.first.data(), static_cast<std::int64_t>(patch.first.size()), 0);
    if (got < 0)
        return FileFailure(ApplyFailure::HeaderShort, patch.file.Cause());
    patch.firstCount = static_cast<std::size_t>(got);
    return std::nullopt;
}

} // namespace

ApplyResult OpenPatchFor(fileio::FileSystem& files, const std::string& targetPath, const std::string& patchPath,
                         OpenPatch& patch)
{
    return Open(files, &targetPath, patchPath, patch);
}

ApplyResult OpenPatchAlone(fileio::FileSystem& files, const std::string& patchPath, OpenPatch& patch)
{
    return Open(files, nullptr, patchPath, patch);
}
