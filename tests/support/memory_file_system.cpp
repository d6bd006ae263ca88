#include "tests/support/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

class MemoryFileSystem::File : public fileio::OpenFile {
public:
    File(MemoryFileSystem& files, Entry entry, bool writable)
        : files_(files), entry_(std::move(entry)), writable_(writable)
    {
        if (writable_)
            files_.writers_.insert(entry_.id);
        else
            ++files_.readers_[entry_.id];
    }
    ~File() override { Close(); }

    // Nothing here fails for a reason the system would name.
    fileio::SystemCause LastFailure() const override { return fileio::SystemCause::Unnamed; }

    std::int64_t ReadAt(void* buffer, std::int64_t count, std::int64_t position) override
    {
        const std::string& bytes = *entry_.bytes;
        if (position < 0 || count < 0)
            return -1;
        if (position >= static_cast<std::int64_t>(bytes.size()))
            return 0;
        const auto n = std::min<std::int64_t>(count, static_cast<std::int64_t>(bytes.size()) - position);
        std::memcpy(buffer, bytes.data() + position, static_cast<std::size_t>(n));
        return n;
    }
    bool WriteAt(const void* buffer, std::int64_t count, std::int64_t position) override
    {
        if (!writable_ || position < 0 || count < 0)
            return false;
        std::string& bytes = *entry_.bytes;
        if (bytes.size() < static_cast<std::size_t>(position + count))
            bytes.resize(static_cast<std::size_t>(position + count), '\0');
        std::memcpy(bytes.data() + position, buffer, static_cast<std::size_t>(count));
        Changed();
        return true;
    }
    std::optional<std::int64_t> Length() override { return static_cast<std::int64_t>(entry_.bytes->size()); }
    bool Reserve(std::int64_t offset, std::int64_t count) override
    {
        if (!writable_)
            return false;
        std::string& bytes = *entry_.bytes;
        bytes.resize(std::max(bytes.size(), static_cast<std::size_t>(offset + count)), '\0');
        return true;
    }
    bool Truncate(std::int64_t length) override
    {
        if (!writable_ || length < 0)
            return false;
        entry_.bytes->resize(static_cast<std::size_t>(length), '\0');
        Changed();
        return true;
    }
    bool Sync() override { return true; }
    bool SyncData() override { return true; }
    void StartWriteback(std::int64_t, std::int64_t) override {}
    std::optional<fileio::FileId> Id() override { return fileio::FileId{1, entry_.id}; }
    std::optional<std::uint64_t> LinkCount() override { return 1; }
    std::optional<fileio::Permissions> GetPermissions() override { return Stored().permissions; }
    bool SetPermissions(std::uint32_t mode) override
    {
        Stored().permissions.mode = mode;
        return true;
    }
    // Owners as root gives them; files in memory have no extended attributes.
    bool SetOwners(std::uint32_t owner, std::uint32_t group) override
    {
        Stored().permissions.owner = owner;
        Stored().permissions.group = group;
        return true;
    }
    bool CopyExtendedAttributesTo(fileio::OpenFile&) override { return true; }
    // One user, and no holes: every file made here is that user's alone.
    bool IsPrivateFileOf(fileio::OpenFile&) override { return (Stored().permissions.mode & 077) == 0; }
    std::optional<std::vector<fileio::ByteRange>> HolesIn(std::int64_t, std::int64_t) override
    {
        return std::vector<fileio::ByteRange>{};
    }
    bool PunchHole(std::int64_t, std::int64_t) override { return false; }
    std::optional<fileio::FileTime> ChangedAt() override { return Stored().changedAt; }
    bool CopyTo(fileio::OpenFile& destination, const fileio::CopyStep& step) override
    {
        const std::string bytes = *entry_.bytes;
        const auto size = static_cast<std::int64_t>(bytes.size());
        return destination.WriteAt(bytes.data(), size, 0) && (!step || step(size, size));
    }
    bool Close() override
    {
        if (closed_)
            return true;
        closed_ = true;
        if (writable_)
            files_.writers_.erase(entry_.id);
        else if (--files_.readers_[entry_.id] == 0)
            files_.readers_.erase(entry_.id);
        return true;
    }

private:
    // The entry as the file system holds it now, found by the file's identity whatever its name.
    Entry& Stored()
    {
        for (auto& [path, entry] : files_.entries_)
            if (entry.id == entry_.id)
                return entry;
        return entry_;
    }
    void Changed() { Stored().changedAt = files_.clock_++; }

    MemoryFileSystem& files_;
    Entry entry_; // shares its bytes with the stored entry
    bool writable_;
    bool closed_ = false;
};

MemoryFileSystem::Entry& MemoryFileSystem::Put(const std::string& path, Entry entry)
{
    entry.id = nextId_++;
    entry.changedAt = clock_++;
    return entries_[path] = std::move(entry);
}

