// A run the user stops, at whichever of its pauses for the window's events, fails as cancelled and
// leaves every file as it was: the file to patch, an old patch of the name being written, and no
// working copy, journal or half-written file beside them. Each run is stopped at its first pause,
// then its second, and so on until it gets through.
#include "engine/apply_patch.h"
#include "engine/make_patch.h"
#include "engine/patch_format.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Says the user asked to stop once the window has handled its events stopAt times.
class StoppingPanel : public ProgressPanel {
public:
    explicit StoppingPanel(int stopAt) : stopAt_(stopAt) {}
    void SetText(std::string_view) override {}
    void ProcessMessages() override { ++pauses_; }
    bool Cancelled() const override { return pauses_ >= stopAt_; }
    int Pauses() const { return pauses_; }

private:
    int stopAt_;
    int pauses_ = 0;
};

// Enough to have the results built beside the file report more than once.
constexpr std::size_t kFileSize = (3 << 20) + 123;

struct Files {
    Bytes original;
    Bytes current;
};

Files SomeChanges()
{
    std::mt19937 random(7);
    Files files{testsupport::RandomBytes(kFileSize, random), {}};
    files.current = files.original;
    for (const std::size_t at : {std::size_t{10}, kFileSize / 3, kFileSize / 2, kFileSize - 5})
        files.current[at] = static_cast<char>(~files.current[at]);
    return files;
}

// Runs run with a panel stopping at each pause in turn; every stopped run must fail as
// cancelled, with the folder as before (check). The run that gets through must have paused, and
// never since it was told to stop.
template <typename Run, typename Check>
void StopAtEveryPause(Run run, Check check)
{
    constexpr int kMostPauses = 400;
    for (int stopAt = 1; stopAt <= kMostPauses; ++stopAt) {
        SCOPED_TRACE("stopped at pause " + std::to_string(stopAt));
        StoppingPanel panel(stopAt);
        if (!run(panel)) {
            EXPECT_GT(stopAt, 1) << "the run never let the window answer";
            EXPECT_LT(panel.Pauses(), stopAt) << "the run went on after it was stopped";
            return;
        }
        check();
        if (::testing::Test::HasFailure())
            return;
    }
    ADD_FAILURE() << "the run never got through";
}

TEST(Cancel, AStoppedMakeLeavesTheOldPatch)
{
    const Files files = SomeChanges();
    for (const PatchFormatRow& row : kPatchFormats) {
        if (!row.made)
            continue;
        SCOPED_TRACE(std::string(row.name));
        const testsupport::TempDir folder;
        WriteFile(folder.Path("original.bin"), files.original);
        WriteFile(folder.Path("current.bin"), files.current);
        WriteFile(folder.Path("old.patch"), "the old patch");
        const std::vector<std::string> names = testsupport::NamesIn(folder);
        StopAtEveryPause(
            [&](StoppingPanel& panel) {
                const MakeResult result = MakePatch(testsupport::Files(), folder.Path("current.bin"),
                                                    folder.Path("original.bin"), folder.Path("old.patch"), panel,
                                                    Language::English, {.format = row.format});
                if (!result)
                    return false;
                EXPECT_EQ(*result, MakeError(MakeFailure::Cancelled));
                return true;
            },
            [&] {
                EXPECT_EQ(ReadFile(folder.Path("old.patch")), "the old patch");
                EXPECT_EQ(testsupport::NamesIn(folder), names);
            });
    }
}

// Every made format's patch applied, with a backup asked for; and two of them as one series.
TEST(Cancel, AStoppedApplyLeavesTheFileAsItWas)
{
    const Files files = SomeChanges();
    const testsupport::TempDir patches;
    WriteFile(patches.Path("original.bin"), files.original);
    WriteFile(patches.Path("current.bin"), files.current);
    std::vector<std::vector<std::string>> runs;
    for (const PatchFormatRow& row : kPatchFormats) {
        if (!row.made)
            continue;
        const std::string patch = patches.Path(std::string(row.word) + ".patch");
        testsupport::RecordingPanel quiet;
        ASSERT_EQ(MakePatch(testsupport::Files(), patches.Path("current.bin"), patches.Path("original.bin"), patch,
                            quiet, Language::English, {.format = row.format}), std::nullopt)
            << row.name;
        runs.push_back({patch});
    }
    // A series: the IPS patch, then the UPS patch, which finds its changes already in.
    runs.push_back({runs[0][0], patches.Path("ups.patch")});

    for (const std::vector<std::string>& run : runs) {
        SCOPED_TRACE(run.front() + (run.size() > 1 ? " and more" : ""));
        const testsupport::TempDir folder;
        const std::string target = folder.Path("target.bin");
        WriteFile(target, files.original);
        StopAtEveryPause(
            [&](StoppingPanel& panel) {
                const ApplyOutcome outcome = ApplyPatches(testsupport::Files(), target, run, {.makeBackup = true},
                                                          panel, Language::English);
                if (!outcome.Failed())
                    return false;
                EXPECT_EQ(MessageOf(outcome, Language::English), "Cancelled: the file was left as it was");
                return true;
            },
            [&] {
                EXPECT_TRUE(ReadFile(target) == files.original);
                EXPECT_EQ(testsupport::NamesIn(folder), std::vector<std::string>{"target.bin"});
            });
    }
}

} // namespace
