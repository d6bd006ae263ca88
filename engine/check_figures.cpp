#include "engine/check_figures.h"

#include "engine/checksummed/file_checksum.h"
#include "engine/run/copier_header.h"

std::optional<hashes::FileHashes> TargetFiguresOf(fileio::File& file, const std::string& path, ProgressPanel& panel)
{
    const std::optional<std::int64_t> size = file.Length();
    const std::optional<std::uint32_t> whole = size ? Crc32OfFile(file, 0, *size, &panel) : std::nullopt;
    if (!whole)
        return std::nullopt;
    hashes::FileHashes figures;
    figures.size = *size;
    figures.whole.crc32 = *whole;
    if (HasCopierHeader(path, *size)) {
        const std::optional<std::uint32_t> image = Crc32OfFile(file, kCopierHeaderSize, *size, &panel);
        if (!image)
            return std::nullopt;
        figures.withoutHeader.emplace().crc32 = *image;
    }
    return figures;
}
