#include "engine/io/windows_api.h"

#include "engine/io/system_cause.h"

namespace fileio {

SystemCause CauseOfError(unsigned long code)
{
    switch (code) {
    case ERROR_WRITE_PROTECT: return SystemCause::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return SystemCause::NoSpace;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return SystemCause::NameTooLong;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return SystemCause::PermissionDenied;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
    case ERROR_NOT_READY: return SystemCause::InputOutput;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return SystemCause::Locked;
    default: return SystemCause::Unnamed;
    }
}

} // namespace fileio
