// What making a patch ends with: success, or the failure that stopped it, its own or the patch
// writer's. The texts are the callers' to choose (make_texts.h).
#pragma once

#include <optional>
#include <variant>

// Why a patch writer could not start; read right after creating it.
enum class WriterFailure {
    NotEnoughMemory,
    PatchCreating,
};

enum class MakeFailure {
    NeitherExists,
    CurrentMissing,
    OriginalMissing,
    PatchIsSource,
    CurrentOpening,
    OriginalOpening,
    CurrentReading,
    BeyondOffsetLimit,
    LengthCannotBeStored,
    PatchWriting,
    // Failures of the BPS and UPS makers, whose texts name no format.
    PatchFileIsSource,
    PatchFileCreating,
    PatchFileWriting,
    OriginalReading,
    NotEnoughMemory,
    MetadataReading,
};

using MakeError = std::variant<MakeFailure, WriterFailure>;
using MakeResult = std::optional<MakeError>; // nothing on success
