#include "engine/series/scratch_path.h"

#include "engine/io/file_routines.h"
#include "engine/io/replacing_file.h"
#include "engine/io/undo_journal.h"

#include <optional>
#include <random>
#include <vector>
#include <string_view>

namespace series {
namespace {

constexpr std::string_view kPrefix = ".torvex2-";
constexpr std::string_view kTailLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTailLength = 8;
// The longest name every file system the program runs on takes, in bytes (see replacing_file.cpp).
constexpr std::size_t kMaxNameBytes = 255;
constexpr int kNameAttempts = 100;

std::string RandomTail()
{
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, kTailLetters.size() - 1);
    std::string tail(kTailLength, ' ');
    for (char& c : tail)
        c = kTailLetters[letter(random)];
    return tail;
}

std::size_t NameStart(const std::string& path)
{
    const std::size_t slash = path.find_last_of(fileio::kSeparators);
    return slash == std::string::npos ? 0 : slash + 1;
}

// ".torvex2-NAME.", NAME cut, never inside a UTF-8 character, so that the whole name fits.
std::string StemFor(std::string_view name)
{
    std::size_t room = kMaxNameBytes - kPrefix.size() - 2 - kTailLength;
    if (name.size() > room)
        while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80)
            --room;
    return std::string(kPrefix) + std::string(name.substr(0, room)) + ".";
}

bool IsScratchNameFor(const std::string& name, const std::string& stem)
{
    return name.size() == stem.size() + kTailLength + 1 && name.starts_with(stem) && name.ends_with('~')
        && name.find_first_not_of(kTailLetters, stem.size()) == name.size() - 1;
}

// The names the engine gives the files it keeps beside a working copy: the journal of an IPS
// patch written into it, and the temporary file a BPS or UPS patch builds its result in.
bool IsBesideScratchNameFor(const std::string& name, const std::string& stem)
{
    if (!name.starts_with(kPrefix))
        return false;
    const std::string rest = name.substr(kPrefix.size());
    const std::size_t scratchSize = stem.size() + kTailLength + 1;
    if (rest.size() <= scratchSize || !IsScratchNameFor(rest.substr(0, scratchSize), stem))
        return false;
    const std::string_view tail = std::string_view(rest).substr(scratchSize);
    return tail == ".undo" || fileio::ReplacingFile::IsTemporaryNameFor(name, rest.substr(0, scratchSize));
}

// Removes the working copies a killed run left beside destination, and their journals: those
// changed before now that no run holds open, which a run that reads or writes one does. A link
// is neither followed nor removed. A journal of a working copy is never undone: the copy it
// belongs to is dropped anyway.
void RemoveLeftovers(const std::string& destination)
{
    fileio::FileSystem& files = fileio::CurrentFileSystem();
    const fileio::FileTime now = files.Now();
    const std::string folder = destination.substr(0, NameStart(destination));
    const std::string stem = StemFor(std::string_view(destination).substr(NameStart(destination)));
    const std::optional<std::vector<std::string>> names = files.NamesIn(folder);
    if (!names)
        return;
    for (const std::string& name : *names) {
        const std::string path = folder + name;
        const bool ours = IsScratchNameFor(name, stem) || IsBesideScratchNameFor(name, stem);
        if (!ours || !fileio::IsRegularEntry(path))
            continue;
        fileio::File leftover = fileio::File::Open(path, fileio::Access::ReadWrite, fileio::Links::Refuse);
        if (leftover.IsOpen() && leftover.ChangedBefore(now) && leftover.Id() == fileio::IdOf(path))
            fileio::RemoveFile(path);
    }
}

} // namespace

ScratchPath::ScratchPath(const std::string& destination)
{
    const std::string resolved = fileio::ResolvedPath(destination);
    const std::string stem = resolved.substr(0, NameStart(resolved))
        + StemFor(std::string_view(resolved).substr(NameStart(resolved)));
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = stem + RandomTail() + "~";
        if (fileio::CurrentFileSystem().EntryKindOf(candidate) == fileio::EntryKind::Missing) {
            path_ = std::move(candidate);
            return;
        }
    }
}

void ScratchPath::RemoveLeftoversFor(const std::string& destination)
{
    RemoveLeftovers(fileio::ResolvedPath(destination));
}

ScratchPath::~ScratchPath()
{
    if (path_.empty())
        return;
    fileio::RemoveFile(path_);
    // The journal an IPS patch that failed in the copy and could not undo itself left.
    if (const std::string journal = fileio::UndoJournalPath(path_); fileio::IsRegularEntry(journal))
        fileio::RemoveFile(journal);
}

} // namespace series
