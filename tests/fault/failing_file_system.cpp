// The seam behind fault_seam.h that runs on every platform: a FileSystem that wraps the
// platform's own and is the current one for the whole test program. Armed, it journals every
// call of the interface and fails the chosen one as the real one would fail, without making it.
#include "tests/fault/fault_journal.h"
#include "engine/io/file_system.h"

#include <filesystem>

namespace faultseam {
namespace {

using fileio::Access;
using fileio::CreateFailure;
using fileio::EntryKind;
using fileio::FileId;
using fileio::FileTime;
using fileio::OpenFile;
using fileio::Permissions;
using fileio::SystemCause;

std::size_t& openFiles()
{
    static std::size_t count = 0;
    return count;
}

// Runs call through to the real one unless the journal makes this one fail; failure is then
// what the call gives back, and it is noted when the real call fails too.
template <typename Call, typename Result, typename IsFailure>
Result Through(Kind kind, const char* function, const std::string& path, Result failure, IsFailure isFailure,
               Call call, const std::string& source = {})
{
    if (Fails(kind, function, path, source))
        return failure;
    Result result = call();
    return Settle(std::move(result), isFailure(result));
}

const auto kFalse = [](bool done) { return !done; };
const auto kNothing = [](const auto& result) { return !result; };

// The cause a failure of each kind gives, as the errno the link seam sets for it would name.
SystemCause CauseOf(Kind kind)
{
    switch (kind) {
    case Kind::Stat:
    case Kind::Open:
    case Kind::Chmod: return SystemCause::PermissionDenied;
    case Kind::Write:
    case Kind::Reserve:
    case Kind::Rename: return SystemCause::NoSpace;
    case Kind::Read:
    case Kind::Truncate:
    case Kind::Writeback:
    case Kind::Sync:
    case Kind::Copy:
    case Kind::Unlink:
    case Kind::Close: return SystemCause::InputOutput;
    case Kind::Lock:
    case Kind::Seek: return SystemCause::Unnamed;
    }
    return SystemCause::Unnamed;
}

// Through, for a call of a path that gives its cause: an injected failure gives the one a real
// failure of its kind would.
template <typename Call, typename Result, typename IsFailure>
Result WithCause(Kind kind, const char* function, const std::string& path, Result failure, IsFailure isFailure,
                 SystemCause& cause, Call call, const std::string& source = {})
{
    bool injected = true;
    Result result = Through(kind, function, path, std::move(failure), isFailure, [&] {
        injected = false;
        return call();
    }, source);
    if (injected)
        cause = CauseOf(kind);
    return result;
}

class FailingFile final : public OpenFile {
public:
    FailingFile(std::unique_ptr<OpenFile> real, std::string path) : real_(std::move(real)), path_(std::move(path))
    {
        ++openFiles();
    }
    ~FailingFile() override
    {
        if (real_)
            Close();
    }

    SystemCause LastFailure() const override { return failure_; }

