// A patch as a maker writes it: a new file beside the patch path, filled through a buffer, that
// takes the path's place only once it is whole and on the disk (fileio::ReplacingFile); until
// then, and when it is dropped unfinished, the path keeps what it held.
#pragma once

#include "engine/io/buffered_output.h"
#include "engine/io/replacing_file.h"

#include <cstdint>
#include <string>

class PatchFile {
public:
    PatchFile(fileio::FileSystem& files, const std::string& patchPath, std::int64_t bufferSize)
        : file_(files, patchPath), output_(file_.Contents(), bufferSize)
    {
    }
    PatchFile(const PatchFile&) = delete;
    PatchFile& operator=(const PatchFile&) = delete;

    // Whether the new file was made; whether its buffer was had.
    bool IsOpen() const { return file_.IsOpen(); }
    bool HasBuffer() const { return output_.HasBuffer(); }

    BufferedOutput& Output() { return output_; }
    // True once a write has failed: the patch then lacks some of its bytes.
    bool Failed() const { return output_.Failed(); }

    // Writes what is buffered and puts the patch at its path: true when it stands there whole,
    // flushed to the disk. On false, Failed() tells a write that failed, and Renamed() a patch
    // put in place whose folder could not be flushed.
    bool Commit() { return output_.Finish() && file_.Commit(); }
    bool Renamed() const { return file_.Renamed(); }

    // Why the file could not be made, written or put in place, as far as the system told.
    fileio::SystemCause Cause() const { return output_.Failed() ? file_.Contents().Cause() : file_.Cause(); }

private:
    fileio::ReplacingFile file_;
    BufferedOutput output_;
};
