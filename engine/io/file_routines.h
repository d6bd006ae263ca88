// The file operations the engine runs on: a small RAII handle and free functions, each going to
// the FileSystem it is given (see file_system.h, which also says what sharing means and
// how paths are spelled).
#pragma once

#include "engine/io/file_system.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fileio {

// True only for an existing regular file (links followed); a folder or a missing path is false.
bool FileExists(FileSystem& files, const std::string& path);
// The same, with the cause when the path could not be looked at (a name too long, a folder on
// the way this process may not search).
bool FileExists(FileSystem& files, const std::string& path, SystemCause& cause);
// True only for a regular file standing at path itself; a link, even to a regular file, is false.
bool IsRegularEntry(FileSystem& files, const std::string& path);

// Whether this process may open the file at path for writing, without opening it.
bool MayWrite(FileSystem& files, const std::string& path);
bool MayWrite(FileSystem& files, const std::string& path, SystemCause& cause);
// Whether new files may be made beside the file path names, links followed: where a run keeps
// its journal or the copy that replaces the file.
bool MayCreateBeside(FileSystem& files, const std::string& path, SystemCause& cause);

// Whether size more bytes fit beside the file path names (links followed), as far as the system
// tells: a file system that would not say is taken to have room.
bool RoomBeside(FileSystem& files, const std::string& path, std::uint64_t size);

// path with every link in it followed, when it names something; otherwise path as it is.
std::string ResolvedPath(FileSystem& files, const std::string& path);

// Removes the name; true when it is gone.
bool RemoveFile(FileSystem& files, const std::string& path);

// Gives from's file the name to, replacing what stands there; true when it did.
bool RenameOver(FileSystem& files, const std::string& from, const std::string& to);

// Flushes to the disk the folder entry that names path, as after a rename.
bool SyncFolderOf(FileSystem& files, const std::string& path);

// The identity of the file a path names, links followed; nothing when it cannot be looked up.
std::optional<FileId> IdOf(FileSystem& files, const std::string& path);

// The permissions of the file a path names, links followed; nothing when there is none.
std::optional<Permissions> PermissionsOf(FileSystem& files, const std::string& path);

class File {
public:
    File() = default;
    // Opens an existing regular file, never truncating it, shared with readers when only read,
    // else unshared; !IsOpen() on failure. Anything else found at path (a pipe or a device
    // swapped in after a check) is refused without waiting on it, and so is a link when links
    // says so.
    static File Open(FileSystem& files, const std::string& path, Access access, Links links = Links::Follow);
    // Creates path, which must not exist yet, empty, for reading and writing, unshared, as open
    // as reach says; !IsOpen() on failure, with failure telling why.
    static File CreateNew(FileSystem& files, const std::string& path, CreateFailure& failure,
                          NewFileReach reach = NewFileReach::OwnerOnly);
    // As CreateNew, closed from its birth to everyone but this process's user.
    static File CreatePrivate(FileSystem& files, const std::string& path, CreateFailure& failure);

    File(File&& other) noexcept = default;
    File& operator=(File&& other) noexcept = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() = default;

    bool IsOpen() const { return file_ != nullptr; }

    // Why the opening failed, while the file is not open; else why its last failed call did.
    SystemCause Cause() const { return file_ ? file_->LastFailure() : cause_; }

    // Moves the position that Write() writes at to the end: the new position, which is the
    // file's length; -1 on failure.
    std::int64_t SeekEnd();

    // Up to count bytes at position; fewer only at the end. -1 on failure.
    std::int64_t ReadAt(void* buffer, std::int64_t count, std::int64_t position);

    // All count bytes at the position (which moves past them), or false.
    bool Write(const void* buffer, std::int64_t count);
    bool WriteAt(const void* buffer, std::int64_t count, std::int64_t position);

    // Makes room on the disk for the count bytes from offset (growing the file to reach them),
    // so later writes there cannot fail for want of space. Holes before offset stay holes.
    bool Reserve(std::int64_t offset, std::int64_t count);
    bool Truncate(std::int64_t length);
    // Flushes the file's data and every detail of it, size and permissions included, to the disk.
    bool Sync();
    // Flushes the file's data and size to the disk: enough for a file that keeps its name.
    bool SyncData();
    // Starts writing length bytes from offset to the disk without waiting for them, so that a
    // later Sync() has less left to wait for. A hint only: it reports nothing.
    void StartWriteback(std::int64_t offset, std::int64_t length);

    // The length the file system gives, the position unmoved; nothing when it cannot be asked.
    std::optional<std::int64_t> Length() const;
    std::optional<FileId> Id() const;
    // How many names the file has (hard links); nothing when it cannot be asked.
    std::optional<std::uint64_t> LinkCount() const;
    std::optional<Permissions> GetPermissions() const;
    // Gives this file model's permission bits, but the setuid, setgid and sticky bits only when
    // this file also has model's owner and group: a copy made by another user must not run as
    // the original's owner.
    bool SetPermissionsLike(const Permissions& model);
    // Gives the file owner and group; false when this process may not. Clears setuid and setgid.
    bool SetOwners(std::uint32_t owner, std::uint32_t group);
    // Copies this file's extended attributes, its access control list among them, onto
    // destination; true when every one was copied, or there were none.
    bool CopyExtendedAttributesTo(File& destination) const;
    // Whether the file was last changed before moment.
    bool ChangedBefore(FileTime moment) const;

    // Whether only this process's user or target's owner can have made this file, closed to
    // everyone else (see OpenFile::IsPrivateFileOf).
    bool IsPrivateFileOf(File& target) const;
    // The holes within the count bytes from offset; none where the file system keeps none.
    std::optional<std::vector<ByteRange>> HolesIn(std::int64_t offset, std::int64_t count) const;
    // Gives the room of the count bytes from offset back to the disk; they read as zeros after.
    bool PunchHole(std::int64_t offset, std::int64_t count);

    // Copies this whole file from its start into destination from its start. True when every
    // byte was copied. step, when given, is told between pieces and may stop the copy.
    bool CopyTo(File& destination, const CopyStep& step = {}) const;

    // Closes now and tells whether the close succeeded; the destructor closes silently. Cause()
    // goes on telling the last failure.
    bool Close();

private:
    std::unique_ptr<OpenFile> file_;
    SystemCause cause_ = SystemCause::Unnamed;
    std::int64_t position_ = 0;
};

} // namespace fileio
