#include "app/patch_commands.h"

#include "app/apply_done.h"
#include "app/patch_series.h"

#include "engine/apply_patch.h"
#include "engine/texts/apply_texts.h"
#include "engine/make_patch.h"
#include "engine/texts/make_texts.h"
#include "engine/series/series_texts.h"
#include "engine/patch_format_of_file.h"
#include "engine/hashes/hashes_text.h"

#include <algorithm>
#include <sstream>

namespace app {
namespace {

bool AllTurnBack(fileio::FileSystem& files, const std::vector<std::string>& patches)
{
    return std::ranges::all_of(patches, [&files](const std::string& patch) {
        const std::optional<PatchFormat> format = PatchFormatOfFile(files, patch);
        return format && *format != PatchFormat::None && RowOf(*format).turnsBack;
    });
}

std::optional<std::string> RunApply(fileio::FileSystem& files, const std::vector<std::string>& paths,
                                    const CommandOptions& options, ProgressPanel& panel, Language language,
                                    EngineNotes& notes)
{
    const std::vector<std::string> patches = SplitPatches(paths[1]);
    ApplyOptions applyOptions{.makeBackup = options.makeBackup,
                              .ignoreChecksums = options.ignoreChecksums,
                              .header = options.header,
                              .outputPath = options.outputPath,
                              .extend = options.extend};
    ApplyOutcome outcome = ApplyPatches(files, paths[0], patches, applyOptions, panel, language);
    notes.notices = NoticeTexts(outcome.notices, language);
    if (!outcome.Failed() && outcome.alreadyPatched && options.turnBack && AllTurnBack(files, patches)
        && options.turnBack()) {
        applyOptions.reverse = true;
        outcome = ApplyPatches(files, paths[0], patches, applyOptions, panel, language);
        for (std::string& notice : NoticeTexts(outcome.notices, language))
            notes.notices.push_back(std::move(notice));
    }
    if (outcome.Failed())
        return MessageOf(outcome, language);
    notes.doneText = ApplyDoneText(outcome);
    notes.doneLines = ApplyDoneLines(outcome, language);
    if (!options.outputPath.empty() && !outcome.alreadyPatched)
        notes.doneLines.push_back(std::string(kResultWrittenToText.In(language)) + options.outputPath);
    return std::nullopt;
}

} // namespace

const Command& ApplyPatchCommand()
{
    static const Command command{
        kApplyTexts,
        {PathField::FileToPatch, PathField::PatchToApply},
        RunApply,
        Control::BitBtn1,
    };
    return command;
}

const Command& CreatePatchCommand()
{
    static const Command command{
        kMakeTexts,
        {PathField::CurrentFile, PathField::OriginalFile, PathField::PatchToWrite},
        [](fileio::FileSystem& files, const std::vector<std::string>& paths, const CommandOptions& options,
           ProgressPanel& panel, Language language, EngineNotes& notes) -> std::optional<std::string> {
            MakePatchOptions makeOptions;
            makeOptions.compact = options.compactPatch;
            Notices told;
            const MakeResult failed = MakePatch(files, paths[0], paths[1], paths[2], panel, language, makeOptions,
                                                &told);
            notes.notices = NoticeTexts(told, language);
            if (failed)
                return MessageOf(*failed, language);
            return std::nullopt;
        },
        Control::BitBtn2,
    };
    return command;
}

Command ChecksumsCommand(PathField field)
{
    return {
        kChecksumsTexts,
        {field},
        [](fileio::FileSystem& files, const std::vector<std::string>& paths, const CommandOptions&,
           ProgressPanel& panel, Language language, EngineNotes& notes) -> std::optional<std::string> {
            hashes::FileHashes found;
            if (const hashes::HashResult failed = hashes::HashFile(files, paths[0], hashes::Sums::All, found, panel))
                return std::string(TextOf(hashes::kHashFailureTexts, *failed, language));
            notes.doneLines.push_back(paths[0]);
            std::istringstream lines(hashes::HashesText(found, language));
            for (std::string line; std::getline(lines, line);)
                notes.doneLines.push_back(line);
            return std::nullopt;
        },
    };
}

} // namespace app
