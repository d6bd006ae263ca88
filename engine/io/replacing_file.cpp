#include "engine/io/replacing_file.h"

#include "engine/io/side_names.h"
#include "engine/io/ending_signals.h"

#include <string_view>

namespace fileio {
namespace {

constexpr std::string_view kTailLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTailLength = 6;
constexpr int kNameAttempts = 100;

// What every temporary name for a destination begins with: then comes the random tail.
std::string StemFor(std::string_view destination)
{
    return SideStem(destination, 1 + kTailLength) + ".";
}

// Removes the file at path when it is a regular file changed before moment that no one holds:
// the temporary file of a run that is over. One that a running program still writes is locked.
// Only a regular file is opened, and never through a link: anyone may put a name of our pattern
// into a shared folder, and opening a device or a pipe it leads to can have effects of its own.
void RemoveIfAbandoned(FileSystem& files, const std::string& path, FileTime moment)
{
    if (files.EntryKindOf(path) != EntryKind::Regular)
        return;
    const File leftover = File::Open(files, path, Access::Read, Links::Refuse);
    if (!leftover.IsOpen() || !leftover.ChangedBefore(moment))
        return;
    // Still the file that was opened: a name swapped in meanwhile belongs to someone else.
    if (const std::optional<FileId> id = leftover.Id(); id && files.IdOf(path) == id)
        files.Remove(path);
}

} // namespace

void ReplacingFile::RemoveLeftoversFor(FileSystem& files, const std::string& destination)
{
    const FileTime now = files.Now();
    const std::string folder(FolderPart(destination));
    const std::optional<std::vector<std::string>> names = files.NamesIn(folder);
    if (!names)
        return;
    for (const std::string& name : *names)
        if (ReplacingFile::IsTemporaryNameFor(name, destination))
            RemoveIfAbandoned(files, folder + name, now);
}

// Links are followed, as by every other opening of a path: a link named as the destination stays
// a link (replacing it would remove a name no run of ours made, /dev/stdout for one).
ReplacingFile::ReplacingFile(FileSystem& files, const std::string& destination)
    : files_(files), destination_(files.ResolvedPath(destination))
{
    if (NamePart(destination_).empty() || Refused())
        return;
    const std::optional<Permissions> replaced = files_.PermissionsOf(destination_);
    if (!replaced && files_.KindOf(destination_, cause_) != EntryKind::Missing)
        return;
    const File source = replaced ? File::Open(files_, destination_, Access::Read) : File();
    Open(replaced, source, false);
}

ReplacingFile::ReplacingFile(FileSystem& files, const std::string& destination, const File& model)
    : files_(files), destination_(destination), nameOnly_(true)
{
    const std::optional<Permissions> permissions = model.GetPermissions();
    if (!permissions)
        cause_ = model.Cause();
    if (NamePart(destination_).empty() || Refused() || !permissions)
        return;
    Open(permissions, model, true);
}

bool ReplacingFile::Refused() const
{
    if (!nameOnly_)
        return files_.KindOf(destination_) == EntryKind::Other;
    const EntryKind kind = files_.EntryKindOf(destination_);
    return kind == EntryKind::Other || kind == EntryKind::Unreadable;
}

void ReplacingFile::Open(const std::optional<Permissions>& original, const File& source, bool isCopy)
{
    RemoveLeftoversFor(files_, destination_);
    const std::string stem = std::string(FolderPart(destination_)) + StemFor(destination_);
    {
        // Noted as soon as it is made, with no signal in between to end the process unnoted.
        const EndingSignalsHeld held;
        for (int attempt = 0; attempt < kNameAttempts && !file_.IsOpen(); ++attempt) {
            temporary_ = stem + RandomTail(kTailLetters, kTailLength);
            CreateFailure failure = CreateFailure::Other;
            // Owner-only until it takes after the file it replaces: it is to hold that file's bytes.
            file_ = File::CreateNew(files_, temporary_, failure,
                                    original ? NewFileReach::OwnerOnly : NewFileReach::Default);
            if (!file_.IsOpen() && failure != CreateFailure::NameTaken)
                break;
        }
        if (file_.IsOpen())
            NoteTemporaryFile(temporary_.c_str());
        else
            cause_ = file_.Cause();
    }
    if (!file_.IsOpen() || !original)
        return;
    // Owners first: giving them clears setuid and setgid, which the bits then set again. Only
    // root may give a file away; anyone else's new file stays theirs.
    file_.SetOwners(original->owner, original->group);
    Permissions model = *original;
    if (isCopy) {
        droppedSetIdBits_ = (model.mode & 06000) != 0;
        model.mode &= ~std::uint32_t{06000};
    }
    bool given = file_.SetPermissionsLike(model);
    // The access list would let in whom the bits alone keep out, and its mask stands in the group
    // bits: without it the file is opened to its owner only.
    if (given && !(source.IsOpen() && source.CopyExtendedAttributesTo(file_)))
        given = file_.SetPermissionsLike({model.mode & 0700, model.owner, model.group});
    if (!given) {
        cause_ = file_.Cause();
        files_.Remove(temporary_);
        ForgetTemporaryFile(temporary_.c_str());
        file_.Close();
    }
}

ReplacingFile::~ReplacingFile()
{
    if (committed_ || !file_.IsOpen())
        return;
    // Removed while still held, so no other run takes it for a leftover of its own meanwhile.
    if (const std::optional<FileId> id = file_.Id(); id && files_.IdOf(temporary_) == id)
        files_.Remove(temporary_);
    ForgetTemporaryFile(temporary_.c_str());
}

bool ReplacingFile::Commit()
{
    // What stands at destination is looked at again: a pipe or a device put there since the
    // start must not be replaced either.
    if (!file_.IsOpen())
        return false;
    if (!file_.Sync()) {
        cause_ = file_.Cause();
        return false;
    }
    if (Refused() || !files_.RenameOver(temporary_, destination_, cause_))
        return false;
    committed_ = true;
    ForgetTemporaryFile(temporary_.c_str());
    const bool durable = files_.SyncFolderOf(destination_);
    // Its bytes are on the disk already, so a failing close loses nothing.
    file_.Close();
    return durable;
}

bool ReplacingFile::IsTemporaryNameFor(const std::string& name, const std::string& destination)
{
    const std::string stem = StemFor(destination);
    return name.size() == stem.size() + kTailLength && name.starts_with(stem)
        && name.find_first_not_of(kTailLetters, stem.size()) == std::string::npos;
}

} // namespace fileio
