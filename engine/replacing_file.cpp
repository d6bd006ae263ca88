#include "replacing_file.h"

#include <dirent.h>
#include <limits.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <random>
#include <string_view>

namespace fileio {
namespace {

constexpr std::string_view kPrefix = ".torvex2-";
constexpr std::string_view kTailLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTailLength = 6;
constexpr int kNameAttempts = 100;

// The path up to and including its last slash, and the name after it.
std::string_view FolderPart(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view NamePart(std::string_view path)
{
    return path.substr(FolderPart(path).size());
}

// What every temporary name for a destination called name begins with. A long name is cut so
// that the whole temporary name still fits the file system's limit on one name.
std::string StemFor(std::string_view name)
{
    const std::size_t room = NAME_MAX - kPrefix.size() - 1 - kTailLength;
    return std::string(kPrefix) + std::string(name.substr(0, room)) + ".";
}

std::string RandomTail()
{
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, kTailLetters.size() - 1);
    std::string tail(kTailLength, ' ');
    for (char& c : tail)
        c = kTailLetters[letter(random)];
    return tail;
}

// Removes the file at path when it is a regular file changed before moment that no one holds:
// the temporary file of a run that is over. One that a running program still writes is locked.
void RemoveIfAbandoned(const std::string& path, const timespec& moment)
{
    const File leftover = File::Open(path, Access::Read);
    if (!leftover.IsOpen() || !leftover.ChangedBefore(moment))
        return;
    // Still the file that was opened: a name swapped in meanwhile belongs to someone else.
    if (const std::optional<FileId> id = leftover.Id(); id && IdOf(path) == id)
        DeleteFile(path);
}

void RemoveLeftovers(const std::string& destination)
{
    // The coarse clock, which file times are taken from: a file made after this moment never
    // looks older than it.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const std::string folder(FolderPart(destination));
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries.get())) {
        if (ReplacingFile::IsTemporaryNameFor(entry->d_name, destination))
            RemoveIfAbandoned(folder + entry->d_name, now);
    }
}

} // namespace

// Links are followed, as by every other opening of a path: a link named as the destination stays
// a link (replacing it would remove a name no run of ours made, /dev/stdout for one).
ReplacingFile::ReplacingFile(const std::string& destination) : destination_(ResolvedPath(destination))
{
    if (NamePart(destination_).empty() || IsNonRegular(destination_))
        return;
    const std::optional<Permissions> replaced = PermissionsOf(destination_);
    if (!replaced && errno != ENOENT)
        return;
    Open(replaced);
}

ReplacingFile::ReplacingFile(const std::string& destination, const File& model)
    : destination_(ResolvedPath(destination))
{
    const std::optional<Permissions> permissions = model.GetPermissions();
    if (NamePart(destination_).empty() || IsNonRegular(destination_) || !permissions)
        return;
    Open(permissions);
}

void ReplacingFile::Open(const std::optional<Permissions>& permissions)
{
    RemoveLeftovers(destination_);
    const std::string stem = std::string(FolderPart(destination_)) + StemFor(NamePart(destination_));
    for (int attempt = 0; attempt < kNameAttempts && !file_.IsOpen(); ++attempt) {
        temporary_ = stem + RandomTail();
        file_ = File::CreateNew(temporary_);
        if (!file_.IsOpen() && errno != EEXIST)
            break;
    }
    if (file_.IsOpen() && permissions && !file_.SetPermissionsLike(*permissions)) {
        DeleteFile(temporary_);
        file_.Close();
    }
}

ReplacingFile::~ReplacingFile()
{
    if (committed_ || !file_.IsOpen())
        return;
    // Removed while still held, so no other run takes it for a leftover of its own meanwhile.
    if (const std::optional<FileId> id = file_.Id(); id && IdOf(temporary_) == id)
        DeleteFile(temporary_);
}

bool ReplacingFile::Commit()
{
    // What stands at destination is looked at again: a pipe or a device put there since the
    // start must not be replaced either.
    if (!file_.IsOpen() || !file_.Sync() || IsNonRegular(destination_) || !Rename(temporary_, destination_))
        return false;
    committed_ = true;
    const bool durable = SyncFolderOf(destination_);
    // Its bytes are on the disk already, so a failing close loses nothing.
    file_.Close();
    return durable;
}

bool ReplacingFile::IsTemporaryNameFor(const std::string& name, const std::string& destination)
{
    const std::string stem = StemFor(NamePart(destination));
    return name.size() == stem.size() + kTailLength && name.starts_with(stem)
        && name.find_first_not_of(kTailLetters, stem.size()) == std::string::npos;
}

} // namespace fileio
