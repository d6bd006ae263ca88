#include "engine/io/file_routines.h"

#include "engine/io/side_names.h"

namespace fileio {

bool FileExists(FileSystem& files, const std::string& path)
{
    return files.KindOf(path) == EntryKind::Regular;
}

bool FileExists(FileSystem& files, const std::string& path, SystemCause& cause)
{
    return files.KindOf(path, cause) == EntryKind::Regular;
}

bool IsRegularEntry(FileSystem& files, const std::string& path)
{
    return files.EntryKindOf(path) == EntryKind::Regular;
}

bool MayWrite(FileSystem& files, const std::string& path)
{
    return files.MayWrite(path);
}

bool MayWrite(FileSystem& files, const std::string& path, SystemCause& cause)
{
    return files.MayWrite(path, cause);
}

bool MayCreateBeside(FileSystem& files, const std::string& path, SystemCause& cause)
{
    return files.MayCreateIn(std::string(FolderPart(files.ResolvedPath(path))), cause);
}

bool RoomBeside(FileSystem& files, const std::string& path, std::uint64_t size)
{
    const std::optional<std::uint64_t> free = files.FreeSpaceIn(std::string(FolderPart(files.ResolvedPath(path))));
    return !free || size <= *free;
}

std::string ResolvedPath(FileSystem& files, const std::string& path)
{
    return files.ResolvedPath(path);
}

bool RemoveFile(FileSystem& files, const std::string& path)
{
    return files.Remove(path);
}

bool RenameOver(FileSystem& files, const std::string& from, const std::string& to)
{
    return files.RenameOver(from, to);
}

bool SyncFolderOf(FileSystem& files, const std::string& path)
{
    return files.SyncFolderOf(path);
}

std::optional<FileId> IdOf(FileSystem& files, const std::string& path)
{
    return files.IdOf(path);
}

std::optional<Permissions> PermissionsOf(FileSystem& files, const std::string& path)
{
    return files.PermissionsOf(path);
}

File File::Open(FileSystem& files, const std::string& path, Access access, Links links)
{
    File file;
    file.file_ = files.Open(path, access, links, file.cause_);
    return file;
}

File File::CreateNew(FileSystem& files, const std::string& path, CreateFailure& failure, NewFileReach reach)
{
    File file;
    file.file_ = files.CreateNew(path, reach, failure, file.cause_);
    return file;
}

File File::CreatePrivate(FileSystem& files, const std::string& path, CreateFailure& failure)
{
    File file;
    file.file_ = files.CreatePrivate(path, failure, file.cause_);
    return file;
}

std::int64_t File::SeekEnd()
{
    const std::optional<std::int64_t> length = file_->Length();
    if (!length)
        return -1;
    position_ = *length;
    return position_;
}

std::int64_t File::ReadAt(void* buffer, std::int64_t count, std::int64_t position)
{
    return file_->ReadAt(buffer, count, position);
}

bool File::Write(const void* buffer, std::int64_t count)
{
    if (!file_->WriteAt(buffer, count, position_))
        return false;
    position_ += count;
    return true;
}

bool File::WriteAt(const void* buffer, std::int64_t count, std::int64_t position)
{
    return file_->WriteAt(buffer, count, position);
}

bool File::Reserve(std::int64_t offset, std::int64_t count)
{
    return file_->Reserve(offset, count);
}

bool File::Truncate(std::int64_t length)
{
    return file_->Truncate(length);
}

bool File::Sync()
{
    return file_->Sync();
}

bool File::SyncData()
{
    return file_->SyncData();
}

void File::StartWriteback(std::int64_t offset, std::int64_t length)
{
    file_->StartWriteback(offset, length);
}

std::optional<std::int64_t> File::Length() const
{
    return file_->Length();
}

std::optional<FileId> File::Id() const
{
    return file_->Id();
}

std::optional<std::uint64_t> File::LinkCount() const
{
    return file_->LinkCount();
}

std::optional<Permissions> File::GetPermissions() const
{
    return file_->GetPermissions();
}

bool File::SetPermissionsLike(const Permissions& model)
{
    const std::optional<Permissions> own = file_->GetPermissions();
    if (!own)
        return false;
    const bool sameOwners = own->owner == model.owner && own->group == model.group;
    return file_->SetPermissions(sameOwners ? model.mode : model.mode & 0777);
}

bool File::SetOwners(std::uint32_t owner, std::uint32_t group)
{
    return file_->SetOwners(owner, group);
}

bool File::CopyExtendedAttributesTo(File& destination) const
{
    return file_->CopyExtendedAttributesTo(*destination.file_);
}

bool File::ChangedBefore(FileTime moment) const
{
    const std::optional<FileTime> changed = file_->ChangedAt();
    return changed && *changed < moment;
}

bool File::IsPrivateFileOf(File& target) const
{
    return file_->IsPrivateFileOf(*target.file_);
}

std::optional<std::vector<ByteRange>> File::HolesIn(std::int64_t offset, std::int64_t count) const
{
    return file_->HolesIn(offset, count);
}

bool File::PunchHole(std::int64_t offset, std::int64_t count)
{
    return file_->PunchHole(offset, count);
}

bool File::CopyTo(File& destination, const CopyStep& step) const
{
    return file_->CopyTo(*destination.file_, step);
}

bool File::Close()
{
    if (!file_)
        return true;
    const bool closed = file_->Close();
    cause_ = file_->LastFailure();
    file_.reset();
    return closed;
}

} // namespace fileio
