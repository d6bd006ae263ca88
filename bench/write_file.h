// Writing a workload file, for the programs that make them.
#pragma once

#include <cstdio>
#include <span>
#include <string>

// bytes as the whole file at path; false when any of it could not be written.
inline bool WriteFile(const std::string& path, std::span<const unsigned char> bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

inline bool WriteFile(const std::string& path, const std::string& bytes)
{
    return WriteFile(path, std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}
