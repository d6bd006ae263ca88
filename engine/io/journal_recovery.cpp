#include "engine/io/journal_recovery.h"

#include "engine/codec/crc32.h"
#include "engine/io/side_names.h"
#include "engine/io/undo_journal.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace fileio {
namespace journal {

std::optional<Header> Reader::ReadHeader()
{
    unsigned char magic[kMagic.size()];
    if (!Read(magic, static_cast<std::int64_t>(kMagic.size())) || std::memcmp(magic, kMagic.data(), kMagic.size()) != 0)
        return std::nullopt;
    std::uint64_t numbers[6];
    for (std::uint64_t& number : numbers) {
        const std::optional<std::uint64_t> read = Number();
        if (!read)
            return std::nullopt;
        number = *read;
    }
    const auto length = [](std::uint64_t n) { return static_cast<std::int64_t>(n); };
    return Header{{numbers[0], numbers[1]}, {length(numbers[2]), length(numbers[3]), length(numbers[4])}, numbers[5]};
}

std::optional<Entry> Reader::ReadEntry()
{
    const std::optional<std::uint64_t> offset = Number();
    const std::optional<std::uint64_t> length = Number();
    const std::optional<std::uint64_t> kind = Number();
    if (!offset || !length || !kind || *kind > static_cast<std::uint64_t>(EntryKind::Hole))
        return std::nullopt;
    return Entry{{static_cast<std::int64_t>(*offset), static_cast<std::int64_t>(*length)}, static_cast<EntryKind>(*kind)};
}

namespace {

// Writes zeros over a hole the file system would not give back: the old bytes all the same.
bool WriteZeros(File& file, const ByteRange& range, unsigned char* chunk)
{
    std::memset(chunk, 0, kChunk);
    for (std::int64_t done = 0; done < range.length;) {
        const std::int64_t step = std::min(kChunk, range.length - done);
        if (!file.WriteAt(chunk, step, range.offset + done))
            return false;
        done += step;
    }
    return true;
}

bool RestoreEntry(Reader& reader, const Entry& entry, File& file, unsigned char* chunk)
{
    if (entry.kind == EntryKind::Hole)
        return file.PunchHole(entry.range.offset, entry.range.length) || WriteZeros(file, entry.range, chunk);
    for (std::int64_t done = 0; done < entry.range.length;) {
        const std::int64_t step = std::min(kChunk, entry.range.length - done);
        if (!reader.Read(chunk, step) || !file.WriteAt(chunk, step, entry.range.offset + done))
            return false;
        done += step;
    }
    return true;
}

// Whether the journal is whole: its checksum matches what it holds.
bool IsWhole(File& journal, unsigned char* chunk)
{
    const std::optional<std::int64_t> length = journal.Length();
    if (!length || *length < kHeaderSize + kChecksumSize)
        return false;
    const std::int64_t body = *length - kChecksumSize;
    codec::Crc32 checksum;
    for (std::int64_t position = 0; position < body;) {
        const std::int64_t count = std::min(kChunk, body - position);
        if (journal.ReadAt(chunk, count, position) != count)
            return false;
        checksum.Update({chunk, static_cast<std::size_t>(count)});
        position += count;
    }
    unsigned char stored[kChecksumSize];
    return journal.ReadAt(stored, kChecksumSize, body) == kChecksumSize
        && NumberAt(stored, kChecksumSize) == checksum.Value();
}

// Whether the whole journal belongs to file as it is now: it names file, file has a length the
// stopped run could have left, and every entry lies, in order, within the old length, the
// entries filling the journal exactly. A journal for another file, or for this one before it was
// replaced or changed in length, would write old bytes into what is no longer theirs.
bool BelongsTo(File& journal, File& file)
{
    Reader reader(journal);
    const std::optional<Header> header = reader.ReadHeader();
    const std::optional<FileId> id = file.Id();
    const std::optional<std::int64_t> length = file.Length();
    const std::optional<std::int64_t> journalLength = journal.Length();
    if (!header || !id || !length || !journalLength || header->file != *id)
        return false;
    const Lengths& lengths = header->lengths;
    if (lengths.lowest < 0 || lengths.lowest > lengths.old || lengths.old > lengths.highest
        || *length < lengths.lowest || *length > lengths.highest)
        return false;
    const std::int64_t body = *journalLength - kChecksumSize;
    std::int64_t end = 0;
    for (std::uint64_t i = 0; i < header->entries; ++i) {
        const std::optional<Entry> entry = reader.ReadEntry();
        if (!entry || entry->range.offset < end || entry->range.length < 0
            || entry->range.length > lengths.old - entry->range.offset)
            return false;
        end = entry->range.offset + entry->range.length;
        if (entry->kind == EntryKind::OldBytes) {
            if (entry->range.length > body - reader.Position())
                return false;
            reader.Skip(entry->range.length);
        }
    }
    return reader.Position() == body;
}

} // namespace

bool Restore(File& journal, File& file)
{
    const auto chunk = std::make_unique_for_overwrite<unsigned char[]>(kChunk);
    Reader reader(journal);
    const std::optional<Header> header = reader.ReadHeader();
    if (!header)
        return false;
    for (std::uint64_t i = 0; i < header->entries; ++i) {
        const std::optional<Entry> entry = reader.ReadEntry();
        if (!entry || !RestoreEntry(reader, *entry, file, chunk.get()))
            return false;
    }
    const std::int64_t oldLength = header->lengths.old;
    const std::optional<std::int64_t> length = file.Length();
    if (!length || (*length != oldLength && !file.Truncate(oldLength)))
        return false;
    return file.SyncData();
}

bool Discard(FileSystem& files, File& journal, const std::string& path, bool& flushed)
{
    journal.Close();
    if (!files.Remove(path))
        return false;
    flushed = files.SyncFolderOf(path);
    return true;
}

} // namespace journal

