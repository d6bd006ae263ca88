#include "engine/making/source_checks.h"

#include "engine/io/file_routines.h"
#include "engine/texts/make_texts.h"

MakeResult MissingSource(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath)
{
    fileio::SystemCause currentCause{};
    fileio::SystemCause originalCause{};
    const bool currentExists = fileio::FileExists(files, currentPath, currentCause);
    const bool originalExists = fileio::FileExists(files, originalPath, originalCause);
    if (!currentExists && !originalExists)
        return MakeFailure::NeitherExists;
    if (!currentExists)
        return FileFailure(MakeFailure::CurrentMissing, currentCause);
    if (!originalExists)
        return FileFailure(MakeFailure::OriginalMissing, originalCause);
    return std::nullopt;
}

bool NamesASource(fileio::FileSystem& files, const std::string& patchPath, const std::string& currentPath,
                  const std::string& originalPath)
{
    const auto patch = fileio::IdOf(files, patchPath);
    return patch && (patch == fileio::IdOf(files, currentPath) || patch == fileio::IdOf(files, originalPath));
}

MakeResult StartMaking(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                                       const std::string& patchPath, MakeFailure patchIsSource,
                                       ProgressPanel& panel, Language language)
{
    if (const auto missing = MissingSource(files, currentPath, originalPath))
        return *missing;
    if (NamesASource(files, patchPath, currentPath, originalPath))
        return patchIsSource;
    panel.SetText(kPreparingText.In(language));
    panel.ProcessMessages();
    if (panel.Cancelled())
        return MakeFailure::Cancelled;
    return std::nullopt;
}

std::variant<OpenSources, MakeError> OpenBothSources(fileio::FileSystem& files, const std::string& currentPath,
                                                     const std::string& originalPath)
{
    OpenSources sources{fileio::File::Open(files, currentPath, fileio::Access::Read), {}};
    if (!sources.current.IsOpen())
        return FileFailure(MakeFailure::CurrentOpening, sources.current.Cause());
    sources.original = fileio::File::Open(files, originalPath, fileio::Access::Read);
    if (!sources.original.IsOpen())
        return FileFailure(MakeFailure::OriginalOpening, sources.original.Cause());
    return sources;
}

std::variant<MeasuredSources, MakeError> StartWithSources(fileio::FileSystem& files, const std::string& currentPath,
                                                          const std::string& originalPath,
                                                          const std::string& patchPath, MakeFailure patchIsSource,
                                                          ProgressPanel& panel, Language language)
{
    if (const auto failed = StartMaking(files, currentPath, originalPath, patchPath, patchIsSource, panel, language))
        return *failed;
    auto opened = OpenBothSources(files, currentPath, originalPath);
    if (const auto* failure = std::get_if<MakeError>(&opened))
        return *failure;
    auto& [current, original] = std::get<OpenSources>(opened);
    const std::optional<std::int64_t> currentLength = current.Length();
    if (!currentLength)
        return FileFailure(MakeFailure::CurrentReading, current.Cause());
    const std::optional<std::int64_t> originalLength = original.Length();
    if (!originalLength)
        return FileFailure(MakeFailure::OriginalReading, original.Cause());
    return MeasuredSources{std::move(current), std::move(original), *currentLength, *originalLength};
}
