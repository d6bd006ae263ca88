// Makes a patch as torvex2-cli would and prints the longest wait, in milliseconds, between two
// times the window could have been redrawn (the start and the end count too): how long a make
// would leave the window's progress standing still; then the progress told last before that
// wait (-1: none yet).
//   torvex2-bench-progress-gaps CURRENT ORIGINAL PATCH
#include "engine/make_patch.h"
#include "engine/run/progress_panel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

class TimingPanel final : public ProgressPanel {
public:
    void SetText(std::string_view) override {}
    void ProcessMessages() override { Mark(); }
    void SetProgress(std::int64_t done, std::int64_t) override { done_ = done; }
    void Mark()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ > longest_) {
            longest_ = now - last_;
            doneThen_ = done_;
        }
        last_ = now;
    }
    double LongestMs() const { return std::chrono::duration<double, std::milli>(longest_).count(); }
    std::int64_t DoneThen() const { return doneThen_; }

private:
    std::int64_t done_ = -1;
    std::int64_t doneThen_ = -1;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longest_{};
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: torvex2-bench-progress-gaps CURRENT ORIGINAL PATCH\n", stderr);
        return 2;
    }
    TimingPanel panel;
    const MakeResult result = MakePatch(fileio::PlatformFileSystem(), argv[1], argv[2], argv[3], panel,
                                        Language::English);
    panel.Mark();
    if (result) {
        std::fputs("the make failed\n", stderr);
        return 1;
    }
    std::printf("%.1f %lld\n", panel.LongestMs(), static_cast<long long>(panel.DoneThen()));
    return 0;
}
