// Where the BPS and UPS makers write: a patch file that replaces the one at its path only once
// it is whole (fileio::ReplacingFile), written through a buffer.
#pragma once

#include "engine/io/buffered_output.h"
#include "engine/io/replacing_file.h"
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

    void Write(std::span<const unsigned char> bytes) override { output_.Write(bytes.data(), static_cast<std::int64_t>(bytes.size())); }
    bool Failed() const { return output_.Failed(); }
    // PatchFileWriting, with the cause a failed write gave.
    MakeError WritingFailure() const;

    // Writes what is buffered and puts the patch at its path: nothing when it stands there whole,
    // else why not. Then, and when the output is dropped without this, the path keeps what it
    // held; a patch put in place whose folder could not be flushed is a success, told in notices.
    MakeResult Commit(Notices& notices);

private:
    fileio::ReplacingFile file_;
    BufferedOutput output_;
};
