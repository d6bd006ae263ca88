// What the engine tests share: a scratch folder, file helpers, a recording progress panel and a
// tiny IPS patch builder with damage helpers, so a test case fits on one line.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/apply_texts.h"
#include "engine/ips/ips_format.h"
#include "engine/texts/language.h"
#include "engine/texts/make_texts.h"
#include "engine/run/progress_panel.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The file system the tests hand the engine: the platform's own, on the disk of their scratch
// folders.
inline fileio::FileSystem& Files()
{
    return fileio::PlatformFileSystem();
}

using Bytes = std::string;

// What a front end shows for an engine's result: "" on success, else the failure's message.
inline std::string ShownMessage(const ApplyResult& result, Language language = Language::English)
{
    return result ? MessageOf(*result, language) : std::string();
}

inline std::string ShownMessage(const MakeResult& result, Language language = Language::English)
{
    return result ? MessageOf(*result, language) : std::string();
}

// Paths in tests are UTF-8, as the engine takes them; std::filesystem would read a narrow string
// in the ANSI code page on Windows.
inline std::filesystem::path PathOf(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        static std::mt19937 random{std::random_device{}()};
        do
            path_ = std::filesystem::temp_directory_path() / ("torvex2-test-" + std::to_string(random()));
        while (!std::filesystem::create_directory(path_));
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Path(std::string_view name) const { return Utf8(path_ / PathOf(name)); }
    const std::filesystem::path& Root() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const Bytes& contents)
{
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(PathOf(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path)
{
    return std::filesystem::exists(PathOf(path));
}

// Dates the file at path from now: an hour back makes it look as old as one a run long over left,
// an hour on as one made by a run that started after the run under test. A folder's time cannot
// be set this way on Windows, where it is passed over for being a folder anyway.
inline void DateFromNow(const std::string& path, std::chrono::hours offset)
{
    std::error_code folderOnWindows;
    std::filesystem::last_write_time(PathOf(path), std::filesystem::file_time_type::clock::now() + offset,
                                     folderOnWindows);
}

// The names in a folder, sorted.
inline std::vector<std::string> NamesIn(const TempDir& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        names.push_back(Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// What may stand at a path besides a regular file. The device is a copy of the null device made
// in the scratch folder (as root), never the real one in /dev; the link points at such a copy.
enum class Node { Folder, Pipe, Device, LinkToDevice };

inline const char* NameOf(Node node)
{
    switch (node) {
    case Node::Folder: return "a folder";
    case Node::Pipe: return "a named pipe";
    case Node::Device: return "a device node";
    case Node::LinkToDevice: return "a link to a device node";
    }
    return "?";
}

// The nodes but a folder that a test can make here. Windows has neither named pipes in a folder
// nor device nodes, and wine cannot make links.
inline std::vector<Node> SpecialNodes()
{
#ifdef _WIN32
    return {};
#else
    return {Node::Pipe, Node::Device, Node::LinkToDevice};
#endif
}

// Every node a test can make here.
inline std::vector<Node> Nodes()
{
    std::vector<Node> nodes = SpecialNodes();
    nodes.insert(nodes.begin(), Node::Folder);
    return nodes;
}

// Makes node at name in folder; false when this machine does not let it be made.
inline bool MakeNode(const TempDir& folder, const std::string& name, Node node)
{
    const std::string path = folder.Path(name);
#ifdef _WIN32
    return node == Node::Folder && std::filesystem::create_directory(PathOf(path));
#else
    switch (node) {
    case Node::Folder: return ::mkdir(path.c_str(), 0755) == 0;
    case Node::Pipe: return ::mkfifo(path.c_str(), 0644) == 0;
    case Node::Device: return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Node::LinkToDevice:
        return ::mknod(folder.Path("null device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0
            && ::symlink("null device", path.c_str()) == 0;
    }
    return false;
#endif
}

// The names that MakeNode leaves in an empty folder for a node called name.
inline std::vector<std::string> NamesOfNode(Node node, const std::string& name = "out.ips")
{
    std::vector<std::string> names{name};
    if (node == Node::LinkToDevice)
        names.push_back("null device");
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes that tell offsets apart: byte i is (i * 7 + seed) mod 251.
inline Bytes Pattern(std::size_t size, unsigned seed = 0)
{
    Bytes bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) % 251);
    return bytes;
}

inline Bytes RandomBytes(std::size_t size, std::mt19937& random)
{
    Bytes bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Keeps every text and every message-processing call in order; "~" marks a ProcessMessages.
class RecordingPanel : public ProgressPanel {
public:
    static constexpr std::string_view kProcessed = "~";

    void SetText(std::string_view text) override
    {
        text_ = std::string(text);
        events.push_back(text_);
    }
    void ProcessMessages() override { events.emplace_back(kProcessed); }
    const std::string& Text() const { return text_; }

    std::vector<std::string> events;

private:
    std::string text_;
};

// Patch().record(0x100, "AB").rle(16, 4, '\xFF').eof() builds an IPS patch byte by byte; the same
// builder over another IPS-like layout builds that layout's patches.
template <const ips::Layout& layout>
class LayoutPatch {
public:
    LayoutPatch() : bytes_(layout.header) {}
    static LayoutPatch Raw(Bytes bytes)
    {
        LayoutPatch patch;
        patch.bytes_ = std::move(bytes);
        return patch;
    }
    LayoutPatch& record(std::uint32_t offset, const Bytes& data)
    {
        number(offset, layout.offsetSize).number(static_cast<std::uint32_t>(data.size()), 2);
        bytes_ += data;
        return *this;
    }
    LayoutPatch& rle(std::uint32_t offset, std::uint32_t runLength, char value)
    {
        number(offset, layout.offsetSize).number(0, 2).number(runLength, 2);
        bytes_ += value;
        return *this;
    }
    LayoutPatch& number(std::uint32_t value, int size)
    {
        for (int i = size - 1; i >= 0; --i)
            bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
        return *this;
    }
    LayoutPatch& append(const Bytes& bytes)
    {
        bytes_ += bytes;
        return *this;
    }
    LayoutPatch& truncate(std::size_t count)
    {
        bytes_.resize(bytes_.size() - std::min(count, bytes_.size()));
        return *this;
    }
    LayoutPatch& eof() { return append(Bytes(layout.footer)); }
    // The footer that cuts the target to length.
    LayoutPatch& eof(std::uint32_t length) { return eof().number(length, layout.offsetSize); }
    const Bytes& bytes() const { return bytes_; }
    operator const Bytes&() const { return bytes_; }

private:
    Bytes bytes_;
};

using Patch = LayoutPatch<ips::kLayout>;

} // namespace testsupport
