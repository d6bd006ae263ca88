// The checks every maker makes of its two files before it opens anything.
#pragma once

#include "engine/io/file_routines.h"
#include "engine/texts/language.h"
#include "engine/make_result.h"
#include "engine/run/progress_panel.h"

#include <optional>
#include "engine/texts/notices.h"
#include <string>
#include <variant>

// Which of the current and the original file is missing, if any.
MakeResult MissingSource(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath);

// The finished patch replaces whatever stands at the patch path, so a patch path that reaches a
// source file by any spelling or link would destroy it.
bool NamesASource(fileio::FileSystem& files, const std::string& patchPath, const std::string& currentPath,
                  const std::string& originalPath);

// What every maker does first: both files there, the patch path none of them (else
// patchIsSource, each format naming its patch its own way), then "Preparing..." on the panel.
MakeResult StartMaking(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                                       const std::string& patchPath, MakeFailure patchIsSource,
                                       ProgressPanel& panel, Language language);

// Both files open for reading, shared with other readers: the current one first.
struct OpenSources {
    fileio::File current;
    fileio::File original;
};
std::variant<OpenSources, MakeError> OpenBothSources(fileio::FileSystem& files, const std::string& currentPath,
                                                     const std::string& originalPath);

// Both files open, with their lengths: what a maker that reads them in step starts from.
struct MeasuredSources {
    fileio::File current;
    fileio::File original;
    std::int64_t currentLength = 0;
    std::int64_t originalLength = 0;
};
// StartMaking, then both files opened and measured.
std::variant<MeasuredSources, MakeError> StartWithSources(fileio::FileSystem& files, const std::string& currentPath,
                                                          const std::string& originalPath,
                                                          const std::string& patchPath, MakeFailure patchIsSource,
                                                          ProgressPanel& panel, Language language);

// Runs make with the notices asked for (or a list of its own), then empties the panel, as every
// maker leaves it at every exit.
template <typename Make>
MakeResult MakingWith(ProgressPanel& panel, Notices* notices, Make make)
{
    Notices told;
    const MakeResult result = make(notices ? *notices : told);
    panel.SetText("");
    return result;
}

// MakingWith around make, handed both sources and the notices once StartWithSources has the
// sources: how every maker that reads the two files in step runs.
template <typename Make>
MakeResult MakingFromSources(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                             const std::string& patchPath, ProgressPanel& panel, Language language, Notices* notices,
                             Make make)
{
    return MakingWith(panel, notices, [&](Notices& told) -> MakeResult {
        auto started = StartWithSources(files, currentPath, originalPath, patchPath, MakeFailure::PatchFileIsSource,
                                        panel, language);
        if (const auto* failure = std::get_if<MakeError>(&started))
            return *failure;
        return make(std::get<MeasuredSources>(started), told);
    });
}
