#include "engine/run/interrupted_run.h"

#include "engine/io/side_names.h"
#include "engine/io/undo_journal.h"

namespace {

ApplyError Untrusted(const std::string& journalPath)
{
    ApplyError error{ApplyFailure::JournalUntrusted};
    error.detailWords = {std::string(fileio::NamePart(journalPath))};
    return error;
}

} // namespace

ApplyResult SettleInterruptedRun(fileio::FileSystem& files, const std::string& path, fileio::File& file, JournalUse use,
                                 Notices& notices)
{
    const std::optional<std::string> journalPath = fileio::WaitingJournal(files, path, file);
    if (!journalPath)
        return std::nullopt;
    const fileio::Recovery recovery =
        use == JournalUse::LookOnly ? fileio::JudgeJournal(files, *journalPath,
                                                           file) : fileio::UndoInterrupted(files, *journalPath, file);
    switch (recovery) {
    case fileio::Recovery::NothingToUndo: return std::nullopt;
    case fileio::Recovery::Undone: notices.push_back(Notice::InterruptedPatchUndone); return std::nullopt;
    case fileio::Recovery::Waiting: return ApplyError{ApplyFailure::HalfPatched};
    case fileio::Recovery::Untrusted: return Untrusted(*journalPath);
    case fileio::Recovery::Failed: break;
    }
    return ApplyError{use == JournalUse::LookOnly ? ApplyFailure::TargetOpening : ApplyFailure::TargetWriting};
}

ApplyResult UndoInterruptedRun(fileio::FileSystem& files, const std::string& path, fileio::File& held,
                               Notices& notices)
{
    const std::string resolved = fileio::ResolvedPath(files, path);
    if (!held.IsOpen() || !fileio::WaitingJournal(files, resolved, held))
        return std::nullopt;
    held.Close();
    ApplyResult failed;
    {
        // Closed again before held is reopened: an opening for writing shares the file with none.
        fileio::File file = fileio::File::Open(files, path, fileio::Access::ReadWrite);
        failed = file.IsOpen() ? SettleInterruptedRun(files, resolved, file, JournalUse::Undo, notices)
                               : FileFailure(ApplyFailure::TargetWriting, file.Cause());
    }
    held = fileio::File::Open(files, path, fileio::Access::Read);
    return failed;
}
