#include "app/start_arguments.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace app {
namespace {

bool EndsWithIps(std::string_view path)
{
    constexpr std::string_view kExtension = ".ips";
    if (path.size() < kExtension.size())
        return false;
    return std::ranges::equal(path.substr(path.size() - kExtension.size()), kExtension, [](char c, char lower) {
        return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
    });
}

bool StartsWithPatchHeader(const std::string& path)
{
    constexpr std::string_view kHeader = "PATCH";
    std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    std::array<char, kHeader.size()> start{};
    return file.read(start.data(), start.size()) && std::string_view(start.data(), start.size()) == kHeader;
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
    return EndsWithIps(path) || StartsWithPatchHeader(path);
}

} // namespace app
