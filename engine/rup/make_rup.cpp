#include "engine/rup/make_rup.h"

#include "engine/io/file_routines.h"
#include "engine/making/patch_output.h"
#include "engine/rup/file_md5.h"
#include "engine/rup/rup_metadata.h"
#include "engine/rup/rup_writer.h"
#include "engine/making/source_checks.h"

#include <algorithm>
#include <memory>
#include <new>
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

struct Source {
    fileio::File& file;
    std::int64_t length;
    MakeFailure reading;
};

bool ReadChunk(const Source& source, std::int64_t offset, unsigned char* chunk, std::int64_t count)
{
    return source.file.ReadAt(chunk, count, offset) == count;
}

// The overflow: the longer file's bytes past the shorter one's end, masked.
MakeResult WriteOverflow(const Source& longer, std::int64_t from, unsigned char* chunk, Writer& writer, PatchOutput& output)
{
    for (std::int64_t offset = from; offset < longer.length; offset += kChunkSize) {
        const std::int64_t count = std::min(kChunkSize, longer.length - offset);
        if (!ReadChunk(longer, offset, chunk, count))
            return FileFailure(longer.reading, longer.file.Cause());
        std::for_each(chunk, chunk + count, [](unsigned char& byte) { byte ^= kOverflowMask; });
        writer.Bytes({chunk, static_cast<std::size_t>(count)});
        if (output.Failed())
            return output.WritingFailure();
    }
    return std::nullopt;
}

MakeResult WriteRecords(const Source& current, const Source& original, unsigned char* chunk, unsigned char* other,
                        Writer& writer, PatchOutput& output, ProgressPanel& panel)
{
    RecordGatherer records(writer);
    const std::int64_t shared = std::min(current.length, original.length);
    for (std::int64_t offset = 0; offset < shared; offset += kChunkSize) {
        if (!ReportProgress(panel, offset, shared))
            return MakeFailure::Cancelled;
        const std::int64_t count = std::min(kChunkSize, shared - offset);
        if (!ReadChunk(current, offset, chunk, count))
            return FileFailure(current.reading, current.file.Cause());
        if (!ReadChunk(original, offset, other, count))
            return FileFailure(original.reading, original.file.Cause());
        for (std::int64_t i = 0; i < count; ++i)
            chunk[i] ^= other[i];
        records.Add(offset, chunk, count);
        if (output.Failed())
            return output.WritingFailure();
    }
    records.Close();
    if (!ReportProgress(panel, shared, shared))
        return MakeFailure::Cancelled;
    return std::nullopt;
}

MakeResult WritePatch(const Source& current, const Source& original, const std::string& name, const Fields& fields,
                      PatchOutput& output, ProgressPanel& panel)
{
    const std::optional<Md5> originalMd5 = Md5OfFile(original.file, original.length, panel);
    if (!originalMd5)
        return panel.Cancelled() ? MakeError(MakeFailure::Cancelled) : FileFailure(original.reading, original.file.Cause());
    const std::optional<Md5> currentMd5 = Md5OfFile(current.file, current.length, panel);
    if (!currentMd5)
        return panel.Cancelled() ? MakeError(MakeFailure::Cancelled) : FileFailure(current.reading, current.file.Cause());
    std::unique_ptr<unsigned char[]> chunk(new (std::nothrow) unsigned char[kChunkSize]);
    std::unique_ptr<unsigned char[]> other(new (std::nothrow) unsigned char[kChunkSize]);
    if (!chunk || !other)
        return MakeFailure::NotEnoughMemory;
    Writer writer(output);
    writer.Header(fields, EncodingOf(fields));
    writer.Byte(kCommandFile);
    writer.Number(name.size());
    writer.Bytes({reinterpret_cast<const unsigned char*>(name.data()), name.size()});
    writer.Byte(0); // raw: the file as it is
    writer.Number(static_cast<std::uint64_t>(original.length));
    writer.Number(static_cast<std::uint64_t>(current.length));
    writer.Bytes(*originalMd5);
    writer.Bytes(*currentMd5);
    if (current.length != original.length) {
        const bool grows = current.length > original.length;
        writer.Byte(grows ? kOverflowAppend : kOverflowMinify);
        writer.Number(static_cast<std::uint64_t>(grows ? current.length - original.length : original.length - current.length));
        if (MakeResult failed = WriteOverflow(grows ? current : original, std::min(current.length, original.length),
                                              chunk.get(), writer, output))
            return failed;
    }
    if (MakeResult failed = WriteRecords(current, original, chunk.get(), other.get(), writer, output, panel))
        return failed;
    writer.Byte(kCommandEnd);
    return std::nullopt;
}

MakeResult CreatePatch(fileio::FileSystem& files, MeasuredSources& sources, const std::string& originalPath,
                       const std::string& patchPath, ProgressPanel& panel, const std::string& metadataPath,
                       Notices& notices)
{
    auto& [current, original, currentLength, originalLength] = sources;
    auto fields = ReadMetadata(files, metadataPath);
    if (const auto* failure = std::get_if<MakeError>(&fields))
        return *failure;
    PatchOutput output(files, patchPath);
    if (const auto failure = output.StartFailure())
        return *failure;
    const Source currentSource{current, currentLength, MakeFailure::CurrentReading};
    const Source originalSource{original, originalLength, MakeFailure::OriginalReading};
    if (MakeResult failed = WritePatch(currentSource, originalSource, BaseNameOf(originalPath),
                                       std::get<Fields>(fields), output, panel))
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
