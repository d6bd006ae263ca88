#include "engine/hashes/file_hashes.h"

#include "engine/codec/crc32.h"
#include "engine/run/copier_header.h"
#include "engine/hashes/digest.h"
#include "engine/io/file_routines.h"

#include <algorithm>
#include <memory>
#include <span>

namespace hashes {
namespace {

constexpr std::int64_t kPieceSize = 1 << 20;

// The checksums of one stretch of the file, built as its pieces come.
class Summer {
public:
    explicit Summer(Sums sums)
    {
        if (sums == Sums::All) {
            md5_ = std::make_unique<Digest>(DigestKind::Md5);
            sha1_ = std::make_unique<Digest>(DigestKind::Sha1);
        }
    }

    void Update(std::span<const unsigned char> bytes)
    {
        crc32_.Update(bytes);
        if (md5_) {
            md5_->Update(bytes);
            sha1_->Update(bytes);
        }
    }

    // Nothing when a digest failed.
    std::optional<Checksums> Finish()
    {
        Checksums sums;
        sums.crc32 = crc32_.Value();
        if (!md5_)
            return sums;
        const auto md5 = md5_->Finish();
        const auto sha1 = sha1_->Finish();
        if (!md5 || !sha1)
            return std::nullopt;
        sums.md5 = LowerHex(*md5);
        sums.sha1 = LowerHex(*sha1);
        return sums;
    }

private:
    codec::Crc32 crc32_;
    std::unique_ptr<Digest> md5_;
    std::unique_ptr<Digest> sha1_;
};

HashResult Hash(fileio::FileSystem& files, const std::string& path, Sums sums, FileHashes& hashes,
                ProgressPanel& progressPanel)
{
    fileio::File file = [&] {
        if (!fileio::FileExists(files, path))
            return fileio::File();
        return fileio::File::Open(files, path, fileio::Access::Read);
    }();
    if (!file.IsOpen())
        return HashFailure::Opening;
    const std::optional<std::int64_t> size = file.Length();
    if (!size)
        return HashFailure::Opening;
    const bool headered = HasCopierHeader(path, *size);

    Summer whole(sums);
    std::optional<Summer> withoutHeader;
    if (headered)
        withoutHeader.emplace(sums);
    const auto buffer = std::make_unique<unsigned char[]>(kPieceSize);
    std::int64_t position = 0;
    while (position < *size) {
        progressPanel.SetProgress(position, *size);
        progressPanel.ProcessMessages();
        const std::int64_t read = file.ReadAt(buffer.get(), kPieceSize, position);
        if (read <= 0)
            return HashFailure::Reading;
        const std::span<const unsigned char> piece(buffer.get(), static_cast<std::size_t>(read));
        whole.Update(piece);
        if (withoutHeader && position + read > kCopierHeaderSize) {
            const std::int64_t headerPart = std::max<std::int64_t>(kCopierHeaderSize - position, 0);
            withoutHeader->Update(piece.subspan(static_cast<std::size_t>(headerPart)));
        }
        position += read;
    }

    hashes.size = *size;
    const std::optional<Checksums> ofWhole = whole.Finish();
    if (!ofWhole)
        return HashFailure::Digesting;
    hashes.whole = *ofWhole;
    if (withoutHeader) {
        hashes.withoutHeader = withoutHeader->Finish();
        if (!hashes.withoutHeader)
            return HashFailure::Digesting;
    }
    return std::nullopt;
}

} // namespace

HashResult HashFile(fileio::FileSystem& files, const std::string& path, Sums sums, FileHashes& hashes,
                    ProgressPanel& progressPanel)
{
    const HashResult result = Hash(files, path, sums, hashes, progressPanel);
    progressPanel.SetText("");
    return result;
}

} // namespace hashes
