// Applies a VCDIFF patch to a copy of a file through the VCDIFF room alone, for measuring its
// time and peak memory beside other tools (bench/vcdiff/run.sh): torvex2-bench-vcdiff FILE PATCH.
#include "engine/checksummed/checksummed_apply.h"
#include "engine/vcdiff/apply_vcdiff.h"

#include <cstdio>
#include <string>

namespace {

class SilentPanel : public ProgressPanel {
public:
    void SetText(std::string_view) override {}
    void ProcessMessages() override {}
    void SetProgress(std::int64_t, std::int64_t) override {}
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: torvex2-bench-vcdiff FILE PATCH\n");
        return 2;
    }
    const std::string target = argv[1];
    fileio::File patch = fileio::File::Open(fileio::PlatformFileSystem(), argv[2], fileio::Access::Read);
    fileio::File file = fileio::File::Open(fileio::PlatformFileSystem(), target, fileio::Access::ReadWrite);
    if (!patch.IsOpen() || !file.IsOpen())
        return 1;
    const std::int64_t patchLength = patch.SeekEnd();
    const std::int64_t fileLength = file.SeekEnd();
    SilentPanel panel;
    Notices notices;
    const ChecksummedRun run{fileio::PlatformFileSystem(), patch, patchLength, file, fileLength, target, target, false, false, panel, notices};
    RunVerdict verdict;
    const ApplyResult result = vcdiff::Apply(run, false, verdict);
    if (result)
        std::fprintf(stderr, "refused: %d\n", static_cast<int>(result->failure));
    return result ? 1 : 0;
}
