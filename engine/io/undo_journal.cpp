#include "engine/io/undo_journal.h"

#include "engine/codec/crc32.h"
#include "engine/io/buffered_output.h"
#include "engine/io/journal_recovery.h"

#include <algorithm>
#include <memory>

namespace fileio {
namespace {

using journal::Entry;
using journal::EntryKind;
using journal::kChunk;

// Journal output that checksums what it writes.
class ChecksummedOutput {
public:
    explicit ChecksummedOutput(File& file) : output_(file, kChunk) {}
    bool HasBuffer() const { return output_.HasBuffer(); }
    void Write(const unsigned char* data, std::int64_t count)
    {
        checksum_.Update({data, static_cast<std::size_t>(count)});
        output_.Write(data, count);
    }
    void WriteNumber(std::uint64_t value)
    {
        unsigned char bytes[journal::kNumberSize];
        journal::PutNumber(bytes, value, journal::kNumberSize);
        Write(bytes, journal::kNumberSize);
    }
    bool Finish()
    {
        unsigned char bytes[journal::kChecksumSize];
        journal::PutNumber(bytes, checksum_.Value(), journal::kChecksumSize);
        output_.Write(bytes, journal::kChecksumSize);
        return output_.Finish();
    }

private:
    BufferedOutput output_;
    codec::Crc32 checksum_;
};

// The old bytes of the file, read a chunk at a time from where a range starts, so that many
// small ranges close together cost one read.
class ChunkedReader {
public:
    ChunkedReader(File& file, std::int64_t length)
        : file_(file), length_(length), chunk_(std::make_unique_for_overwrite<unsigned char[]>(kChunk))
    {
    }
    // The bytes from offset on, at most count and at most a chunk; null when a read fell short.
    const unsigned char* At(std::int64_t offset, std::int64_t count, std::int64_t& got)
    {
        if (offset < start_ || offset >= end_) {
            const std::int64_t wanted = std::min(kChunk, length_ - offset);
            if (wanted <= 0 || file_.ReadAt(chunk_.get(), wanted, offset) != wanted)
                return nullptr;
            start_ = offset;
            end_ = offset + wanted;
        }
        got = std::min(count, end_ - offset);
        return chunk_.get() + (offset - start_);
    }

private:
    File& file_;
    std::int64_t length_;
    std::unique_ptr<unsigned char[]> chunk_;
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;
};

// The holes of the file within the reserved stretches, up to its old length.
std::optional<std::vector<ByteRange>> HolesOf(File& file, std::int64_t oldLength, const std::vector<ByteRange>& reserved)
{
    std::vector<ByteRange> holes;
    for (const ByteRange& stretch : reserved) {
        const std::int64_t end = std::min(stretch.offset + stretch.length, oldLength);
        if (stretch.offset >= end)
            continue;
        const auto found = file.HolesIn(stretch.offset, end - stretch.offset);
        if (!found)
            return std::nullopt;
        holes.insert(holes.end(), found->begin(), found->end());
    }
    return holes;
}

// The entries of the journal, in file order: every hole, and each range's old bytes outside them.
// Both lists are in order and apart.
std::vector<Entry> EntriesOf(const std::vector<ByteRange>& ranges, const std::vector<ByteRange>& holes)
{
    std::vector<Entry> entries;
    for (const ByteRange& hole : holes)
        entries.push_back({hole, EntryKind::Hole});
    std::size_t next = 0;
    for (const ByteRange& range : ranges) {
        std::int64_t at = range.offset;
        const std::int64_t end = range.offset + range.length;
        while (next < holes.size() && holes[next].offset + holes[next].length <= at)
            ++next;
        for (std::size_t h = next; at < end && h < holes.size() && holes[h].offset < end; ++h) {
            if (holes[h].offset > at)
                entries.push_back({{at, holes[h].offset - at}, EntryKind::OldBytes});
            at = std::max(at, holes[h].offset + holes[h].length);
        }
        if (at < end)
            entries.push_back({{at, end - at}, EntryKind::OldBytes});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.range.offset < b.range.offset; });
    return entries;
}

// step, when given, is told how many old bytes are kept, and may stop the writing.
bool WriteJournal(File& journal, File& file, const journal::Header& header, const std::vector<Entry>& entries,
                  const CopyStep& step)
{
    std::int64_t total = 0;
    for (const Entry& entry : entries)
        total += entry.kind == EntryKind::OldBytes ? entry.range.length : 0;
    std::int64_t kept = 0;
    ChecksummedOutput output(journal);
    ChunkedReader old(file, header.lengths.old);
    if (!output.HasBuffer())
        return false;
    output.Write(reinterpret_cast<const unsigned char*>(journal::kMagic.data()),
                 static_cast<std::int64_t>(journal::kMagic.size()));
    for (const std::uint64_t number :
         {header.file.volume, header.file.file, static_cast<std::uint64_t>(header.lengths.old),
          static_cast<std::uint64_t>(header.lengths.lowest), static_cast<std::uint64_t>(header.lengths.highest),
          static_cast<std::uint64_t>(entries.size())})
        output.WriteNumber(number);
    for (const Entry& entry : entries) {
        output.WriteNumber(static_cast<std::uint64_t>(entry.range.offset));
        output.WriteNumber(static_cast<std::uint64_t>(entry.range.length));
        output.WriteNumber(static_cast<std::uint64_t>(entry.kind));
        for (std::int64_t done = 0; entry.kind == EntryKind::OldBytes && done < entry.range.length;) {
            std::int64_t got = 0;
            const unsigned char* bytes = old.At(entry.range.offset + done, entry.range.length - done, got);
            if (!bytes)
                return false;
            output.Write(bytes, got);
            done += got;
            kept += got;
            if (step && !step(kept, total))
                return false;
        }
    }
    return output.Finish();
}

// Written by root for another user's file, the journal is given to that user, who may then undo
// it too; given to no one else, it is still this process's user's own.
void GiveToOwnerOf(File& journal, File& file)
{
    const std::optional<Permissions> owners = file.GetPermissions();
    const std::optional<Permissions> mine = journal.GetPermissions();
    if (owners && mine && (owners->owner != mine->owner || owners->group != mine->group))
        journal.SetOwners(owners->owner, owners->group);
}

} // namespace

