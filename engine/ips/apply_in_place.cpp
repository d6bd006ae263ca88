#include "engine/ips/apply_in_place.h"

#include "engine/texts/apply_texts.h"
#include "engine/run/backup_copy.h"
#include "engine/run/copy_progress.h"
#include "engine/io/file_routines.h"
#include "engine/ips/ips_format.h"
#include "engine/run/interrupted_run.h"
#include "engine/run/patch_opening.h"
#include "engine/io/patch_reader.h"
#include "engine/ips/patch_records.h"
#include "engine/io/replacing_file.h"
#include "engine/ips/target_window.h"
#include "engine/io/ending_signals.h"
#include "engine/io/undo_journal.h"

#include <algorithm>
#include <vector>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// Writes every record into the target in file order, showing the position in the patch before
// each. The patch has passed validation, so a read that falls short now means it changed since.
// target is the file the window writes, whose failure names the cause.
ApplyResult WriteRecords(PatchReader& reader, const ips::Layout& layout, ips::TargetWindow& window,
                         const fileio::File& target, std::int64_t patchLength, std::int64_t recordsEnd,
                         ProgressPanel& progressPanel)
{
    reader.Rewind(layout.HeaderSize());
    ips::RecordCursor cursor(reader, layout);
    while (cursor.Position() < recordsEnd) {
        // The journal undoes what went in before.
        if (!ReportProgress(progressPanel, cursor.Position(), patchLength))
            return ApplyError{ApplyFailure::Cancelled};
        ips::Record record;
        if (ApplyResult failed = cursor.Next(layout.OffsetLimit(), record))
            return failed;
        if (record.size > 0) {
            unsigned char* place = window.Claim(record.offset, record.size);
            if (!place)
                return FileFailure(ApplyFailure::TargetWriting, target.Cause());
            if (reader.Read(place, record.size) != record.size)
                return ApplyError{ApplyFailure::DataShort};
        } else if (record.runLength > 0) {
            unsigned char* place = window.Claim(record.offset, record.runLength);
            if (!place)
                return FileFailure(ApplyFailure::TargetWriting, target.Cause());
            std::memset(place, record.value, record.runLength);
        }
    }
    if (!window.Flush())
        return FileFailure(ApplyFailure::TargetWriting, target.Cause());
    return std::nullopt;
}

// Two ranges closer than this are journaled as one: the few bytes between cost less than the
// offset and length of another range and the bookkeeping of it.
constexpr std::int64_t kJoinedGap = 64;

// The ranges of the target's old bytes that applying the patch changes, in order and apart: what
// the records write and what the cut at the end removes, within the target's length.
class ChangedRanges {
public:
    explicit ChangedRanges(std::int64_t targetLength) : targetLength_(targetLength) {}

    void Add(std::int64_t begin, std::int64_t end)
    {
        end = std::min(end, targetLength_);
        if (begin >= end)
            return;
        // Records mostly come in rising order: joining them here keeps the list short.
        if (!ranges_.empty() && begin >= ranges_.back().offset &&
            begin <= ranges_.back().offset + ranges_.back().length + kJoinedGap) {
            fileio::ByteRange& last = ranges_.back();
            last.length = std::max(last.length, end - last.offset);
            return;
        }
        ranges_.push_back({begin, end - begin});
        sorted_ = sorted_ && (ranges_.size() < 2 || ranges_[ranges_.size() - 2].offset <= begin);
    }

    std::vector<fileio::ByteRange> Take()
    {
        if (!sorted_)
            std::sort(ranges_.begin(), ranges_.end(),
                      [](const fileio::ByteRange& a, const fileio::ByteRange& b) { return a.offset < b.offset; });
        std::vector<fileio::ByteRange> joined;
        for (const fileio::ByteRange& range : ranges_) {
            if (!joined.empty() && range.offset <= joined.back().offset + joined.back().length + kJoinedGap)
                joined.back().length =
                    std::max(joined.back().length, range.offset + range.length - joined.back().offset);
            else
                joined.push_back(range);
        }
        return joined;
    }

private:
    std::int64_t targetLength_;
    std::vector<fileio::ByteRange> ranges_;
    bool sorted_ = true;
};

