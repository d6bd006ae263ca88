// A read of the patch that got fewer bytes than it asked for: either the file failed, which the
// reader remembers, or the patch ended early, which only the format can name.
#pragma once

#include "engine/apply_result.h"
#include "engine/io/patch_reader.h"

// PatchOpening with the file's cause when the read failed; else endedEarly.
inline ApplyError ShortReadFailure(const PatchReader& reader, ApplyError endedEarly)
{
    if (const auto cause = reader.FailedRead())
        return FileFailure(ApplyFailure::PatchOpening, *cause);
    return endedEarly;
}
