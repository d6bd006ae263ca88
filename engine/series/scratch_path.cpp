#include "engine/series/scratch_path.h"

#include "engine/io/file_routines.h"

#include <random>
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

// "FOLDER/.torvex2-NAME.TAIL~", NAME cut, never inside a UTF-8 character, so that it fits.
std::string CandidateFor(const std::string& destination)
{
    const std::size_t slash = destination.find_last_of(fileio::kSeparators);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view name = std::string_view(destination).substr(nameStart);
    std::size_t room = kMaxNameBytes - kPrefix.size() - 2 - kTailLength;
    if (name.size() > room)
        while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80)
            --room;
    return destination.substr(0, nameStart) + std::string(kPrefix) + std::string(name.substr(0, room)) + "."
        + RandomTail() + "~";
}

} // namespace

ScratchPath::ScratchPath(const std::string& destination)
{
    const std::string resolved = fileio::ResolvedPath(destination);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = CandidateFor(resolved);
        if (fileio::CurrentFileSystem().EntryKindOf(candidate) == fileio::EntryKind::Missing) {
            path_ = std::move(candidate);
            return;
        }
    }
}

ScratchPath::~ScratchPath()
{
    if (!path_.empty())
        fileio::RemoveFile(path_);
}

} // namespace series
