#include "app/ini_file.h"

#include "engine/io/replacing_file.h"

#include <SimpleIni.h>

#include <charconv>
#include <optional>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace app {

class IniFile::Store {
public:
    // Case-insensitive names, UTF-8, "key=value" lines, one value per key, single-line values.
    CSimpleIniA ini{true, false, false};
    Store() { ini.SetSpaces(false); }
};

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool NeedsQuotes(std::string_view value)
{
    if (value.empty())
        return false;
    return IsBlank(value.front()) || IsBlank(value.back()) || value.front() == '"' ||
           value.find_first_of("\n\r") != std::string_view::npos;
}

std::string Encode(const std::string& value)
{
    if (!NeedsQuotes(value))
        return value;
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '\\')
            quoted += "\\\\";
        else if (c == '\n')
            quoted += "\\n";
        else if (c == '\r')
            quoted += "\\r";
        else
            quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string Decode(std::string_view stored)
{
    if (stored.size() < 2 || stored.front() != '"' || stored.back() != '"')
        return std::string(stored);
    const std::string_view inner = stored.substr(1, stored.size() - 2);
    std::string value;
    value.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char next = i + 1 < inner.size() ? inner[i + 1] : '\0';
        if (inner[i] == '\\' && (next == '\\' || next == 'n' || next == 'r')) {
            value += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else {
            value += inner[i];
        }
    }
    return value;
}

// A decimal integer that fits an int, with white space around it and a sign allowed.
bool ParseInteger(std::string_view text, int& number)
{
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// The whole file; nothing when it is there but cannot be read (no permission, an I/O error). A
// missing file, or one that is no regular file, reads as empty.
std::optional<std::string> ReadWholeFile(fileio::FileSystem& files, const std::string& fileName)
{
    if (files.KindOf(fileName) != fileio::EntryKind::Regular)
        return std::string();
    const std::unique_ptr<fileio::OpenFile> file = files.Open(fileName, fileio::Access::Read, fileio::Links::Follow);
    const std::optional<std::int64_t> length = file ? file->Length() : std::nullopt;
    if (!length || *length < 0)
        return std::nullopt;
    std::string contents(static_cast<std::size_t>(*length), '\0');
    if (*length > 0 && file->ReadAt(contents.data(), *length, 0) != *length)
        return std::nullopt;
    return contents;
}

// Writes contents over the existing regular file itself, without a temporary file. A failure part
// of the way leaves it damaged, which is why this is only the way out when no temporary file can
// be made beside it.
bool WriteInPlace(fileio::FileSystem& files, const std::string& fileName, const std::string& contents)
{
    const std::unique_ptr<fileio::OpenFile> file = files.Open(fileName, fileio::Access::ReadWrite, fileio::Links::Follow);
    const auto length = static_cast<std::int64_t>(contents.size());
    return file && file->WriteAt(contents.data(), length, 0) && file->Truncate(length) && file->Sync() && file->Close();
}

// Where the contents go: the target of a link, as it would be written through it.
std::string WrittenPath(fileio::FileSystem& files, const std::string& fileName)
{
    return files.EntryKindOf(fileName) == fileio::EntryKind::Link ? files.ResolvedPath(fileName) : fileName;
}

// The folder part of path; empty when path is a bare name.
std::string FolderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of(fileio::kSeparators);
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

} // namespace

IniFile::IniFile(fileio::FileSystem& files, std::string fileName)
    : files_(files), fileName_(std::move(fileName)), store_(std::make_unique<Store>())
{
    const std::optional<std::string> contents = ReadWholeFile(files_, fileName_);
    unreadable_ = !contents;
    if (contents && store_->ini.LoadData(contents->data(), contents->size()) < 0)
        store_->ini.Reset();
}

IniFile::~IniFile() = default;

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    const char* stored = store_->ini.GetValue(section.c_str(), key.c_str());
    return stored ? Decode(stored) : defaultValue;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    store_->ini.SetValue(section.c_str(), key.c_str(), Encode(value).c_str());
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    int number = 0;
    return ParseInteger(ReadString(section, key, std::string()), number) ? number != 0 : defaultValue;
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(const std::string& section, const std::string& key)
{
    store_->ini.Delete(section.c_str(), key.c_str());
}

bool IniFile::UpdateFile()
{
    std::string contents;
    if (unreadable_ || store_->ini.Save(contents) < 0)
        return false; // what could not be read is not written over with what was not in it
    const std::string path = WrittenPath(files_, fileName_);
    if (files_.KindOf(path) == fileio::EntryKind::Other)
        return false; // a FIFO, a device or a folder is neither written into nor replaced
    const std::string folder = FolderOf(path);
    if (!folder.empty() && !files_.CreateFolders(folder))
        return false;
    fileio::ReplacingFile file(files_, path);
    if (!file.IsOpen()) {
        // No temporary file beside it (a portable install in a folder the user may not write
        // to): the file itself may still be writable.
        return files_.KindOf(path) == fileio::EntryKind::Regular && WriteInPlace(files_, path, contents);
    }
    return file.Contents().Write(contents.data(), static_cast<std::int64_t>(contents.size())) && file.Commit();
}

const std::string& IniFile::FileName() const
{
    return fileName_;
}

} // namespace app
