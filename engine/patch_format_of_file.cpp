#include "engine/patch_format_of_file.h"

#include "engine/io/file_routines.h"

std::optional<PatchFormat> PatchFormatOfFile(fileio::FileSystem& files, const std::string& path)
{
    fileio::File file = fileio::File::Open(files, path, fileio::Access::Read);
    if (!file.IsOpen())
        return std::nullopt;
    unsigned char first[kPatchMagicSize] = {};
    const std::int64_t read = file.ReadAt(first, sizeof first, 0);
    if (read < 0)
        return std::nullopt;
    return PatchFormatOf(std::span<const unsigned char>(first, static_cast<std::size_t>(read)));
}
