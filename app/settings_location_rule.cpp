#include "app/settings_location_rule.h"

#include <vector>

namespace app {
namespace {

std::string BesideProgram(std::string_view programPath, std::string_view separators)
{
    const std::size_t lastSeparator = programPath.find_last_of(separators);
    const std::size_t nameStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
    const std::size_t dot = programPath.rfind('.');
    const std::size_t stemEnd = dot != std::string_view::npos && dot >= nameStart ? dot : programPath.size();
    std::string beside(programPath.substr(0, stemEnd));
    beside += ".ini";
    return beside;
}

// An absolute Linux path without empty, "." or ".." steps; ".." above the root stays at the root.
std::string CleanLinuxPath(std::string_view path)
{
    std::vector<std::string_view> steps;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (step.empty() || step == ".")
            continue;
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
            continue;
        }
        steps.push_back(step);
    }
    std::string clean;
    for (const std::string_view step : steps) {
        clean += '/';
        clean += step;
    }
    return clean.empty() ? "/" : clean;
}

bool IsAbsoluteWindowsPath(std::string_view path)
{
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    const bool share = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && path[1] == path[0];
    return drive || share;
}

} // namespace

bool RegularFileStandsAt(fileio::FileSystem& files, const std::string& path)
{
    return files.KindOf(path) == fileio::EntryKind::Regular;
}

std::string LinuxSettingsFileBesideProgram(std::string_view programPath)
{
    return BesideProgram(programPath, "/");
}

std::string WindowsSettingsFileBesideProgram(std::string_view programPath)
{
    return BesideProgram(programPath, "\\/");
}

std::string LinuxSettingsFilePath(std::string_view programPath, std::string_view xdgConfigHome,
                                  std::string_view home, const IsRegularFile& isRegularFile)
{
    std::string beside = LinuxSettingsFileBesideProgram(programPath);
    // Only a file someone put there makes an install portable: the program never creates one
    // beside itself, where running it as root would write into a system folder.
    if (isRegularFile(beside))
        return beside;
    if (!xdgConfigHome.starts_with('/') && !home.starts_with('/'))
        return {}; // no folder of the user's: "/.config" would be everyone's
    std::string configFolder = xdgConfigHome.starts_with('/') ? std::string(xdgConfigHome) : std::string(home) + "/.config";
    return CleanLinuxPath(configFolder + "/Torvex2/torvex2.ini");
}

std::string WindowsSettingsFilePath(std::string_view programPath, std::string_view appData,
                                    const IsRegularFile& isRegularFile)
{
    std::string beside = WindowsSettingsFileBesideProgram(programPath);
    if (isRegularFile(beside) || !IsAbsoluteWindowsPath(appData))
        return beside;
    std::string folder(appData);
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder + "Torvex2\\torvex2.ini";
}

} // namespace app
