#include "patch_commands.h"

#include "apply_ips.h"
#include "make_ips.h"

namespace app {

const Command& ApplyPatchCommand()
{
    static const Command command{
        kApplyTexts,
        {PathField::FileToPatch, PathField::PatchToApply},
        [](const std::vector<std::string>& paths, const CommandOptions& options, ProgressPanel& panel,
           const std::string& languageName) {
            return ApplyIPS(paths[0], paths[1], options.makeBackup, panel, languageName);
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
           const std::string& languageName) {
            return MakeIPS(paths[0], paths[1], paths[2], panel, languageName, MakeOptions{.compact = options.compactPatch});
        },
    };
    return command;
}

} // namespace app
