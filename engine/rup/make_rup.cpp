#include "engine/rup/make_rup.h"

#include "engine/io/file_routines.h"
#include "engine/making/chunk_pairs.h"
#include "engine/making/patch_output.h"
#include "engine/rup/file_md5.h"
#include "engine/rup/rup_metadata.h"
#include "engine/rup/rup_writer.h"
#include "engine/making/source_checks.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace rup {
namespace {

constexpr std::int64_t kChunkSize = 1 << 20;
// A stretch of changes longer than this goes into records one after another, so the one being
// gathered never holds more.
constexpr std::size_t kLongestRecord = 1 << 20;
constexpr std::int64_t kLongestMetadata = 64 << 10;

std::variant<Fields, MakeError> ReadMetadata(fileio::FileSystem& files, const std::string& path)
{
    if (path.empty())
        return Fields{};
    fileio::File file = fileio::File::Open(files, path, fileio::Access::Read);
    if (!file.IsOpen())
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    const std::optional<std::int64_t> length = file.Length();
    if (!length || *length > kLongestMetadata)
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    std::string text(static_cast<std::size_t>(*length), '\0');
    if (file.ReadAt(text.data(), *length, 0) != *length)
        return FileFailure(MakeFailure::MetadataReading, file.Cause());
    std::optional<Fields> fields = ParseMetadata(text);
    if (!fields)
        return MakeError(MakeFailure::MetadataReading);
    return *fields;
}

unsigned char EncodingOf(const Fields& fields)
{
    const bool ascii = std::all_of(fields.begin(), fields.end(), [](const std::string& field) {
        return std::all_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    });
    return ascii ? kEncodingAnsi : kEncodingUtf8;
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The XOR of the two files' shared stretch, gathered into records of the changed bytes.
class RecordGatherer {
public:
    explicit RecordGatherer(Writer& writer) : writer_(writer) {}

    void Add(std::int64_t offset, const unsigned char* xored, std::int64_t count)
    {
        for (std::int64_t i = 0; i < count; ++i) {
            if (xored[i] == 0 || open_.size() == kLongestRecord)
                Close();
            if (xored[i] == 0)
                continue;
            if (open_.empty())
                start_ = static_cast<std::uint64_t>(offset + i);
            open_.push_back(xored[i]);
        }
    }

    void Close()
    {
        if (open_.empty())
            return;
        writer_.RecordStart(start_, open_.size());
        writer_.Bytes(open_);
        open_.clear();
    }

private:
    Writer& writer_;
    std::vector<unsigned char> open_;
    std::uint64_t start_ = 0;
};

// The overflow: the longer file's bytes past the shorter one's end, masked.
MakeResult WriteOverflow(MeasuredSources& sources, ChunkPairs& chunks, Writer& writer, PatchOutput& output)
{
    const bool grows = sources.currentLength > sources.originalLength;
    const std::int64_t end = std::max(sources.currentLength, sources.originalLength);
    for (std::int64_t offset = std::min(sources.currentLength, sources.originalLength); offset < end;
         offset += kChunkSize) {
        ChunkPair pair;
        if (const MakeResult failed = chunks.Read(sources, offset, std::min(kChunkSize, end - offset), pair))
            return failed;
        const std::span<unsigned char> longer = grows ? pair.current : pair.original;
        std::for_each(longer.begin(), longer.end(), [](unsigned char& byte) { byte ^= kOverflowMask; });
        writer.Bytes(longer);
        if (output.Failed())
            return output.WritingFailure();
    }
    return std::nullopt;
}

MakeResult WriteRecords(MeasuredSources& sources, ChunkPairs& chunks, Writer& writer, PatchOutput& output,
                        ProgressPanel& panel)
{
    RecordGatherer records(writer);
    const std::int64_t shared = std::min(sources.currentLength, sources.originalLength);
    if (const MakeResult failed = WalkChunks(chunks, sources, shared, output, panel, [&](const ChunkPair& pair) {
            for (std::size_t i = 0; i < pair.current.size(); ++i)
                pair.current[i] ^= pair.original[i];
            records.Add(pair.offset, pair.current.data(), static_cast<std::int64_t>(pair.current.size()));
        }))
        return failed;
    records.Close();
    return std::nullopt;
}

MakeResult WritePatch(MeasuredSources& sources, const std::string& name, const Fields& fields, PatchOutput& output,
                      ProgressPanel& panel)
{
    auto& [current, original, currentLength, originalLength] = sources;
    const std::optional<Md5> originalMd5 = Md5OfFile(original, originalLength, panel);
    if (!originalMd5)
        return panel.Cancelled() ? MakeError(MakeFailure::Cancelled) : FileFailure(MakeFailure::OriginalReading, original.Cause());
    const std::optional<Md5> currentMd5 = Md5OfFile(current, currentLength, panel);
    if (!currentMd5)
        return panel.Cancelled() ? MakeError(MakeFailure::Cancelled) : FileFailure(MakeFailure::CurrentReading, current.Cause());
    ChunkPairs chunks(kChunkSize, LastChunk::Cut);
    if (!chunks.Allocated())
        return MakeFailure::NotEnoughMemory;
    Writer writer(output);
    writer.Header(fields, EncodingOf(fields));
    writer.Byte(kCommandFile);
    writer.Number(name.size());
    writer.Bytes({reinterpret_cast<const unsigned char*>(name.data()), name.size()});
    writer.Byte(0); // raw: the file as it is
    writer.Number(static_cast<std::uint64_t>(originalLength));
    writer.Number(static_cast<std::uint64_t>(currentLength));
    writer.Bytes(*originalMd5);
    writer.Bytes(*currentMd5);
    if (currentLength != originalLength) {
        const bool grows = currentLength > originalLength;
        writer.Byte(grows ? kOverflowAppend : kOverflowMinify);
        writer.Number(static_cast<std::uint64_t>(grows ? currentLength - originalLength : originalLength - currentLength));
        if (MakeResult failed = WriteOverflow(sources, chunks, writer, output))
            return failed;
    }
    if (MakeResult failed = WriteRecords(sources, chunks, writer, output, panel))
        return failed;
    writer.Byte(kCommandEnd);
    return std::nullopt;
}

MakeResult CreatePatch(fileio::FileSystem& files, MeasuredSources& sources, const std::string& originalPath,
                       const std::string& patchPath, ProgressPanel& panel, const std::string& metadataPath,
                       Notices& notices)
{
    auto fields = ReadMetadata(files, metadataPath);
    if (const auto* failure = std::get_if<MakeError>(&fields))
        return *failure;
    PatchOutput output(files, patchPath);
    if (const auto failure = output.StartFailure())
        return *failure;
    if (MakeResult failed = WritePatch(sources, BaseNameOf(originalPath), std::get<Fields>(fields), output, panel))
        return failed;
    if (output.Failed())
        return output.WritingFailure();
    return output.Commit(notices);
}

} // namespace
} // namespace rup

MakeResult MakeRUP(fileio::FileSystem& files, const std::string& currentPath, const std::string& originalPath,
                   const std::string& patchPath, ProgressPanel& progressPanel, Language language,
                   const std::string& metadataPath, Notices* notices)
{
    return MakingFromSources(files, currentPath, originalPath, patchPath, progressPanel, language, notices,
                             [&](MeasuredSources& sources, Notices& told) {
                                 return rup::CreatePatch(files, sources, originalPath, patchPath, progressPanel,
                                                         metadataPath, told);
                             });
}
