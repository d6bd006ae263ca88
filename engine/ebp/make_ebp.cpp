#include "engine/ebp/make_ebp.h"

#include "engine/ebp/ebp_format.h"
#include "engine/ebp/ebp_patch.h"
#include "engine/io/file_system.h"

#include <optional>
#include <variant>

namespace ebp {
namespace {

// The metadata file's object in the form the patch carries.
std::variant<std::string, MakeError> CompactMetadataOf(fileio::FileSystem& files, const std::string& metadataPath)
{
    fileio::File file = fileio::File::Open(files, metadataPath, fileio::Access::Read);
    if (!file.IsOpen())
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    const std::optional<std::int64_t> length = file.Length();
    if (!length)
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    if (*length > kMetadataLimit)
        return MakeError(MakeFailure::MetadataNotJson);
    std::string text(static_cast<std::size_t>(*length), '\0');
    if (file.ReadAt(text.data(), *length, 0) != *length)
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    std::string compact;
    if (!CompactMetadata(text, compact) || static_cast<std::int64_t>(compact.size()) > kMetadataLimit)
        return MakeError(MakeFailure::MetadataNotJson);
    return compact;
}

} // namespace

MakeResult MakeEBP(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const std::string& metadataPath, const MakeOptions& options, Notices* notices)
{
    std::string metadata;
    if (!metadataPath.empty()) {
        auto read = CompactMetadataOf(files, metadataPath);
        if (const auto* failure = std::get_if<MakeError>(&read)) {
            progressPanel.SetText("");
            return *failure;
        }
        metadata = std::move(std::get<std::string>(read));
    }
    return ips::MakeInLayout(files, {kLayout, metadata}, currentPath, originalPath, patchPath, progressPanel, language,
                             options, notices);
}

} // namespace ebp
