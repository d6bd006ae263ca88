// One pass over the settings file: everything is read when the object is made, changes stay in
// memory, and UpdateFile writes the whole file at the end.
//
// Section and key names compare ignoring letter case; they are UTF-8. A value is kept byte for byte,
// so a path that is not UTF-8 reads back as it was written.
// Every value written reads back unchanged; a value the INI layout would alter is written in
// double quotes:
//   - a value that starts or ends with white space (space, tab), starts with a double quote, or
//     holds a line break is written as "..." with \\, \n and \r standing inside the quotes for a
//     backslash, a line feed and a carriage return;
//   - any other value is written as it stands, backslashes included.
// On reading, a value of two or more characters that starts and ends with a double quote loses
// the two quotes and has those three escapes undone (any other backslash stays); every other
// value, as a hand-edited file may hold it, reads as it stands with the white space around it
// trimmed. Sections and keys not touched keep their values, comments and order in the file.
#pragma once

#include "engine/io/file_system.h"

#include <memory>
#include <string>

namespace app {

class IniFile {
public:
    // A missing or unreadable file, or one that is not a regular file, reads as empty; an
    // unreadable one is then never written (see UpdateFile). files is where it is read and
    // written, and must outlive this object.
    IniFile(fileio::FileSystem& files, std::string fileName);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    // The value read as a decimal integer: non-zero is true, 0 false; a missing value or one that
    // is not an integer gives defaultValue.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    void WriteBool(const std::string& section, const std::string& key, bool value); // "1" or "0"

    void DeleteKey(const std::string& section, const std::string& key); // nothing when absent

    // Writes the whole file atomically through a temporary file beside it, creating its folder
    // when missing; a link is followed and its target written. An existing file whose folder
    // takes no new file is written over in place and flushed instead. False when it could not be
    // written, always when the name is taken by something other than a regular file, and when
    // the file was there but could not be read (its contents would be lost); the
    // file on disk then stays as it was, except after a failure part of the way through a write
    // in place.
    bool UpdateFile();

    const std::string& FileName() const;

private:
    class Store;

    fileio::FileSystem& files_;
    std::string fileName_;
    std::unique_ptr<Store> store_;
    bool unreadable_ = false;
};

} // namespace app
