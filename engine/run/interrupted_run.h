// How every run that reads a file to patch it takes a journal that an interrupted in-place run
// left for that file (see fileio::UndoJournal): an apply puts the file back first, a check only
// says that it waits, and neither touches a leftover the file cannot believe.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/file_routines.h"
#include "engine/texts/notices.h"

#include <string>

enum class JournalUse { Undo, LookOnly };

// file is the one at path (links resolved), open for writing unless use is LookOnly. Nothing
// when no journal waits or the one there is undone (told in notices); else the failure to tell.
ApplyResult SettleInterruptedRun(fileio::FileSystem& files, const std::string& path, fileio::File& file, JournalUse use,
                                 Notices& notices);

// The same for an apply that holds the file at path open for reading (held; nothing is done when
// it is not open): while a waiting journal is undone, held is closed and the file opened for
// writing instead; then held is opened for reading again.
ApplyResult UndoInterruptedRun(fileio::FileSystem& files, const std::string& path, fileio::File& held,
                               Notices& notices);
