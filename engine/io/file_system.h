// The file system as the engine sees it: what it asks of a path and of an open file, and nothing
// of how a platform answers. One implementation per platform is built in (POSIX or Windows); each
// program hands it to the engine, whose every call takes the one it is given, so that a test can
// hand another: one that fails on purpose, say, and wraps the real one.
//
// Paths are std::string: UTF-8 on Windows, which spells them in UTF-16; elsewhere the bytes the
// system holds, which need not be UTF-8. A folder and a name are parted by '/' (and on Windows by
// '\\' too).
//
// Sharing: a file opened for reading is shared with other readers and no writer; one opened for
// writing or created here is held without sharing: it cannot be opened here again, by this
// process or any other, until it is closed. Its name can still be removed or renamed meanwhile,
// as its holder does with the temporary files it writes.
#pragma once

#include "engine/io/system_cause.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fileio {

// The characters that part a folder from the name in it.
#ifdef _WIN32
inline constexpr std::string_view kSeparators = "/\\";
#else
inline constexpr std::string_view kSeparators = "/";
#endif

// What stands at a path, links followed.
enum class EntryKind {
    Missing,    // nothing, or a link to nothing
    Regular,    // a regular file
    Other,      // a folder, a device, a pipe, a socket
    Unreadable, // something the file system would not say about
    Link,       // a link, of any kind: only for what stands at a path itself (EntryKindOf)
};

// What tells two files apart whatever their paths' spelling: links, "./a" and "a" meet here.
// Opaque: equal exactly when both name the same file on the same volume.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

// Who owns a file and its permission bits (the low 12 bits of a POSIX mode). Where files have no
// such bits (Windows), every file has the same, empty Permissions and setting them does nothing.
struct Permissions {
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// A stretch of a file's bytes.
struct ByteRange {
    std::int64_t offset = 0;
    std::int64_t length = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// A moment by the clock file times are taken from, in nanoseconds from an epoch of the
// implementation's own: comparable with each other only.
using FileTime = std::int64_t;

// Read shares the file with other readers; ReadWrite holds it without sharing.
enum class Access { Read, ReadWrite };

// Whether an opening goes where a link at the path leads, or refuses a link.
enum class Links { Follow, Refuse };

// Told, between the pieces of a long copy, how many of the total bytes are copied; false stops
// the copy there, which then fails. Copying a large file takes seconds that the window must
// spend drawing, and a user may stop.
using CopyStep = std::function<bool(std::int64_t copied, std::int64_t total)>;

// An open file, shared as it was opened. Closed, silently, when destroyed.
class OpenFile {
public:
    virtual ~OpenFile() = default;

    // Why the last call of this file that failed did (a copy's failure on either side is the
    // copied file's); Unnamed while none has.
    virtual SystemCause LastFailure() const = 0;