namespace {

constexpr std::string_view kTail = ".undo";
constexpr std::string_view kSidePrefix = ".torvex2-";

// Whether the file at path starts as a journal naming id does. Only its head is read: any file
// can look so, and what then finds it judges it whole.
bool NamesFile(FileSystem& files, const std::string& path, const FileId& id)
{
    File file = File::Open(files, path, Access::Read, Links::Refuse);
    if (!file.IsOpen())
        return false;
    journal::Reader reader(file);
    const std::optional<journal::Header> header = reader.ReadHeader();
    return header && header->file == id;
}

} // namespace

std::string UndoJournalPath(const std::string& path)
{
    return std::string(FolderPart(path)) + SideStem(path, kTail.size()) + std::string(kTail);
}

std::optional<std::string> WaitingJournal(FileSystem& files, const std::string& path, File& file)
{
    std::string named = UndoJournalPath(path);
    if (files.EntryKindOf(named) != EntryKind::Missing)
        return named;
    const std::optional<FileId> id = file.Id();
    const std::string folder(FolderPart(path));
    const auto names = files.NamesIn(folder);
    if (!id || !names)
        return std::nullopt;
    for (const std::string& name : *names) {
        if (!name.starts_with(kSidePrefix) || !name.ends_with(kTail))
            continue;
        std::string candidate = folder + name;
        if (IsRegularEntry(files, candidate) && NamesFile(files, candidate, *id))
            return candidate;
    }
    return std::nullopt;
}

namespace {

enum class Verdict { Torn, Ours, NotOurs, Unreadable };

Verdict Judge(FileSystem& files, const std::string& journalPath, File& file, File& journal)
{
    const EntryKind kind = files.EntryKindOf(journalPath);
    // Not ours to open or remove: a link or anything else someone put there.
    if (kind != EntryKind::Regular)
        return kind == EntryKind::Unreadable ? Verdict::Unreadable : Verdict::NotOurs;
    journal = File::Open(files, journalPath, Access::Read, Links::Refuse);
    if (!journal.IsOpen())
        return Verdict::Unreadable;
    if (!journal.IsPrivateFileOf(file))
        return Verdict::NotOurs;
    const auto chunk = std::make_unique_for_overwrite<unsigned char[]>(journal::kChunk);
    if (!journal::IsWhole(journal, chunk.get()))
        return Verdict::Torn;
    return journal::BelongsTo(journal, file) ? Verdict::Ours : Verdict::NotOurs;
}

} // namespace

Recovery JudgeJournal(FileSystem& files, const std::string& journalPath, File& file)
{
    File journal;
    switch (Judge(files, journalPath, file, journal)) {
    case Verdict::Torn: return Recovery::NothingToUndo;
    case Verdict::Ours: return Recovery::Waiting;
    case Verdict::NotOurs: return Recovery::Untrusted;
    case Verdict::Unreadable: return Recovery::Failed;
    }
    return Recovery::Failed;
}

Recovery UndoInterrupted(FileSystem& files, const std::string& journalPath, File& file)
{
    File journal;
    bool flushed = false;
    switch (Judge(files, journalPath, file, journal)) {
    case Verdict::Torn:
        return journal::Discard(files, journal, journalPath, flushed) ? Recovery::NothingToUndo : Recovery::Failed;
    case Verdict::Ours:
        if (!journal::Restore(journal, file) || !journal::Discard(files, journal, journalPath, flushed))
            return Recovery::Failed;
        return Recovery::Undone;
    case Verdict::NotOurs: return Recovery::Untrusted;
    case Verdict::Unreadable: return Recovery::Failed;
    }
    return Recovery::Failed;
}

} // namespace fileio
