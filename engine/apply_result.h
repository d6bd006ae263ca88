// What applying, checking or describing a patch of any format ends with: success, or the failure
// that stopped it with the numbers its message needs. The texts are the callers' to choose (apply_texts.h).
#pragma once

#include "engine/failure_cause.h"
#include "engine/texts/text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    // BPS and UPS patches, which carry the sizes and CRC-32s of both files and of themselves.
    PatchTruncated,      // the patch ends before its header, a number, its literal bytes or its actions do
    PatchNumberBad,      // a number too large for any file
    ActionOutOfRange,    // an action reads or writes outside the files the patch gives sizes for
    PatchChecksumWrong,  // the patch's own CRC-32 does not match its bytes
    WrongFile,           // the file is not the one the patch is for
    ResultChecksumWrong, // the result built is not the file the patch makes; nothing was replaced
    // The formats to come say what is wrong in their own words: the error's detail, in which
    // "%u" stands for its offset.
    PatchDamaged,        // the patch is not sound, as detail says
    PatchUnsupported,    // the patch is sound but uses something this program cannot read
    WrongFileBecause,    // the file is not the one the patch is for, as detail says
    CannotTurnBack,      // the file already is the patch's result, which the patch cannot undo
    // A new file for the result (ApplyOptions::outputPath) that would overwrite what the run
    // reads or keeps, or that could not be written.
    OutputIsTarget,
    OutputIsPatch,
    OutputIsBackup,
    OutputWriting,
    Cancelled,           // the user stopped the run, which undid what it had done
    // A leftover journal of an interrupted run beside the file, whose name is the detail's word.
    JournalUntrusted,    // it is not one this file can believe: left alone, and nothing written
    HalfPatched,         // a check found one waiting: the file is half-patched until an apply
    TargetNotRegular,    // a folder, a device or a pipe stands where the file to patch was named
    TargetHasLinks,      // the file has other names, which a result put in its place would part from it
};

// A file as a BPS or UPS patch knows it.
struct FileFacts {
    std::uint64_t size = 0;
    std::uint32_t crc32 = 0;

    friend bool operator==(const FileFacts&, const FileFacts&) = default;
};

struct ApplyError {
    ApplyFailure failure;
    // For OutOfRange: the record's offset and the effective target length it was tested against.
    std::int64_t offset = 0;
    std::int64_t effectiveLength = 0;
    // For WrongFile: the file the patch is for, and the file it was given.
    FileFacts expected{};
    FileFacts found{};
    FailureCause cause = FailureCause::Unknown;
    // For PatchDamaged, PatchUnsupported and WrongFileBecause: what the format's reader found.
    Text detail{"", ""};
    // For "%s" in detail (or in the failure's text), in turn: what only the run knows, such as
    // the digests of the files or the name of a leftover journal.
    std::vector<std::string> detailWords{};

    friend bool operator==(const ApplyError&, const ApplyError&) = default;
};

// failure, met by a call of the file layer that gave cause.
inline ApplyError FileFailure(ApplyFailure failure, fileio::SystemCause cause)
{
    ApplyError error{failure};
    error.cause = CauseOf(cause);
    return error;
}

// failure, as a format's reader tells it in its own words: detail, whose "%u" stands for offset.
inline ApplyError DetailedFailure(ApplyFailure failure, const Text& detail, std::int64_t offset = 0)
{
    ApplyError error{failure};
    error.detail = detail;
    error.offset = offset;
    return error;
}

using ApplyResult = std::optional<ApplyError>; // nothing on success