// Room for every byte the records write is taken before the first of them, so a full disk (or a
// copy-on-write file system that needs new room for overwritten bytes) stops the call before
// the target changes. Holes of a sparse target that no record reaches stay holes.
// Ranges closer than kReservedGap share one reservation: one call for many small records costs
// far less, and only holes smaller than that between written bytes are filled.
std::vector<fileio::ByteRange> ReservedStretches(const std::vector<fileio::ByteRange>& ranges)
{
    constexpr std::int64_t kReservedGap = 64 << 10;
    std::vector<fileio::ByteRange> stretches;
    for (const fileio::ByteRange& range : ranges) {
        if (!stretches.empty() && range.offset - (stretches.back().offset + stretches.back().length) < kReservedGap)
            stretches.back().length = range.offset + range.length - stretches.back().offset;
        else
            stretches.push_back(range);
    }
    return stretches;
}

bool ReserveRoom(fileio::File& target, const std::vector<fileio::ByteRange>& stretches, std::int64_t targetLength,
                 std::int64_t patchedLength)
{
    for (const fileio::ByteRange& stretch : stretches)
        if (!target.Reserve(stretch.offset, stretch.length))
            return false;
    return patchedLength <= targetLength || target.Reserve(targetLength, patchedLength - targetLength);
}

