#include "app/start_arguments.h"

#include "engine/patch_format.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string_view>

namespace app {
namespace {

bool EndsWithPatchExtension(std::string_view path)
{
    constexpr std::string_view kExtensions[] = {".ips", ".bps", ".ups"};
    return std::ranges::any_of(kExtensions, [path](std::string_view extension) {
        return path.size() >= extension.size()
            && std::ranges::equal(path.substr(path.size() - extension.size()), extension, [](char c, char lower) {
                   return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
               });
    });
}

} // namespace

StartFiles StartFilesFromArguments(const std::vector<std::string>& arguments, const IsPatchFile& isPatch)
{
    StartFiles files;
    for (const std::string& argument : arguments) {
        if (argument.empty())
            continue;
        std::string& field = isPatch(argument) ? files.patch : files.target;
        if (field.empty())
            field = argument;
    }
    return files;
}

bool HoldsPatch(fileio::FileSystem& files, const std::string& path)
{
    std::array<unsigned char, kPatchMagicSize> start{};
    const std::unique_ptr<fileio::OpenFile> file = files.Open(path, fileio::Access::Read, fileio::Links::Follow);
    const std::int64_t read = file ? file->ReadAt(start.data(), static_cast<std::int64_t>(start.size()), 0) : -1;
    return read > 0 && PatchFormatOf(std::span(start).first(static_cast<std::size_t>(read))) != PatchFormat::None;
}

bool LooksLikePatch(fileio::FileSystem& files, const std::string& path)
{
    return EndsWithPatchExtension(path) || HoldsPatch(files, path);
}

} // namespace app
