// The names of the files a run keeps beside the file it works on, in the same folder: a fixed
// prefix, the file's own name (cut to fit) and a tail of the run's kind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fileio {

// The path up to and including its last separator, and the name after it.
std::string_view FolderPart(std::string_view path);
std::string_view NamePart(std::string_view path);

// The prefix and the name of the file at path, cut so that tailLength more bytes still fit the
// file system's limit on one name, never inside a UTF-8 character, which Windows could not spell.
std::string SideStem(std::string_view path, std::size_t tailLength);

// length letters drawn at random from letters: the tail that tells one run's name from another's.
std::string RandomTail(std::string_view letters, std::size_t length);

} // namespace fileio
