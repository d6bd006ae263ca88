#include "engine/source_checks.h"

#include "engine/io/file_routines.h"
#include "engine/make_texts.h"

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

std::optional<MakeFailure> StartMaking(const std::string& currentPath, const std::string& originalPath,
                                       const std::string& patchPath, MakeFailure patchIsSource,
                                       ProgressPanel& panel, Language language)
{
    if (const auto missing = MissingSource(currentPath, originalPath))
        return *missing;
    if (NamesASource(patchPath, currentPath, originalPath))
        return patchIsSource;
    panel.SetText(kPreparingText.In(language));
    panel.ProcessMessages();
    return std::nullopt;
}

std::variant<OpenSources, MakeFailure> OpenBothSources(const std::string& currentPath, const std::string& originalPath)
{
    OpenSources sources{fileio::File::Open(currentPath, fileio::Access::Read), {}};
    if (!sources.current.IsOpen())
        return MakeFailure::CurrentOpening;
    sources.original = fileio::File::Open(originalPath, fileio::Access::Read);
    if (!sources.original.IsOpen())
        return MakeFailure::OriginalOpening;
    return sources;
}
