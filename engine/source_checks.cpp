#include "engine/source_checks.h"

#include "engine/io/file_routines.h"

std::optional<MakeFailure> MissingSource(const std::string& currentPath, const std::string& originalPath)
{
    const bool currentExists = fileio::FileExists(currentPath);
    const bool originalExists = fileio::FileExists(originalPath);
    if (!currentExists && !originalExists)
        return MakeFailure::NeitherExists;
    if (!currentExists)
        return MakeFailure::CurrentMissing;
    if (!originalExists)
        return MakeFailure::OriginalMissing;
    return std::nullopt;
}

bool NamesASource(const std::string& patchPath, const std::string& currentPath, const std::string& originalPath)
{
    const auto patch = fileio::IdOf(patchPath);
    return patch && (patch == fileio::IdOf(currentPath) || patch == fileio::IdOf(originalPath));
}
