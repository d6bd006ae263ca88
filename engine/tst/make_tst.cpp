#include "engine/tst/make_tst.h"

#include "engine/making/patch_output.h"
#include "engine/making/source_checks.h"
#include "engine/tst/tst_format.h"

#include <vector>

namespace tst {

MakeResult Make(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath, const std::string& patchPath,
                ProgressPanel& progressPanel, Language language, Notices* notices)
{
    return MakingWith(progressPanel, notices, [&](Notices& told) -> MakeResult {
        auto started = StartWithSources(files, currentPath, originalPath, patchPath,
                                        MakeFailure::PatchFileIsSource, progressPanel, language);
        if (const auto* failure = std::get_if<MakeError>(&started))
            return *failure;
        auto& sources = std::get<MeasuredSources>(started);
        PatchOutput output(files, patchPath);
        if (const auto failure = output.StartFailure())
            return *failure;
        output.Write({reinterpret_cast<const unsigned char*>(kMagic.data()), kMagic.size()});
        std::vector<unsigned char> bytes(static_cast<std::size_t>(sources.currentLength));
        if (sources.current.ReadAt(bytes.data(), sources.currentLength, 0) != sources.currentLength)
            return FileFailure(MakeFailure::CurrentReading, sources.current.Cause());
        output.Write(bytes);
        return output.Commit(told);
    });
}

} // namespace tst