    // Up to count bytes at position; fewer only at the end. -1 on failure.
    virtual std::int64_t ReadAt(void* buffer, std::int64_t count, std::int64_t position) = 0;
    // All count bytes at position, or false.
    virtual bool WriteAt(const void* buffer, std::int64_t count, std::int64_t position) = 0;
    // The file's length; nothing when it cannot be asked.
    virtual std::optional<std::int64_t> Length() = 0;
    // Makes room on the disk for the count bytes from offset (growing the file to reach them), so
    // later writes there cannot fail for want of space. Holes before offset stay holes.
    virtual bool Reserve(std::int64_t offset, std::int64_t count) = 0;
    virtual bool Truncate(std::int64_t length) = 0;
    // Flushes the file's data and every detail of it, size and permissions included, to the disk.
    virtual bool Sync() = 0;
    // Flushes the file's data and size to the disk: enough for a file that keeps its name.
    virtual bool SyncData() = 0;
    // Starts writing length bytes from offset to the disk without waiting for them, so that a
    // later Sync() has less left to wait for. A hint only: it reports nothing.
    virtual void StartWriteback(std::int64_t offset, std::int64_t length) = 0;
    virtual std::optional<FileId> Id() = 0;
    // How many names the file has in its file system (hard links).
    virtual std::optional<std::uint64_t> LinkCount() = 0;
    virtual std::optional<Permissions> GetPermissions() = 0;
    // Sets the permission bits to mode, as they are given.
    virtual bool SetPermissions(std::uint32_t mode) = 0;
    // Gives the file owner and group; false when this process may not (only root may give a
    // file away). Clears setuid and setgid, as the system does.
    virtual bool SetOwners(std::uint32_t owner, std::uint32_t group) = 0;
    // Copies this file's extended attributes, its access control list among them, onto
    // destination; true when every one was copied, or there were none. destination comes from
    // the same FileSystem.
    virtual bool CopyExtendedAttributesTo(OpenFile& destination) = 0;
    // When the file's bytes last changed.
    virtual std::optional<FileTime> ChangedAt() = 0;
    // Whether only this process's user or owner of target can have made this file, and no one
    // else may read or change it: a regular file of one name, owned by either of them, closed to
    // everyone else. What a file left beside target must be before its bytes are believed.
    virtual bool IsPrivateFileOf(OpenFile& target) = 0;
    // The holes within the count bytes from offset, in order: stretches that take no room on the
    // disk and read as zeros. None where the file system keeps no holes; nothing on failure.
    virtual std::optional<std::vector<ByteRange>> HolesIn(std::int64_t offset, std::int64_t count) = 0;
    // Gives the room of the count bytes from offset back to the disk, which read as zeros
    // afterwards; false where the file system cannot.
    virtual bool PunchHole(std::int64_t offset, std::int64_t count) = 0;
    // Copies this whole file from its start into destination from its start. destination comes
    // from the same FileSystem. True when every byte was copied. step, when given, is told
    // between pieces.
    virtual bool CopyTo(OpenFile& destination, const CopyStep& step) = 0;
    // Closes now and tells whether the close succeeded. Nothing else may be asked afterwards.
    virtual bool Close() = 0;
};

// Who may open a new file besides its owner. What a run keeps beside a file holds that file's
// bytes, which must not be read by anyone its own permissions keep out, not even in the moment
// before they are narrowed: a descriptor opened then would stay open. A file the user makes is
// as open as the process's defaults (its umask) say.
enum class NewFileReach { OwnerOnly, Default };

// Why CreateNew gave no file.
enum class CreateFailure {
    NameTaken, // something stands at the path already
    Other,
};

// The calls that can fail for a reason a user may act on give it in cause, when they fail; the
// overloads without it are for callers that have nothing to tell.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual EntryKind KindOf(const std::string& path, SystemCause& cause) = 0;
    EntryKind KindOf(const std::string& path)
    {
        SystemCause unasked{};
        return KindOf(path, unasked);
    }
    // What stands at path itself, a link not followed.
    virtual EntryKind EntryKindOf(const std::string& path) = 0;
    // Whether this process may open the file at path for writing, as far as its permissions and
    // attributes tell, without opening it.
    virtual bool MayWrite(const std::string& path, SystemCause& cause) = 0;
    bool MayWrite(const std::string& path)
    {
        SystemCause unasked{};
        return MayWrite(path, unasked);
    }
    // Whether this process may make new files in folder ("" is the current one), as far as
    // its permissions tell without trying; true where the platform can tell only by trying.
    virtual bool MayCreateIn(const std::string& folder, SystemCause& cause) = 0;
    // path with every link in it followed, when it names something; otherwise path as it is.
    virtual std::string ResolvedPath(const std::string& path) = 0;
    // The identity of the file a path names, links followed; nothing when it cannot be looked up.
    virtual std::optional<FileId> IdOf(const std::string& path) = 0;
    // The permissions of the file a path names, links followed; nothing when there is none.
    virtual std::optional<Permissions> PermissionsOf(const std::string& path) = 0;
    // The names in a folder ("" is the current one), without "." and ".."; nothing when it cannot
    // be read.
    virtual std::optional<std::vector<std::string>> NamesIn(const std::string& folder) = 0;
    // The bytes this process may still fill in the file system that holds folder ("" is the
    // current one); nothing when the system would not say.
    virtual std::optional<std::uint64_t> FreeSpaceIn(const std::string& folder) = 0;
    // Now, by the clock file times are taken from: a file changed after this moment never looks
    // older than it.
    virtual FileTime Now() = 0;

    // Removes the name; true when it is gone.
    virtual bool Remove(const std::string& path) = 0;
    // Gives from's file the name to, replacing what stands there; true when it did.
    virtual bool RenameOver(const std::string& from, const std::string& to, SystemCause& cause) = 0;
    bool RenameOver(const std::string& from, const std::string& to)
    {
        SystemCause unasked{};
        return RenameOver(from, to, unasked);
    }
    // Makes lasting on the disk the folder entry that names path, as after a rename.
    virtual bool SyncFolderOf(const std::string& path) = 0;
    // Creates the folder path and every missing folder above it; true when a folder stands there
    // afterwards, whether it was made now or was there already.
    virtual bool CreateFolders(const std::string& path) = 0;

    // Opens an existing regular file, never truncating it, shared as access says; nothing on
    // failure. Anything else found at path (a pipe or a device swapped in after a check) is
    // refused without waiting on it, and so is a link when links says so.
    virtual std::unique_ptr<OpenFile> Open(const std::string& path, Access access, Links links, SystemCause& cause) = 0;
    std::unique_ptr<OpenFile> Open(const std::string& path, Access access, Links links)
    {
        SystemCause unasked{};
        return Open(path, access, links, unasked);
    }
    // Creates path, which must not exist yet (not even as a link to nothing), empty, for reading
    // and writing, unshared, as open as reach says (where the platform has permission bits). On
    // failure nothing, and failure and cause tell why.
    virtual std::unique_ptr<OpenFile> CreateNew(const std::string& path, NewFileReach reach, CreateFailure& failure,
                                                SystemCause& cause) = 0;
    std::unique_ptr<OpenFile> CreateNew(const std::string& path, CreateFailure& failure)
    {
        SystemCause unasked{};
        return CreateNew(path, NewFileReach::OwnerOnly, failure, unasked);
    }
    // As CreateNew, but closed from its birth to everyone but this process's user (see
    // OpenFile::IsPrivateFileOf).
    virtual std::unique_ptr<OpenFile> CreatePrivate(const std::string& path, CreateFailure& failure,
                                                    SystemCause& cause) = 0;
};

// The platform's own implementation: what a program hands the engine, and a wrapper calls
// through to.
FileSystem& PlatformFileSystem();

} // namespace fileio
