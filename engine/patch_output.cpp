#include "engine/patch_output.h"

namespace {

constexpr std::int64_t kOutputBufferSize = 1 << 20;

} // namespace

PatchOutput::PatchOutput(const std::string& patchPath)
    : file_(patchPath), output_(file_.Contents(), kOutputBufferSize)
{
}

std::optional<MakeFailure> PatchOutput::Commit(Notices& notices)
{
    if (output_.Failed() || !output_.Finish())
        return MakeFailure::PatchFileWriting;
    if (!file_.Commit()) {
        if (!file_.Renamed())
            return MakeFailure::PatchFileWriting;
        notices.push_back(Notice::MayNotBeOnDisk);
    }
    return std::nullopt;
}

std::optional<MakeFailure> PatchOutput::StartFailure() const
{
    if (!file_.IsOpen())
        return MakeFailure::PatchFileCreating;
    if (!output_.HasBuffer())
        return MakeFailure::NotEnoughMemory;
    return std::nullopt;
}
