// BPS patches with arbitrary bodies on arbitrary files, held against the reference reading
// (see checksummed_fuzz.h). Switches: ignore the checksums; give the right result CRC-32.
#include "tests/fuzz/checksummed_fuzz.h"
#include "tests/support/reference_bps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return checksummedfuzz::Run(data, size, "BPS1", [](const std::string& file, const std::string& patch, bool ignore) {
        const referencebps::Outcome outcome = referencebps::Apply(file, patch, ignore);
        return std::pair(outcome.refusal, outcome.patched);
    });
}