// Every file this opens is closed when it returns. A journal left beside the target by a call
// that was stopped is undone first; a check only tells of it.
ApplyResult Apply(const ips::InPlaceFormat& format, const InPlaceRun& run, ips::Passes passes)
{
    const ips::Layout& layout = format.layout;
    fileio::FileSystem& files = run.files;
    const std::string& targetPath = run.targetPath;
    fileio::File& patch = run.patch;
    const std::int64_t patchLength = run.patchLength;
    Notices& notices = run.notices;
    fileio::SystemCause targetCause{};
    // Read as well as written: records are applied through a window read from the target. A
    // check only reads it, and refuses a target that the apply could not open for writing.
    const bool applying = passes == ips::Passes::CheckAndApply;
    if (!applying && !fileio::MayWrite(files, targetPath, targetCause))
        return FileFailure(ApplyFailure::TargetOpening, targetCause);
    const std::string journaledPath = fileio::ResolvedPath(files, targetPath);
    fileio::File opened;
    if (!run.openTarget)
        opened = fileio::File::Open(files, targetPath, applying ? fileio::Access::ReadWrite : fileio::Access::Read);
    fileio::File& target = run.openTarget ? *run.openTarget : opened;
    if (!target.IsOpen())
        return FileFailure(ApplyFailure::TargetOpening, target.Cause());
    if (ApplyResult failed = SettleInterruptedRun(files, journaledPath, target,
                                                  applying ? JournalUse::Undo : JournalUse::LookOnly, notices))
        return failed;
    const std::int64_t targetLength = target.SeekEnd();
    if (targetLength < 0)
        return FileFailure(ApplyFailure::TargetOpening, target.Cause());

    PatchReader reader(patch);
    if (ApplyResult failed = ips::ReadHeader(reader, layout))
        return failed;
    std::int64_t recordsLength = patchLength;
    if (format.partEnd) {
        if (ApplyResult failed = format.partEnd(reader, patchLength, recordsLength))
            return failed;
        reader.Rewind(layout.HeaderSize());
    }
    std::int64_t patchedLength = targetLength;
    ips::Ending ending;
    ChangedRanges changed(targetLength);
    if (ApplyResult failed = ips::ReadRecords(
            reader, layout, recordsLength, patchedLength, ending, [&](const ips::Record& record) {
                changed.Add(record.offset, std::int64_t{record.offset} + (record.size > 0 ? record.size : record.runLength));
            }, run.extend))
        return failed;
    if (!applying) {
        // The apply keeps its undo journal beside the target: a folder that takes no new file
        // would fail it there, once the whole patch had been read.
        if (!fileio::MayCreateBeside(files, targetPath, targetCause))
            return FileFailure(ApplyFailure::TargetWriting, targetCause);
        return std::nullopt;
    }

    // The target stays locked from its check to the last write, so no other run can change it
    // between the copy and the records.
    std::optional<BackupCopy> backup;
    if (run.makeBackup) {
        const std::optional<fileio::FileId> patchId[] = {patch.Id()};
        if (ApplyResult failed = backup.emplace(files, targetPath, target, patchId, run.panel).Failure())
            return failed;
    }
    const bool cut = ending.truncation && *ending.truncation < patchedLength;
    if (cut)
        changed.Add(*ending.truncation, targetLength);
    const std::vector<fileio::ByteRange> ranges = changed.Take();
    const std::vector<fileio::ByteRange> reserved = ReservedStretches(ranges);
    const std::int64_t finalLength = cut ? *ending.truncation : patchedLength;
    // A signal that ends the process waits until the target is whole again, patched or undone.
    const fileio::EndingSignalsHeld held;
    // Undoes every change to the target when this returns before its Commit(), giving back the
    // room its reservation took in holes.
    fileio::UndoJournal journal(files, journaledPath, target, ranges, reserved, std::min(targetLength, finalLength),
                                std::max(targetLength, patchedLength), CopyProgress(run.panel));
    if (!journal.IsOpen())
        return run.panel.Cancelled() ? ApplyError{ApplyFailure::Cancelled}
                                     : FileFailure(ApplyFailure::TargetWriting, journal.Cause());
    if (!ReserveRoom(target, reserved, targetLength, patchedLength))
        return FileFailure(ApplyFailure::TargetWriting, target.Cause());

    {
        ips::TargetWindow window(target, targetLength);
        if (ApplyResult failed =
                WriteRecords(reader, layout, window, target, patchLength, ending.recordsEnd, run.panel))
            return failed;
    }
    if ((cut && !target.Truncate(*ending.truncation)) || !target.SyncData())
        return FileFailure(ApplyFailure::TargetWriting, target.Cause());
    // Before the journal goes: stopped in between, the next run undoes the target, and the
    // backup holds what it holds then.
    if (backup) {
        if (ApplyResult failed = backup->Commit(notices))
            return failed;
    }
    switch (journal.Commit()) {
    case fileio::UndoJournal::Outcome::Committed: break;
    case fileio::UndoJournal::Outcome::Unflushed: notices.push_back(Notice::MayNotBeOnDisk); break;
    case fileio::UndoJournal::Outcome::Undone: return ApplyError{ApplyFailure::TargetWriting};
    }
    if (backup)
        backup->PatchedFileInPlace();
    // Its bytes are on the disk already, so a failing close loses nothing.
    target.Close();
    return std::nullopt;
}

} // namespace

ApplyResult ips::ApplyInPlace(const InPlaceFormat& format, const InPlaceRun& run, bool checkOnly)
{
    return Apply(format, run, checkOnly ? Passes::CheckOnly : Passes::CheckAndApply);
}

ApplyResult ips::ApplyInPlace(fileio::FileSystem& files, const InPlaceFormat& format, const std::string& targetPath,
                              const std::string& patchPath, bool makeBackup, Passes passes,
                              ProgressPanel& progressPanel, Language language, Notices* notices)
{
    progressPanel.SetText(kCheckingText.In(language));
    progressPanel.ProcessMessages();
    Notices told;
    OpenPatch patch;
    ApplyResult result = OpenPatchFor(files, targetPath, patchPath, patch);
    if (!result)
        result = Apply(format,
                       {files, patch.file, patch.length, targetPath, makeBackup, progressPanel,
                        notices ? *notices : told},
                       passes);
    progressPanel.SetText("");
    return result;
}
