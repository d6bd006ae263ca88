// UPS patches with arbitrary bodies on arbitrary files, held against the reference reading
// (see checksummed_fuzz.h). Switches: ignore the checksums; give the right result CRC-32.
#include "tests/fuzz/checksummed_fuzz.h"
#include "tests/support/reference_ups.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return checksummedfuzz::Run(data, size, "UPS1", [](const std::string& file, const std::string& patch, bool ignore) {
        const referenceups::Outcome outcome = referenceups::Apply(file, patch, ignore);
        return std::pair(outcome.refusal, outcome.patched);
    });
}
