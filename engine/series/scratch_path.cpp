#include "engine/series/scratch_path.h"

#include "engine/io/ending_signals.h"
#include "engine/io/file_routines.h"
#include "engine/io/replacing_file.h"
#include "engine/io/side_names.h"
#include "engine/io/undo_journal.h"

#include <optional>
#include <vector>
#include <string_view>

namespace series {
namespace {

constexpr std::string_view kPrefix = ".torvex2-";
constexpr std::string_view kTailLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTailLength = 8;
constexpr int kNameAttempts = 100;

// ".torvex2-NAME.", NAME cut so that the tail and the "~" after it still fit the name's limit.
std::string StemFor(std::string_view path)
{
    return fileio::SideStem(path, kTailLength + 2) + ".";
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
void RemoveLeftovers(fileio::FileSystem& files, const std::string& destination)
{
    const fileio::FileTime now = files.Now();
    const std::string folder(fileio::FolderPart(destination));
    const std::string stem = StemFor(destination);
    const std::optional<std::vector<std::string>> names = files.NamesIn(folder);
    if (!names)
        return;
    for (const std::string& name : *names) {
        const std::string path = folder + name;
        const bool ours = IsScratchNameFor(name, stem) || IsBesideScratchNameFor(name, stem);
        if (!ours || !fileio::IsRegularEntry(files, path))
            continue;
        fileio::File leftover = fileio::File::Open(files, path, fileio::Access::ReadWrite, fileio::Links::Refuse);
        if (leftover.IsOpen() && leftover.ChangedBefore(now) && leftover.Id() == fileio::IdOf(files, path))
            fileio::RemoveFile(files, path);
    }
}

} // namespace

ScratchPath::ScratchPath(fileio::FileSystem& files, const std::string& destination) : files_(files)
{
    const std::string resolved = fileio::ResolvedPath(files, destination);
    const std::string stem = std::string(fileio::FolderPart(resolved)) + StemFor(resolved);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = stem + fileio::RandomTail(kTailLetters, kTailLength) + "~";
        if (files.EntryKindOf(candidate) == fileio::EntryKind::Missing) {
            path_ = std::move(candidate);
            // Noted before the copy is made: a Ctrl+C while it is written removes it, as it does
            // the temporary file of a replacement.
            fileio::NoteTemporaryFile(path_.c_str());
            return;
        }
    }
}

void ScratchPath::RemoveLeftoversFor(fileio::FileSystem& files, const std::string& destination)
{
    const std::string resolved = fileio::ResolvedPath(files, destination);
    RemoveLeftovers(files, resolved);
    fileio::ReplacingFile::RemoveLeftoversFor(files, resolved);
}

ScratchPath::~ScratchPath()
{
    if (path_.empty())
        return;
    fileio::ForgetTemporaryFile(path_.c_str());
    fileio::RemoveFile(files_, path_);
    // The journal an IPS patch that failed in the copy and could not undo itself left.
    if (const std::string journal = fileio::UndoJournalPath(path_); fileio::IsRegularEntry(files_, journal))
        fileio::RemoveFile(files_, journal);
}

} // namespace series
