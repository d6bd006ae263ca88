// What both the run that keeps a journal and a later one that finds it do with it.
#pragma once

#include "engine/io/journal_layout.h"

#include <string>

namespace fileio::journal {

// Gives back the room of the journal's holes, writes its old bytes back into file, cuts file to
// its old length and flushes it. Doing it again is harmless, so an undoing that stopped can
// simply be redone. The journal is whole and belongs to file.
bool Restore(File& journal, File& file);

// Closes the journal and removes its name, the removal made lasting when flushed says so. False
// when the name stays.
bool Discard(FileSystem& files, File& journal, const std::string& path, bool& flushed);

} // namespace fileio::journal