void MemoryFileSystem::AddFile(const std::string& path, std::string bytes)
{
    Entry entry;
    *entry.bytes = std::move(bytes);
    Put(path, std::move(entry));
}

void MemoryFileSystem::AddFolder(const std::string& path)
{
    Entry entry;
    entry.folder = true;
    Put(path, std::move(entry));
}

std::optional<std::string> MemoryFileSystem::Contents(const std::string& path) const
{
    const auto found = entries_.find(path);
    if (found == entries_.end() || found->second.folder)
        return std::nullopt;
    return *found->second.bytes;
}

fileio::EntryKind MemoryFileSystem::KindOf(const std::string& path, fileio::SystemCause&)
{
    const auto found = entries_.find(path);
    if (found == entries_.end())
        return fileio::EntryKind::Missing;
    return found->second.folder ? fileio::EntryKind::Other : fileio::EntryKind::Regular;
}

fileio::EntryKind MemoryFileSystem::EntryKindOf(const std::string& path)
{
    return KindOf(path); // no links here
}

bool MemoryFileSystem::MayWrite(const std::string& path, fileio::SystemCause&)
{
    return KindOf(path) == fileio::EntryKind::Regular;
}

bool MemoryFileSystem::MayCreateIn(const std::string&, fileio::SystemCause&)
{
    return true; // no permissions here
}

std::string MemoryFileSystem::ResolvedPath(const std::string& path)
{
    return path;
}

std::optional<fileio::FileId> MemoryFileSystem::IdOf(const std::string& path)
{
    const auto found = entries_.find(path);
    if (found == entries_.end())
        return std::nullopt;
    return fileio::FileId{1, found->second.id};
}

std::optional<fileio::Permissions> MemoryFileSystem::PermissionsOf(const std::string& path)
{
    const auto found = entries_.find(path);
    if (found == entries_.end())
        return std::nullopt;
    return found->second.permissions;
}

std::optional<std::vector<std::string>> MemoryFileSystem::NamesIn(const std::string& folder)
{
    // Parted from its folder as the platform parts names: on Windows by '\\' too.
    const std::size_t start = folder.empty() ? 0 : folder.size() + 1;
    std::vector<std::string> names;
    for (const auto& [path, entry] : entries_) {
        if (path.size() <= start || !path.starts_with(folder)
            || (start > 0 && fileio::kSeparators.find(path[folder.size()]) == std::string_view::npos))
            continue;
        const std::string name = path.substr(start);
        if (name.find_first_of(fileio::kSeparators) == std::string::npos)
            names.push_back(name);
    }
    return names;
}

fileio::FileTime MemoryFileSystem::Now()
{
    return clock_;
}

bool MemoryFileSystem::Remove(const std::string& path)
{
    return entries_.erase(path) > 0;
}

bool MemoryFileSystem::RenameOver(const std::string& from, const std::string& to, fileio::SystemCause&)
{
    const auto found = entries_.find(from);
    if (found == entries_.end())
        return false;
    Entry entry = std::move(found->second);
    entries_.erase(found);
    entries_[to] = std::move(entry);
    return true;
}

bool MemoryFileSystem::SyncFolderOf(const std::string&)
{
    return true;
}

bool MemoryFileSystem::CreateFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        const auto found = entries_.find(folder);
        if (found == entries_.end())
            AddFolder(folder);
        else if (!found->second.folder)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

std::unique_ptr<fileio::OpenFile> MemoryFileSystem::Open(const std::string& path, fileio::Access access, fileio::Links,
                                                       fileio::SystemCause&)
{
    const auto found = entries_.find(path);
    if (found == entries_.end() || found->second.folder)
        return nullptr;
    const std::uint64_t id = found->second.id;
    if (writers_.contains(id) || (access == fileio::Access::ReadWrite && readers_.contains(id)))
        return nullptr;
    return std::make_unique<File>(*this, found->second, access == fileio::Access::ReadWrite);
}

std::unique_ptr<fileio::OpenFile> MemoryFileSystem::CreateNew(const std::string& path, fileio::NewFileReach reach,
                                                            fileio::CreateFailure& failure, fileio::SystemCause&)
{
    if (entries_.contains(path)) {
        failure = fileio::CreateFailure::NameTaken;
        return nullptr;
    }
    Entry entry;
    if (reach == fileio::NewFileReach::OwnerOnly)
        entry.permissions.mode = 0600;
    return std::make_unique<File>(*this, Put(path, std::move(entry)), true);
}

std::unique_ptr<fileio::OpenFile> MemoryFileSystem::CreatePrivate(const std::string& path,
                                                                fileio::CreateFailure& failure,
                                                                fileio::SystemCause&)
{
    if (entries_.contains(path)) {
        failure = fileio::CreateFailure::NameTaken;
        return nullptr;
    }
    Entry entry;
    entry.permissions.mode = 0600;
    return std::make_unique<File>(*this, Put(path, entry), true);
}

} // namespace testsupport
