// The file operations the engine runs on: a thin, RAII layer over POSIX.
//
// "Without sharing" means here: every File takes an exclusive, non-blocking advisory lock
// (flock) on opening, and an opening that cannot get it fails. Locks belong to the open file,
// so a second opening of the same file fails in this process too.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace fileio {

// True only for an existing regular file (links followed); a folder or a missing path is false.
bool FileExists(const std::string& path);

// Removes the file; true when it is gone.
bool DeleteFile(const std::string& path);

// Creates an empty file at path, replacing one there, and closes it at once.
bool CreateEmptyFile(const std::string& path);

// What tells two paths apart whatever their spelling: links, "./a" and "a" meet here.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

// The identity of the file a path names, links followed; nothing when it cannot be looked up.
std::optional<FileId> IdOf(const std::string& path);

// Copies source to destination, replacing it. The copy is written under a temporary name
// beside destination, flushed, given source's permission bits and only then renamed over
// destination, so a failed copy leaves whatever stood at destination as it was.
bool CopyFileReplacing(const std::string& source, const std::string& destination);

enum class Access { Read, Write, ReadWrite };

class File {
public:
    File() = default;
    // Opens an existing file, never truncating it, and locks it; !IsOpen() on failure.
    static File Open(const std::string& path, Access access);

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

    // Makes room on the disk for the file to be length bytes long (growing it to that length),
    // so later writes below length cannot fail for want of space.
    bool Reserve(std::int64_t length);
    bool Truncate(std::int64_t length);
    // Flushes the file's data and size to the disk.
    bool Sync();
    // Starts writing length bytes from offset to the disk without waiting for them, so that a
    // later Sync() has less left to wait for. A hint only: it reports nothing.
    void StartWriteback(std::int64_t offset, std::int64_t length);

    std::optional<FileId> Id() const;

    // Closes now and tells whether the close succeeded; the destructor closes silently.
    bool Close();

private:
    explicit File(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

} // namespace fileio
