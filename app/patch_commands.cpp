#include "app/patch_commands.h"

#include "engine/apply_patch.h"
#include "engine/apply_texts.h"
#include "engine/make_patch.h"
#include "engine/make_texts.h"
#include "engine/series/apply_series.h"
#include "engine/series/series_texts.h"

namespace app {

const Command& ApplyPatchCommand()
{
    static const Command command{
        kApplyTexts,
        {PathField::FileToPatch, PathField::PatchToApply},
        [](const std::vector<std::string>& paths, const CommandOptions& options, ProgressPanel& panel,
           Language language, EngineNotes& notes) -> std::optional<std::string> {
            // A file with a copier header may take a BPS or UPS patch made for it without the
            // header, which then stays.
            if (series::SeriesNeeded(paths[0], 1, series::HeaderChoice::AsItIs)) {
                series::SeriesDone done;
                const series::SeriesResult failed = series::ApplySeries(
                    paths[0], {paths[1]}, {.makeBackup = options.makeBackup}, done, panel, language);
                for (const Notice notice : done.notices)
                    notes.notices.emplace_back(TextOf(kNoticeTexts, notice, language));
                if (failed)
                    return series::MessageOf(*failed, language);
                if (done.headerKept)
                    notes.doneLines.emplace_back(series::kHeaderKeptText.In(language));
                return std::nullopt;
            }
            const ApplyOutcome outcome =
                ApplyPatch(paths[0], paths[1], {.makeBackup = options.makeBackup}, panel, language);
            for (const Notice notice : outcome.notices)
                notes.notices.emplace_back(TextOf(kNoticeTexts, notice, language));
            if (outcome.failure)
                return MessageOf(*outcome.failure, language);
            return std::nullopt;
        },
    };
    return command;
}

const Command& CreatePatchCommand()
{
    static const Command command{
        kMakeTexts,
        {PathField::CurrentFile, PathField::OriginalFile, PathField::PatchToWrite},
        [](const std::vector<std::string>& paths, const CommandOptions& options, ProgressPanel& panel,
           Language language, EngineNotes& notes) -> std::optional<std::string> {
            MakePatchOptions makeOptions;
            makeOptions.compact = options.compactPatch;
            Notices told;
            const MakeResult failed = MakePatch(paths[0], paths[1], paths[2], panel, language, makeOptions, &told);
            for (const Notice notice : told)
                notes.notices.emplace_back(TextOf(kNoticeTexts, notice, language));
            if (failed)
                return MessageOf(*failed, language);
            return std::nullopt;
        },
    };
    return command;
}

} // namespace app