    std::int64_t ReadAt(void* buffer, std::int64_t count, std::int64_t position) override
    {
        return Tracked(Kind::Read, "ReadAt", path_, std::int64_t{-1}, [](std::int64_t got) { return got < 0; },
                       [&] { return real_->ReadAt(buffer, count, position); });
    }
    bool WriteAt(const void* buffer, std::int64_t count, std::int64_t position) override
    {
        return Tracked(Kind::Write, "WriteAt", path_, false, kFalse,
                       [&] { return real_->WriteAt(buffer, count, position); });
    }
    std::optional<std::int64_t> Length() override
    {
        return Tracked(Kind::Stat, "Length", path_, std::optional<std::int64_t>(), kNothing,
                       [&] { return real_->Length(); });
    }
    bool Reserve(std::int64_t offset, std::int64_t count) override
    {
        return Tracked(Kind::Reserve, "Reserve", path_, false, kFalse, [&] { return real_->Reserve(offset, count); });
    }
    bool Truncate(std::int64_t length) override
    {
        return Tracked(Kind::Truncate, "Truncate", path_, false, kFalse, [&] { return real_->Truncate(length); });
    }
    bool Sync() override { return Tracked(Kind::Sync, "Sync", path_, false, kFalse, [&] { return real_->Sync(); }); }
    bool SyncData() override
    {
        return Tracked(Kind::Sync, "SyncData", path_, false, kFalse, [&] { return real_->SyncData(); });
    }
    // A hint that reports nothing: a failure of it only goes unmade.
    void StartWriteback(std::int64_t offset, std::int64_t length) override
    {
        if (!Fails(Kind::Writeback, "StartWriteback", path_))
            real_->StartWriteback(offset, length);
    }
    std::optional<FileId> Id() override
    {
        return Tracked(Kind::Stat, "Id", path_, std::optional<FileId>(), kNothing, [&] { return real_->Id(); });
    }
    std::optional<std::uint64_t> LinkCount() override
    {
        return Tracked(Kind::Stat, "LinkCount", path_, std::optional<std::uint64_t>(), kNothing,
                       [&] { return real_->LinkCount(); });
    }
    std::optional<Permissions> GetPermissions() override
    {
        return Tracked(Kind::Stat, "GetPermissions", path_, std::optional<Permissions>(), kNothing,
                       [&] { return real_->GetPermissions(); });
    }
    bool SetPermissions(std::uint32_t mode) override
    {
        return Tracked(Kind::Chmod, "SetPermissions", path_, false, kFalse,
                       [&] { return real_->SetPermissions(mode); });
    }
    bool SetOwners(std::uint32_t owner, std::uint32_t group) override
    {
        return Tracked(Kind::Chmod, "SetOwners", path_, false, kFalse, [&] { return real_->SetOwners(owner, group); });
    }
    bool CopyExtendedAttributesTo(OpenFile& destination) override
    {
        auto& failing = static_cast<FailingFile&>(destination);
        return Tracked(Kind::Chmod, "CopyExtendedAttributesTo", failing.path_, false, kFalse,
                       [&] { return real_->CopyExtendedAttributesTo(*failing.real_); });
    }
    std::optional<FileTime> ChangedAt() override
    {
        return Tracked(Kind::Stat, "ChangedAt", path_, std::optional<FileTime>(), kNothing,
                       [&] { return real_->ChangedAt(); });
    }
    bool IsPrivateFileOf(OpenFile& target) override
    {
        auto& failing = static_cast<FailingFile&>(target);
        return Tracked(Kind::Stat, "IsPrivateFileOf", path_, false, kFalse,
                       [&] { return real_->IsPrivateFileOf(*failing.real_); });
    }
    std::optional<std::vector<fileio::ByteRange>> HolesIn(std::int64_t offset, std::int64_t count) override
    {
        return Tracked(Kind::Seek, "HolesIn", path_, std::optional<std::vector<fileio::ByteRange>>(), kNothing,
                       [&] { return real_->HolesIn(offset, count); });
    }
    bool PunchHole(std::int64_t offset, std::int64_t count) override
    {
        return Tracked(Kind::Reserve, "PunchHole", path_, false, kFalse,
                       [&] { return real_->PunchHole(offset, count); });
    }
    bool CopyTo(OpenFile& destination, const fileio::CopyStep& step) override
    {
        auto& failing = static_cast<FailingFile&>(destination);
        return Tracked(Kind::Copy, "CopyTo", failing.path_, false, kFalse,
                       [&] { return real_->CopyTo(*failing.real_, step); });
    }
    // The file is closed whether or not the close is made to fail, as on Linux.
    bool Close() override
    {
        const bool inject = Fails(Kind::Close, "Close", path_);
        const bool closed = real_->Close();
        if (inject || !closed)
            failure_ = inject ? CauseOf(Kind::Close) : real_->LastFailure();
        real_.reset();
        --openFiles();
        return inject ? false : Settle(closed, !closed);
    }

private:
    // Through, keeping the cause of a failure: the one its kind gives when injected, else the
    // real file's.
    template <typename Call, typename Result, typename IsFailure>
    Result Tracked(Kind kind, const char* function, const std::string& path, Result failure, IsFailure isFailure,
                   Call call)
    {
        bool injected = true;
        Result result = Through(kind, function, path, std::move(failure), isFailure, [&] {
            injected = false;
            return call();
        });
        if (isFailure(result))
            failure_ = injected ? CauseOf(kind) : real_->LastFailure();
        return result;
    }

