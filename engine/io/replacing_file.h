// A file that takes the place of another only once it is complete: it is written under a
// temporary name in the same folder, flushed, and then renamed over the file it replaces. Until
// then, and whenever it fails, is dropped or is killed, whatever stood there stays byte for byte.
#pragma once

#include "engine/io/file_routines.h"

#include <optional>
#include <string>

namespace fileio {

class ReplacingFile {
public:
    // Opens a new, empty temporary file beside destination, for reading and writing, locked. It
    // gets the permission bits of the file it is to replace, when there is one (see
    // File::SetPermissionsLike); a new file gets the default ones. Refused, !IsOpen(), when
    // something other than a regular file stands at destination: no folder, device or pipe is
    // ever opened or replaced. A link at destination stays: the file it leads to is replaced.
    //
    // Runs of the same kind that were killed leave their temporary files behind; those for the
    // same destination that are older than this one and held by no one are removed first.
    explicit ReplacingFile(const std::string& destination);
    // The same, with model's permission bits instead: for a copy of model.
    ReplacingFile(const std::string& destination, const File& model);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the temporary file unless Commit() has put it in place.
    ~ReplacingFile();

    bool IsOpen() const { return file_.IsOpen(); }

    // The temporary file, to be written. It stays open until Commit() or the end.
    File& Contents() { return file_; }

    // Flushes the file to the disk, renames it over destination and flushes the folder. True when
    // all of that succeeded. A false before the rename leaves destination as it was; after the
    // rename (only the folder's flush can fail there) the new file stands at destination.
    bool Commit();

    // Whether Commit() renamed the file over destination: then the new file stands there even when
    // Commit() returned false, whose only failure left is the folder's flush.
    bool Renamed() const { return committed_; }

    // The folder entries a run leaves for destination while it writes: a fixed prefix, the
    // destination's name and a random tail. Exposed for tests that look for leftovers.
    static bool IsTemporaryNameFor(const std::string& name, const std::string& destination);

private:
    // Creates the temporary file and gives it permissions, when there are any to give.
    void Open(const std::optional<Permissions>& permissions);

    std::string destination_;
    std::string temporary_;
    File file_;
    bool committed_ = false;
};

} // namespace fileio
