// The compact patch writer: takes the current and the original file chunk by chunk and writes
// the smallest IPS patch that turns the one into the other.
#pragma once

#include "engine/making/patch_file.h"
#include "engine/ips/compact/compact_layout.h"
#include "engine/ips/ips_format.h"
#include "engine/make_result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ips::compact {

// Like IPSFileMaker in its life: the patch goes to a temporary file beside the patch path
// (fileio::ReplacingFile), which End() puts in place only once the whole patch is on the disk;
// creating the writer writes "PATCH", and a failure leaves StartFailure() set. The
// records are the ones CompactLayout chooses: data records that may bridge unchanged bytes,
// run-length records, and data records and run-length records on top of run-length records.
class CompactIPSFileMaker : private RecordSink {
public:
    CompactIPSFileMaker(fileio::FileSystem& files, const std::string& patchPath);
    CompactIPSFileMaker(const CompactIPSFileMaker&) = delete;
    CompactIPSFileMaker& operator=(const CompactIPSFileMaker&) = delete;

    // The next count bytes of the current file from where the last chunk ended, and the
    // original's bytes at the same offsets, of which originalCount exist. Records reach only the
    // bytes handed over, so the caller keeps them below 16,777,216.
    void AddChunk(const unsigned char* current, std::int64_t count, const unsigned char* original,
                  std::int64_t originalCount);

    // Writes the last records and footer (ips::FooterFor gives it) and puts the patch at the
    // patch path; later calls only repeat the answer. True when the patch path holds the whole
    // patch, flushed to the disk. On false the patch path holds what it held before (but see
    // fileio::ReplacingFile::Commit()).
    bool End(std::string_view footer = ips::kFooter);

    // True once a write has failed; the patch is then incomplete.
    // Whether End() put the patch at the patch path, even when it then answered false because
    // the folder could not be flushed.
    bool Renamed() const { return patch_.Renamed(); }

    bool Failed() const { return patch_.Failed(); }

    // Nothing when the writer is ready; else why it is not.
    const std::optional<WriterFailure>& StartFailure() const { return startFailure_; }

    // Why the patch file could not be created, written or put in place, as far as the system
    // told.
    fileio::SystemCause Cause() const { return patch_.Cause(); }

private:
    void DataRecord(std::int64_t offset, std::span<const unsigned char> first,
                    std::span<const unsigned char> second) override;
    void RunRecord(std::int64_t offset, std::int64_t length, unsigned char value) override;

    PatchFile patch_;
    BufferedOutput& output_; // patch_'s
    CompactLayout layout_;
    std::optional<WriterFailure> startFailure_;
    bool ended_ = false;
    bool complete_ = false;
};

} // namespace ips::compact
