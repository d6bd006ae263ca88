// What a file written in place needs to go back to how it was, should the writing stop part-way
// (a full disk, a failed write, a kill): beside the file, a journal of its old length, of the
// old bytes of every range about to be written and of the holes about to be filled, with a
// checksum of its own, on the disk before the first byte of the file changes (the layout:
// journal_layout.h). A journal whose checksum fails was cut short while it was written, before
// the file was touched, and holds nothing to undo.
//
// The folder may be open to others, so a journal is believed only when no one else can have
// written it (closed to all but its owner, who is this process's user or the file's owner), it
// names the file by its identity, and the file has a length the stopped run could have left.
#pragma once

#include "engine/io/file_routines.h"
#include "engine/io/journal_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fileio {

// Where the journal of the file at path lies: ".torvex2-NAME.undo" in its folder. path is the
// file's own, links resolved, so every spelling of it finds the same journal.
std::string UndoJournalPath(const std::string& path);

// The journal waiting for file, which stands at path (links resolved): the one at its name, else
// one in its folder that names file's identity, as a run through another hard link leaves.
// Nothing when none stands there.
std::optional<std::string> WaitingJournal(FileSystem& files, const std::string& path, File& file);

enum class Recovery {
    NothingToUndo, // no journal, or one cut short before the file was touched
    Waiting,       // a journal of ours waits to be undone (only looked at)
    Undone,        // the file holds its old bytes and length again; the journal is gone
    Untrusted,     // what stands there is not a journal this file can believe: left alone
    Failed,        // a journal is there and could not be read, applied or removed: it stays
};

// Tells what the journal at journalPath is to file (at path), without changing either.
Recovery JudgeJournal(FileSystem& files, const std::string& journalPath, File& file);

// Puts file (open for writing) back as the journal at journalPath says, and removes the journal;
// one cut short is removed only.
Recovery UndoInterrupted(FileSystem& files, const std::string& journalPath, File& file);

class UndoJournal {
public:
    // Writes the journal of file, which stands at path, with its old bytes in ranges and the holes
    // in reserved (every range lies in a reserved stretch), and the lengths writing may leave it
    // at, and flushes it and its folder entry. !IsOpen() on failure, with no journal left; a
    // journal already there makes it fail too. step, when given, is told how many old bytes are
    // kept, and may stop the writing, which then fails.
    UndoJournal(FileSystem& files, const std::string& path, File& file, const std::vector<ByteRange>& ranges,
                const std::vector<ByteRange>& reserved, std::int64_t lowestLength, std::int64_t highestLength,
                const CopyStep& step = {});
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;
    // Undoes the writing (see Undo()) unless Commit() or Undo() came first. file must still be
    // open.
    ~UndoJournal();

    bool IsOpen() const { return journal_.IsOpen(); }

    // Why the journal could not be written, while !IsOpen().
    SystemCause Cause() const { return cause_; }

    enum class Outcome {
        Committed,  // the journal is gone, and its removal is on the disk
        Unflushed,  // the journal is gone, its removal maybe not yet on the disk
        Undone,     // the journal could not be removed, so the writing was undone instead
    };
    // The file is written and flushed to the disk: removes the journal.
    Outcome Commit();

    // Gives back the room of the holes, writes the old bytes back, cuts the file to its old
    // length, flushes it and removes the journal. False when any of that failed: the journal
    // then stays for the next run to undo.
    bool Undo();

private:
    FileSystem& files_;
    std::string path_;
    File& file_;
    File journal_;
    SystemCause cause_ = SystemCause::Unnamed;
};

} // namespace fileio
