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
    // takes after the file it is to replace, when there is one: its owner and group where this
    // process may give them, its permission bits (see File::SetPermissionsLike), its extended
    // attributes and access control list; where those cannot be copied, it is opened to its
    // owner alone, never more open than the file it replaces. A new file gets the default
    // permissions. Refused, !IsOpen(), when something other than a regular file stands at
    // destination: no folder, device or pipe is ever opened or replaced. A link at destination
    // stays: the file it leads to is replaced.
    //
    // Runs of the same kind that were killed leave their temporary files behind; those for the
    // same destination that are older than this one and held by no one are removed first.
    ReplacingFile(FileSystem& files, const std::string& destination);
    // A copy of model, to take the place of the name destination itself: a link there is
    // replaced, never followed, since the name is the caller's own (a backup's, say), and
    // whatever it leads to is someone else's. The copy takes after model as above, but never
    // carries its setuid or setgid bits: an old program must not stay runnable under them.
    ReplacingFile(FileSystem& files, const std::string& destination, const File& model);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // Removes the temporary file unless Commit() has put it in place.
    ~ReplacingFile();

    bool IsOpen() const { return file_.IsOpen(); }

    // Why the temporary file could not be opened, or why Commit() failed before the rename.
    SystemCause Cause() const { return cause_; }

    // The temporary file, to be written. It stays open until Commit() or the end.
    File& Contents() { return file_; }
    const File& Contents() const { return file_; }

    // Flushes the file to the disk, renames it over destination and flushes the folder. True when
    // all of that succeeded. A false before the rename leaves destination as it was; after the
    // rename (only the folder's flush can fail there) the new file stands at destination.
    bool Commit();

    // Whether the file it replaces had setuid or setgid bits that this one, a copy, does not take.
    bool DroppedSetIdBits() const { return droppedSetIdBits_; }

    // Whether Commit() renamed the file over destination: then the new file stands there even when
    // Commit() returned false, whose only failure left is the folder's flush.
    bool Renamed() const { return committed_; }

    // The folder entries a run leaves for destination while it writes: a fixed prefix, the
    // destination's name and a random tail. Exposed for tests that look for leftovers.
    static bool IsTemporaryNameFor(const std::string& name, const std::string& destination);

    // Removes the temporary files for destination (a resolved path) that killed runs left: those
    // changed before this call that no one holds.
    static void RemoveLeftoversFor(FileSystem& files, const std::string& destination);

private:
    // Creates the temporary file and makes it take after original (see the constructors) when
    // there is one, with its permissions and, when source is open, its attributes.
    void Open(const std::optional<Permissions>& original, const File& source, bool isCopy);
    // Whether something stands at destination that must not be replaced.
    bool Refused() const;

    FileSystem& files_;
    std::string destination_;
    bool nameOnly_ = false; // a link at destination is replaced, not followed
    std::string temporary_;
    File file_;
    SystemCause cause_ = SystemCause::Unnamed;
    bool committed_ = false;
    bool droppedSetIdBits_ = false;
};

} // namespace fileio
