// Where the makers of the formats written as a stream of bytes write: a PatchFile, with its
// failures as the makers report them.
#pragma once

#include "engine/making/patch_file.h"
#include "engine/make_result.h"
#include "engine/texts/notices.h"
#include "engine/making/patch_sink.h"

#include <optional>
#include <span>
#include <string>

class PatchOutput final : public PatchSink {
public:
    PatchOutput(fileio::FileSystem& files, const std::string& patchPath);
    PatchOutput(const PatchOutput&) = delete;
    PatchOutput& operator=(const PatchOutput&) = delete;

    // Nothing when the output is ready; else why it is not.
    MakeResult StartFailure() const;

    void Write(std::span<const unsigned char> bytes) override
    {
        file_.Output().Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    bool Failed() const { return file_.Failed(); }
    // PatchFileWriting, with the cause a failed write gave.
    MakeError WritingFailure() const;

    // Writes what is buffered and puts the patch at its path: nothing when it stands there whole,
    // else why not. Then, and when the output is dropped without this, the path keeps what it
    // held; a patch put in place whose folder could not be flushed is a success, told in notices.
    MakeResult Commit(Notices& notices);

private:
    PatchFile file_;
};
