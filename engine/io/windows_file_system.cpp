// The file system on Windows. Paths come in as UTF-8 and are widened to UTF-16; one too long
// for the old limit gets the "\\?\" prefix. Sharing is the share mode: a file opened for
// reading lets others read it too, one opened for writing or created lets no one else read or
// write it while it is open; FILE_SHARE_DELETE is always given, so that the holder can still
// remove or rename the file's name, as it can on POSIX, where the lock does not keep a name
// either. Windows has no permission bits: every file gets the default access of its
// folder, and Permissions are empty.
#include "engine/io/windows_api.h"

#include "engine/io/file_system.h"
#include "engine/io/wide_text.h"
#include "engine/io/windows_private_files.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace fileio {
namespace {

// Room under MAX_PATH for the name of a file made in a folder of that length.
constexpr std::size_t kPlainPathLimit = MAX_PATH - 12;
constexpr FileTime kTimeSlack = 2'000'000'000;
// What one ReadFile or WriteFile moves at most.
constexpr std::int64_t kLargestTransfer = 1 << 30;

// The path as Windows takes it. A path not valid as UTF-8 becomes empty, which names nothing.
std::wstring WindowsPath(const std::string& path)
{
    std::wstring wide = WidenedExactly(path);
    if (wide.size() < kPlainPathLimit || wide.starts_with(L"\\\\?\\"))
        return wide;
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return wide;
    std::wstring full(size, L'\0');
    full.resize(::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The cause of the failure GetLastError() tells, taken at once: any later call may change it.
SystemCause CauseNow()
{
    return CauseOfError(::GetLastError());
}

// Why a file could not be opened for writing or replaced: Windows refuses a file marked read-only
// as it refuses one it denies access to, and the mark is what the user can change.
SystemCause WritingCauseNow(const std::string& path)
{
    const DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = ::GetFileAttributesW(WindowsPath(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return SystemCause::ReadOnly;
    }
    return CauseOfError(error);
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WindowsPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A handle that closes itself.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (IsOpen())
            ::CloseHandle(handle_);
    }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Opens what stands at path, links followed, only to look at it: a folder too, and a file that
// someone holds unshared, since asking for no access to the bytes conflicts with no share mode.
Handle LookAt(const std::string& path)
{
    return Handle(::CreateFileW(WindowsPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information {};
    if (!::GetFileInformationByHandle(handle, &information))
        return std::nullopt;
    return information;
}

FileId IdIn(const BY_HANDLE_FILE_INFORMATION& information)
{
    return FileId{information.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

// File times count 100-nanosecond steps from 1601.
FileTime Nanoseconds(const FILETIME& moment)
{
    return static_cast<FileTime>((static_cast<std::uint64_t>(moment.dwHighDateTime) << 32) | moment.dwLowDateTime) * 100;
}

bool SetEndOfFile(HANDLE handle, std::int64_t length)
{
    FILE_END_OF_FILE_INFO end {};
    end.EndOfFile.QuadPart = length;
    return ::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end);
}

OVERLAPPED At(std::int64_t position)
{
    OVERLAPPED at {};
    at.Offset = static_cast<DWORD>(position & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    return at;
}

// A handle opened without FILE_FLAG_OVERLAPPED reads and writes at the OVERLAPPED's offset and
// waits for it; it moves the file pointer too, which nothing here uses.
class WindowsFile final : public OpenFile {
public:
    explicit WindowsFile(HANDLE handle) : handle_(handle) {}
    WindowsFile(const WindowsFile&) = delete;
    WindowsFile& operator=(const WindowsFile&) = delete;
    ~WindowsFile() override
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
    }

    SystemCause LastFailure() const override { return failure_; }

    std::int64_t ReadAt(void* buffer, std::int64_t count, std::int64_t position) override
    {
        auto* bytes = static_cast<unsigned char*>(buffer);
        std::int64_t total = 0;
        while (total < count) {
            OVERLAPPED at = At(position + total);
            DWORD got = 0;
            const auto wanted = static_cast<DWORD>(std::min(count - total, kLargestTransfer));
            if (!::ReadFile(handle_, bytes + total, wanted, &got, &at)) {
                if (::GetLastError() == ERROR_HANDLE_EOF)
                    return total;
                Failed();
                return -1;
            }
            if (got == 0)
                break;
            total += got;
        }
        return total;
    }
    bool WriteAt(const void* buffer, std::int64_t count, std::int64_t position) override
    {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        while (count > 0) {
            OVERLAPPED at = At(position);
            DWORD written = 0;
            const auto wanted = static_cast<DWORD>(std::min(count, kLargestTransfer));
            if (!::WriteFile(handle_, bytes, wanted, &written, &at))
                return Failed();
            if (written == 0)
                return Failed(SystemCause::Unnamed);
            bytes += written;
            count -= written;
            position += written;
        }
        return true;
    }
    std::optional<std::int64_t> Length() override
    {
        LARGE_INTEGER size {};
        if (!::GetFileSizeEx(handle_, &size)) {
            Failed();
            return std::nullopt;
        }
        return size.QuadPart;
    }
    // Growing the end of a file that is not sparse claims its clusters, so a full disk shows here.
    bool Reserve(std::int64_t offset, std::int64_t count) override
    {
        const std::optional<std::int64_t> length = Length();
        return length && (*length >= offset + count || SetEndOfFile(handle_, offset + count) || Failed());
    }
    bool Truncate(std::int64_t length) override { return SetEndOfFile(handle_, length) || Failed(); }
    bool Sync() override { return ::FlushFileBuffers(handle_) || Failed(); }
    bool SyncData() override { return ::FlushFileBuffers(handle_) || Failed(); }
    // Windows writes back on its own; there is no hint to give.
    void StartWriteback(std::int64_t, std::int64_t) override {}
    std::optional<FileId> Id() override
    {
        const auto information = InformationOf(handle_);
        if (!information)
            return std::nullopt;
        return IdIn(*information);
    }
    std::optional<std::uint64_t> LinkCount() override
    {
        const auto information = InformationOf(handle_);
        if (!information)
            return std::nullopt;
        return information->nNumberOfLinks;
    }
    std::optional<Permissions> GetPermissions() override { return Permissions{}; }
    bool SetPermissions(std::uint32_t) override { return true; }
    // Files here have no owners to give and no attributes of that kind: a new file takes the
    // access list its folder gives.
    bool SetOwners(std::uint32_t, std::uint32_t) override { return true; }
    bool CopyExtendedAttributesTo(OpenFile&) override { return true; }
    std::optional<FileTime> ChangedAt() override
    {
        const auto information = InformationOf(handle_);
        if (!information)
            return std::nullopt;
        return Nanoseconds(information->ftLastWriteTime);
    }
    // A second name would let the file be someone else's too.
    bool IsPrivateFileOf(OpenFile& target) override
    {
        const auto information = InformationOf(handle_);
        return information && information->nNumberOfLinks == 1
            && IsOwnersAlone(handle_, static_cast<WindowsFile&>(target).handle_);
    }
    // A file has holes only once marked sparse, which nothing here does.
    std::optional<std::vector<ByteRange>> HolesIn(std::int64_t, std::int64_t) override
    {
        return std::vector<ByteRange>{};
    }
    bool PunchHole(std::int64_t, std::int64_t) override { return false; }
    bool CopyTo(OpenFile& destination, const CopyStep& step) override
    {
        const std::optional<std::int64_t> length = Length();
        if (!length)
            return false;
        std::vector<unsigned char> buffer(1 << 20);
        for (std::int64_t position = 0; position < *length;) {
            const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), *length - position);
            const std::int64_t got = ReadAt(buffer.data(), wanted, position);
            if (got < 0)
                return false;
            // None at all: the file shrank under the copy.
            if (got == 0)
                return Failed(SystemCause::Unnamed);
            if (!destination.WriteAt(buffer.data(), got, position))
                return Failed(destination.LastFailure());
            position += got;
            if (step && !step(position, *length))
                return Failed(SystemCause::Unnamed);
        }
        return true;
    }
    bool Close() override { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) || Failed(); }

private:
    // Keeps cause; false, for the failing call to return.
    bool Failed(SystemCause cause = CauseNow())
    {
        failure_ = cause;
        return false;
    }

    HANDLE handle_;
    SystemCause failure_ = SystemCause::Unnamed;
};

// The flags and attributes of a file to be read and written as it is.
constexpr DWORD kPlainFile = FILE_ATTRIBUTE_NORMAL;

class WindowsFileSystem final : public FileSystem {
public:
    EntryKind KindOf(const std::string& path, SystemCause& cause) override
    {
        const Handle entry = LookAt(path);
        if (!entry.IsOpen()) {
            const DWORD error = ::GetLastError();
            cause = CauseOfError(error);
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::Missing
                                                                                  : EntryKind::Unreadable;
        }
        if (::GetFileType(entry.get()) != FILE_TYPE_DISK)
            return EntryKind::Other;
        const auto information = InformationOf(entry.get());
        if (!information)
            return EntryKind::Unreadable;
        return information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::Other : EntryKind::Regular;
    }
    EntryKind EntryKindOf(const std::string& path) override
    {
        const DWORD attributes = ::GetFileAttributesW(WindowsPath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ::GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::Missing
                                                                                  : EntryKind::Unreadable;
        }
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            return EntryKind::Link;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return EntryKind::Other;
        SystemCause unasked{};
        return KindOf(path, unasked);
    }
    // The read-only attribute is what refuses writing a file here that its folder's access list
    // lets be written; an opening for writing to find out would conflict with readers.
    bool MayWrite(const std::string& path, SystemCause& cause) override
    {
        const DWORD attributes = ::GetFileAttributesW(WindowsPath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            cause = CauseNow();
            return false;
        }
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            cause = SystemCause::ReadOnly;
            return false;
        }
        return true;
    }
    // A folder's read-only attribute does not keep new files out of it, and its access list
    // tells only when a file is made.
    bool MayCreateIn(const std::string&, SystemCause&) override { return true; }
    // Only a link at the path itself is followed: that is what decides which file a replacement
    // takes the place of, and any other spelling of the path would do as well as it is.
    std::string ResolvedPath(const std::string& path) override
    {
        const DWORD attributes = ::GetFileAttributesW(WindowsPath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return path;
        const Handle entry = LookAt(path);
        if (!entry.IsOpen())
            return path;
        const DWORD size = ::GetFinalPathNameByHandleW(entry.get(), nullptr, 0, VOLUME_NAME_DOS);
        if (size == 0)
            return path;
        std::wstring final(size, L'\0');
        final.resize(::GetFinalPathNameByHandleW(entry.get(), final.data(), size, VOLUME_NAME_DOS));
        if (final.starts_with(L"\\\\?\\UNC\\"))
            final = L"\\\\" + final.substr(8);
        else if (final.starts_with(L"\\\\?\\"))
            final = final.substr(4);
        return Narrowed(final);
    }
    std::optional<FileId> IdOf(const std::string& path) override
    {
        const Handle entry = LookAt(path);
        const auto information = entry.IsOpen() ? InformationOf(entry.get()) : std::nullopt;
        if (!information)
            return std::nullopt;
        return IdIn(*information);
    }
    std::optional<Permissions> PermissionsOf(const std::string& path) override
    {
        if (!LookAt(path).IsOpen())
            return std::nullopt;
        return Permissions{};
    }
    // What the caller may fill: a quota counted in.
    std::optional<std::uint64_t> FreeSpaceIn(const std::string& folder) override
    {
        ULARGE_INTEGER available {};
        if (!::GetDiskFreeSpaceExW(WindowsPath(folder.empty() ? std::string(".") : folder).c_str(), &available, nullptr,
                                   nullptr))
            return std::nullopt;
        return available.QuadPart;
    }
    std::optional<std::vector<std::string>> NamesIn(const std::string& folder) override
    {
        std::string pattern = folder.empty() ? std::string(".") : folder;
        if (pattern.find_last_of(kSeparators) != pattern.size() - 1)
            pattern += '\\';
        WIN32_FIND_DATAW found {};
        const HANDLE search = ::FindFirstFileExW(WindowsPath(pattern + "*").c_str(), FindExInfoBasic, &found,
                                                 FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE)
            return std::nullopt;
        std::vector<std::string> names;
        do {
            const std::wstring_view name = found.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(Narrowed(std::wstring(name)));
        } while (::FindNextFileW(search, &found));
        const bool complete = ::GetLastError() == ERROR_NO_MORE_FILES;
        ::FindClose(search);
        if (!complete)
            return std::nullopt;
        return names;
    }
    // The clock file times are stamped from, two seconds back: FAT keeps file times in steps of
    // two seconds, and under wine they come from the host's coarser clock, so a file changed
    // just now could otherwise look older than this moment.
    FileTime Now() override
    {
        FILETIME now {};
        ::GetSystemTimeAsFileTime(&now);
        return Nanoseconds(now) - kTimeSlack;
    }
    bool Remove(const std::string& path) override { return ::DeleteFileW(WindowsPath(path).c_str()); }
    // Written through: the new name is on the disk when the call returns. A file marked read-only
    // is not replaced, as Windows refuses (wine replaces it, and the mark is lost with it): the
    // user has asked that it stay as it is.
    bool RenameOver(const std::string& from, const std::string& to, SystemCause& cause) override
    {
        const DWORD attributes = ::GetFileAttributesW(WindowsPath(to).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            cause = SystemCause::ReadOnly;
            return false;
        }
        if (::MoveFileExW(WindowsPath(from).c_str(), WindowsPath(to).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        cause = WritingCauseNow(to);
        return false;
    }
    // The rename was written through; a folder cannot be flushed on its own.
    bool SyncFolderOf(const std::string&) override { return true; }
    bool CreateFolders(const std::string& path) override
    {
        if (IsFolder(path))
            return true;
        const std::size_t separator = path.find_last_of(kSeparators);
        if (separator != std::string::npos && separator > 0 && !CreateFolders(path.substr(0, separator)))
            return false;
        return ::CreateDirectoryW(WindowsPath(path).c_str(), nullptr) ||
               (::GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(path));
    }
    std::unique_ptr<OpenFile> Open(const std::string& path, Access access, Links links, SystemCause& cause) override
    {
        const bool reading = access == Access::Read;
        const DWORD rights = reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
        const DWORD sharing = reading ? FILE_SHARE_READ | FILE_SHARE_DELETE : FILE_SHARE_DELETE;
        const DWORD flags = links == Links::Refuse ? kPlainFile | FILE_FLAG_OPEN_REPARSE_POINT : kPlainFile;
        const HANDLE handle =
            ::CreateFileW(WindowsPath(path).c_str(), rights, sharing, nullptr, OPEN_EXISTING, flags, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            cause = reading ? CauseNow() : WritingCauseNow(path);
            // A folder is refused as access denied, which it is not.
            if (IsFolder(path))
                cause = SystemCause::NotRegularFile;
            return nullptr;
        }
        auto file = std::make_unique<WindowsFile>(handle);
        cause = SystemCause::Unnamed;
        // A device opens too (NUL, COM1): only a file on a disk is taken.
        if (::GetFileType(handle) != FILE_TYPE_DISK) {
            cause = SystemCause::NotRegularFile;
            return nullptr;
        }
        if (links == Links::Refuse) {
            const auto information = InformationOf(handle);
            if (!information || (information->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                return nullptr;
        }
        return file;
    }
    // A new file takes its folder's inherited access list whatever reach says: an owner-only
    // one of its own would go with a result renamed into the file's place and change who may
    // read the file from then on.
    std::unique_ptr<OpenFile> CreateNew(const std::string& path, NewFileReach, CreateFailure& failure,
                                        SystemCause& cause) override
    {
        return Create(path, nullptr, failure, cause);
    }
    std::unique_ptr<OpenFile> CreatePrivate(const std::string& path, CreateFailure& failure, SystemCause& cause) override
    {
        PrivateDescriptor descriptor;
        if (!descriptor.Attributes()) {
            failure = CreateFailure::Other;
            cause = CauseNow();
            return nullptr;
        }
        return Create(path, descriptor.Attributes(), failure, cause);
    }

private:
    static std::unique_ptr<OpenFile> Create(const std::string& path, SECURITY_ATTRIBUTES* security,
                                            CreateFailure& failure, SystemCause& cause)
    {
        const HANDLE handle = ::CreateFileW(WindowsPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                                            security, CREATE_NEW, kPlainFile, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            failure = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateFailure::NameTaken
                                                                                   : CreateFailure::Other;
            cause = CauseOfError(error);
            return nullptr;
        }
        return std::make_unique<WindowsFile>(handle);
    }
};

} // namespace

FileSystem& PlatformFileSystem()
{
    static WindowsFileSystem platform;
    return platform;
}

} // namespace fileio
