// The window's two commands over the engine: "Apply patch" and "Create patch".
#pragma once

#include "app/command_flow.h"

namespace app {

// ApplyPatch (IPS, BPS or UPS) with the file to patch, the patch and the backup option; records
// both fields.
const Command& ApplyPatchCommand();
// MakePatch with the current file, the original, the patch to write and the compact option: an
// IPS, BPS or UPS patch by the patch's name. Records all three fields.
const Command& CreatePatchCommand();

} // namespace app