UndoJournal::UndoJournal(FileSystem& files, const std::string& path, File& file, const std::vector<ByteRange>& ranges,
                         const std::vector<ByteRange>& reserved, std::int64_t lowestLength, std::int64_t highestLength,
                         const CopyStep& step)
    : files_(files), path_(UndoJournalPath(path)), file_(file)
{
    const std::optional<std::int64_t> oldLength = file.Length();
    const std::optional<FileId> id = file.Id();
    const std::optional<std::vector<ByteRange>> holes = oldLength ? HolesOf(file, *oldLength, reserved) : std::nullopt;
    if (!oldLength || !id || !holes) {
        cause_ = file.Cause();
        return;
    }
    CreateFailure failure = CreateFailure::Other;
    journal_ = File::CreatePrivate(files_, path_, failure);
    if (!journal_.IsOpen()) {
        cause_ = journal_.Cause();
        return;
    }
    GiveToOwnerOf(journal_, file);
    const journal::Header header{*id, {*oldLength, lowestLength, highestLength}, 0};
    if (!WriteJournal(journal_, file, header, EntriesOf(ranges, *holes), step) || !journal_.Sync()
        || !files_.SyncFolderOf(path_)) {
        // The journal's own failure, a full disk say, unless only reading the file failed.
        cause_ = journal_.Cause() != SystemCause::Unnamed ? journal_.Cause() : file.Cause();
        journal_.Close();
        files_.Remove(path_);
    }
}

UndoJournal::~UndoJournal()
{
    if (journal_.IsOpen())
        Undo();
}

UndoJournal::Outcome UndoJournal::Commit()
{
    bool flushed = false;
    if (journal::Discard(files_, journal_, path_, flushed))
        return flushed ? Outcome::Committed : Outcome::Unflushed;
    // The journal stays, so the next run would undo the writing anyway: better now, while the
    // failure can still be told.
    File journal = File::Open(files_, path_, Access::Read, Links::Refuse);
    if (journal.IsOpen() && journal::Restore(journal, file_))
        journal::Discard(files_, journal, path_, flushed);
    return Outcome::Undone;
}

bool UndoJournal::Undo()
{
    bool flushed = false;
    if (!journal::Restore(journal_, file_)) {
        journal_.Close();
        return false;
    }
    return journal::Discard(files_, journal_, path_, flushed);
}

} // namespace fileio
