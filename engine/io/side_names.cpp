#include "engine/io/side_names.h"

#include "engine/io/file_system.h"

#include <random>

namespace fileio {
namespace {

constexpr std::string_view kPrefix = ".torvex2-";
// The longest name, in bytes, that every file system the program runs on takes: 255 bytes on
// Linux, 255 UTF-16 units on Windows, and no UTF-8 character has more bytes than UTF-16 units.
constexpr std::size_t kMaxNameBytes = 255;

} // namespace

std::string_view FolderPart(std::string_view path)
{
    const auto slash = path.find_last_of(kSeparators);
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view NamePart(std::string_view path)
{
    return path.substr(FolderPart(path).size());
}

std::string SideStem(std::string_view path, std::size_t tailLength)
{
    const std::string_view name = NamePart(path);
    std::size_t room = kMaxNameBytes - kPrefix.size() - tailLength;
    if (name.size() > room)
        while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80)
            --room;
    return std::string(kPrefix) + std::string(name.substr(0, room));
}

std::string RandomTail(std::string_view letters, std::size_t length)
{
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    std::string tail(length, ' ');
    for (char& c : tail)
        c = letters[letter(random)];
    return tail;
}

} // namespace fileio
