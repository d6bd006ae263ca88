#include "app/start_arguments.h"

#include "engine/patch_format.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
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

bool StartsLikeAPatch(const std::string& path)
{
    std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    std::array<char, kPatchMagicSize> start{};
    file.read(start.data(), start.size());
    const auto read = static_cast<std::size_t>(file.gcount());
    return PatchFormatOf({reinterpret_cast<const unsigned char*>(start.data()), read}) != PatchFormat::None;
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

bool LooksLikePatch(const std::string& path)
{
    return EndsWithPatchExtension(path) || StartsLikeAPatch(path);
}

} // namespace app
