// What applying, checking or describing a patch ends with: success, or the failure that stopped
// it with the numbers its message needs. The texts are the callers' to choose (apply_texts.h).
#pragma once

#include <cstdint>
#include <optional>

enum class ApplyFailure {
    BothMissing,
    TargetMissing,
    PatchMissing,
    PatchOpening,
    TargetOpening,
    HeaderShort,
    HeaderWrong,
    OffsetShort,
    SizeShort,
    DataShort,
    RunLengthShort,
    RunValueShort,
    FooterShort,
    FooterWrong,
    BackupCreating,
    TargetWriting,
    OutOfRange,
};

struct ApplyError {
    ApplyFailure failure;
    // For OutOfRange: the record's offset and the effective target length it was tested against.
    std::int64_t offset = 0;
    std::int64_t effectiveLength = 0;

    friend bool operator==(const ApplyError&, const ApplyError&) = default;
};

using ApplyResult = std::optional<ApplyError>; // nothing on success
