// The file operations the engine runs on: a thin, RAII layer over POSIX.
//
// "Without sharing" means here: every File takes an exclusive, non-blocking advisory lock
// (flock) on opening, and an opening that cannot get it fails. Locks belong to the open file,
// so a second opening of the same file fails in this process too.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <optional>
#include <string>

namespace fileio {

// True only for an existing regular file (links followed); a folder or a missing path is false.
bool FileExists(const std::string& path);

// True when something stands at path that is not a regular file (links followed): a folder, a
// device, a pipe, a socket. Nothing there, or a link to nothing, is false.
bool IsNonRegular(const std::string& path);

// path with every link in it followed, when it names something; otherwise path as it is.
std::string ResolvedPath(const std::string& path);

// Removes the name; true when it is gone.
bool DeleteFile(const std::string& path);

// Gives from's file the name to, replacing what stands there; true when it did.
bool Rename(const std::string& from, const std::string& to);

// Flushes to the disk the folder entry that names path, as after a rename.
bool SyncFolderOf(const std::string& path);

// What tells two paths apart whatever their spelling: links, "./a" and "a" meet here.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

// The identity of the file a path names, links followed; nothing when it cannot be looked up.
std::optional<FileId> IdOf(const std::string& path);

// Who owns a file and its permission bits (the low 12 bits of its mode).
struct Permissions {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// The permissions of the file a path names, links followed; nothing when there is none.
std::optional<Permissions> PermissionsOf(const std::string& path);

enum class Access { Read, ReadWrite };

class File {
public:
    File() = default;
    // Opens an existing regular file, never truncating it, and locks it; !IsOpen() on failure.
    // Anything else found at path (a pipe or a device swapped in after a check) is refused
    // without waiting on it.
    static File Open(const std::string& path, Access access);
    // Creates path, which must not exist yet, empty, for reading and writing, and locks it;
    // !IsOpen() on failure, with errno telling why (EEXIST: the name is taken).
    static File CreateNew(const std::string& path);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool IsOpen() const { return descriptor_ >= 0; }

    // The new position, which is the file's length; -1 on failure.
    std::int64_t SeekEnd();
    bool Seek(std::int64_t position);

    // Up to count bytes at the current position; fewer only at the end. -1 on failure.
    std::int64_t Read(void* buffer, std::int64_t count);
    // Up to count bytes at position, the current position unmoved; fewer only at the end.
    std::int64_t ReadAt(void* buffer, std::int64_t count, std::int64_t position);

    // All count bytes, or false.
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
    std::optional<Permissions> GetPermissions() const;
    // Gives this file model's permission bits, but the setuid, setgid and sticky bits only when
    // this file also has model's owner and group: a copy made by another user must not run as
    // the original's owner.
    bool SetPermissionsLike(const Permissions& model);
    // Whether the file was last changed before moment.
    bool ChangedBefore(const timespec& moment) const;

    // Copies this whole file from its start into destination from its start, moving neither
    // file's position. True when every byte was copied.
    bool CopyTo(File& destination) const;

    // Closes now and tells whether the close succeeded; the destructor closes silently.
    bool Close();

private:
    explicit File(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

} // namespace fileio
