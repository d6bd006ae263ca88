#include "engine/io/file_system.h"

namespace fileio {
namespace {

FileSystem*& Installed()
{
    static FileSystem* installed = &PlatformFileSystem();
    return installed;
}

} // namespace

FileSystem& CurrentFileSystem()
{
    return *Installed();
}

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : previous_(Installed())
{
    Installed() = &replacement;
}

ScopedFileSystem::~ScopedFileSystem()
{
    Installed() = previous_;
}

} // namespace fileio