    std::unique_ptr<OpenFile> real_;
    std::string path_;
    SystemCause failure_ = SystemCause::Unnamed;
};

std::unique_ptr<OpenFile> Wrapped(std::unique_ptr<OpenFile> real, const std::string& path)
{
    if (!real)
        return nullptr;
    return std::make_unique<FailingFile>(std::move(real), path);
}

class FailingFileSystem final : public fileio::FileSystem {
public:
    EntryKind KindOf(const std::string& path, SystemCause& cause) override
    {
        return WithCause(Kind::Stat, "KindOf", path, EntryKind::Unreadable,
                         [](EntryKind kind) { return kind == EntryKind::Unreadable; }, cause,
                         [&] { return real().KindOf(path, cause); });
    }
    EntryKind EntryKindOf(const std::string& path) override
    {
        return Through(Kind::Stat, "EntryKindOf", path, EntryKind::Unreadable,
                       [](EntryKind kind) { return kind == EntryKind::Unreadable; },
                       [&] { return real().EntryKindOf(path); });
    }
    bool MayWrite(const std::string& path, SystemCause& cause) override
    {
        return WithCause(Kind::Stat, "MayWrite", path, false, kFalse, cause, [&] { return real().MayWrite(path, cause); });
    }
    bool MayCreateIn(const std::string& folder, SystemCause& cause) override
    {
        return WithCause(Kind::Stat, "MayCreateIn", folder, false, kFalse, cause,
                         [&] { return real().MayCreateIn(folder, cause); });
    }
    std::string ResolvedPath(const std::string& path) override { return real().ResolvedPath(path); }
    std::optional<FileId> IdOf(const std::string& path) override
    {
        return Through(Kind::Stat, "IdOf", path, std::optional<FileId>(), kNothing, [&] { return real().IdOf(path); });
    }
    std::optional<Permissions> PermissionsOf(const std::string& path) override
    {
        return Through(Kind::Stat, "PermissionsOf", path, std::optional<Permissions>(), kNothing,
                       [&] { return real().PermissionsOf(path); });
    }
    std::optional<std::vector<std::string>> NamesIn(const std::string& folder) override
    {
        return Through(Kind::Open, "NamesIn", folder, std::optional<std::vector<std::string>>(), kNothing,
                       [&] { return real().NamesIn(folder); });
    }
    std::optional<std::uint64_t> FreeSpaceIn(const std::string& folder) override
    {
        return Through(Kind::Stat, "FreeSpaceIn", folder, std::optional<std::uint64_t>(), kNothing,
                       [&] { return real().FreeSpaceIn(folder); });
    }
    FileTime Now() override { return real().Now(); }
    bool Remove(const std::string& path) override
    {
        return Through(Kind::Unlink, "Remove", path, false, kFalse, [&] { return real().Remove(path); });
    }
    bool RenameOver(const std::string& from, const std::string& to, SystemCause& cause) override
    {
        return WithCause(Kind::Rename, "RenameOver", to, false, kFalse, cause,
                         [&] { return real().RenameOver(from, to, cause); }, from);
    }
    // Journaled as a flush of the folder itself, as the file's flushes are.
    bool SyncFolderOf(const std::string& path) override
    {
        return Through(Kind::Sync, "SyncFolderOf", std::filesystem::path(path).parent_path().string(), false, kFalse,
                       [&] { return real().SyncFolderOf(path); });
    }
    bool CreateFolders(const std::string& path) override
    {
        return Through(Kind::Write, "CreateFolders", path, false, kFalse, [&] { return real().CreateFolders(path); });
    }
    std::unique_ptr<OpenFile> Open(const std::string& path, Access access, fileio::Links links,
                                   SystemCause& cause) override
    {
        if (Fails(Kind::Open, "Open", path)) {
            cause = CauseOf(Kind::Open);
            return nullptr;
        }
        return Settled(Wrapped(real().Open(path, access, links, cause), path));
    }
    std::unique_ptr<OpenFile> CreateNew(const std::string& path, fileio::NewFileReach reach, CreateFailure& failure,
                                        SystemCause& cause) override
    {
        if (Fails(Kind::Open, "CreateNew", path)) {
            failure = CreateFailure::Other;
            cause = CauseOf(Kind::Open);
            return nullptr;
        }
        return Settled(Wrapped(real().CreateNew(path, reach, failure, cause), path));
    }
    std::unique_ptr<OpenFile> CreatePrivate(const std::string& path, CreateFailure& failure,
                                            SystemCause& cause) override
    {
        if (Fails(Kind::Open, "CreatePrivate", path)) {
            failure = CreateFailure::Other;
            cause = CauseOf(Kind::Open);
            return nullptr;
        }
        return Settled(Wrapped(real().CreatePrivate(path, failure, cause), path));
    }

private:
    static fileio::FileSystem& real() { return fileio::PlatformFileSystem(); }
    static std::unique_ptr<OpenFile> Settled(std::unique_ptr<OpenFile> file)
    {
        if (!file)
            NoteFailure();
        return file;
    }
};

FailingFileSystem failing;

} // namespace

fileio::FileSystem& Files()
{
    return failing;
}

std::size_t OpenFiles()
{
    return openFiles();
}

} // namespace faultseam
