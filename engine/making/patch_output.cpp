#include "engine/making/patch_output.h"

namespace {

constexpr std::int64_t kOutputBufferSize = 1 << 20;

} // namespace

PatchOutput::PatchOutput(fileio::FileSystem& files, const std::string& patchPath)
    : file_(files, patchPath), output_(file_.Contents(), kOutputBufferSize)
{
}

MakeError PatchOutput::WritingFailure() const
{
    return FileFailure(MakeFailure::PatchFileWriting, file_.Contents().Cause());
}

MakeResult PatchOutput::Commit(Notices& notices)
{
    if (output_.Failed() || !output_.Finish())
        return WritingFailure();
    if (!file_.Commit()) {
        if (!file_.Renamed())
            return FileFailure(MakeFailure::PatchFileWriting, file_.Cause());
        notices.push_back(Notice::MayNotBeOnDisk);
    }
    return std::nullopt;
}

MakeResult PatchOutput::StartFailure() const
{
    if (!file_.IsOpen())
        return FileFailure(MakeFailure::PatchFileCreating, file_.Cause());
    if (!output_.HasBuffer())
        return MakeFailure::NotEnoughMemory;
    return std::nullopt;
}
