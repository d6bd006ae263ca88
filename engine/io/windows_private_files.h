// Files closed to everyone but one user, on Windows: what the security descriptor of such a file
// holds, and how to tell one.
#pragma once

#include "engine/io/windows_api.h"

#include <vector>

namespace fileio {

// A security descriptor that makes this process's user the owner of a new file and the only one
// let in: its access list admits no other and inherits nothing from the folder.
class PrivateDescriptor {
public:
    PrivateDescriptor();
    PrivateDescriptor(const PrivateDescriptor&) = delete;
    PrivateDescriptor& operator=(const PrivateDescriptor&) = delete;

    // Null when the user could not be asked: a file created with it would not be private.
    SECURITY_ATTRIBUTES* Attributes() { return ready_ ? &attributes_ : nullptr; }

private:
    std::vector<unsigned char> user_;
    std::vector<unsigned char> list_;
    SECURITY_DESCRIPTOR descriptor_ {};
    SECURITY_ATTRIBUTES attributes_ {};
    bool ready_ = false;
};

// Whether file is owned by this process's user or by the owner of target, and its access list
// admits its owner alone (and the system), and nothing of it comes from the folder.
bool IsOwnersAlone(HANDLE file, HANDLE target);

} // namespace fileio
