// What both seams behind fault_seam.h share: the journal and the choice of the call to fail.
#pragma once

#include "tests/fault/fault_seam.h"

#include <string>

namespace faultseam {

// Journals the call when armed and tells whether it is the one to fail.
bool Fails(Kind kind, const char* function, std::string path, std::string source = {});

// Notes in the journal entry Fails just made that the real call failed.
void NoteFailure();

template <typename Result>
Result Settle(Result result, bool failed)
{
    if (failed)
        NoteFailure();
    return result;
}

bool Armed();

} // namespace faultseam
