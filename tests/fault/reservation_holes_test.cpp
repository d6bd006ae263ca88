// An apply into a sparse file that fails after taking room in its holes gives that room back:
// the disk is as it was, as well as the bytes.
#include "engine/ips/apply_ips.h"
#include "tests/fault/fault_seam.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using faultseam::Kind;
using testsupport::Bytes;

std::int64_t BlocksOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_blocks;
}

TEST(ReservationHoles, AFailedApplyGivesBackTheRoomItTookInHoles)
{
    constexpr std::uint32_t kLength = 8 << 20;
    testsupport::Patch patch;
    // Far enough apart to be reserved one by one, each in a hole.
    for (std::uint32_t at = 0; at < kLength; at += 256 << 10)
        patch.record(at + 4096, testsupport::Pattern(16 << 10, at));
    const Bytes patchBytes = patch.eof();
    struct Case {
        Kind kind;
        int nth;
    };
    // The first reservation, one after others took room, and a write into the file after all.
    const Case cases[] = {{Kind::Reserve, 1}, {Kind::Reserve, 5}, {Kind::Write, 3}};
    for (const Case& c : cases) {
        const std::string where = std::string(faultseam::NameOf(c.kind)) + " #" + std::to_string(c.nth);
        testsupport::TempDir dir;
        const std::string target = dir.Path("t");
        testsupport::WriteFile(target, "data at the start");
        std::filesystem::resize_file(testsupport::PathOf(target), kLength);
        testsupport::WriteFile(dir.Path("p.ips"), patchBytes);
        const Bytes before = testsupport::ReadFile(target);
        const std::int64_t blocks = BlocksOf(target);
        testsupport::RecordingPanel panel;
        ApplyResult result;
        {
            const faultseam::Injection injection(c.kind, c.nth);
            result = ApplyIPS(faultseam::Files(), target, dir.Path("p.ips"), false, panel, Language::English);
            ASSERT_TRUE(injection.Fired()) << where;
        }
        ASSERT_TRUE(result) << where;
        EXPECT_EQ(result->failure, ApplyFailure::TargetWriting) << where;
        EXPECT_TRUE(testsupport::ReadFile(target) == before) << where;
        EXPECT_FALSE(testsupport::Exists(dir.Path(".torvex2-t.undo"))) << where;
        EXPECT_EQ(BlocksOf(target), blocks) << where;
    }
}

} // namespace
