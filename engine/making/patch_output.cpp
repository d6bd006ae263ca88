#include "engine/making/patch_output.h"

namespace {

constexpr std::int64_t kOutputBufferSize = 1 << 20;

} // namespace

PatchOutput::PatchOutput(fileio::FileSystem& files, const std::string& patchPath)
    : file_(files, patchPath, kOutputBufferSize)
{
}

MakeError PatchOutput::WritingFailure() const
{
    return FileFailure(MakeFailure::PatchFileWriting, file_.Cause());
}

MakeResult PatchOutput::Commit(Notices& notices)
{
    if (file_.Commit())
        return std::nullopt;
    if (file_.Failed() || !file_.Renamed())
        return WritingFailure();
    notices.push_back(Notice::MayNotBeOnDisk);
    return std::nullopt;
}

MakeResult PatchOutput::StartFailure() const
{
    if (!file_.IsOpen())
        return FileFailure(MakeFailure::PatchFileCreating, file_.Cause());
    if (!file_.HasBuffer())
        return MakeFailure::NotEnoughMemory;
    return std::nullopt;
}
