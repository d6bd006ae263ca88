// A TST1 patch made, told, described and applied through the front doors alone.
#include "engine/apply_patch.h"
#include "engine/describe_patch.h"
#include "engine/make_patch.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::WriteFile;

TEST(Tst, APatchMadeHereTurnsTheOriginalIntoTheChangedFile)
{
    const testsupport::TempDir folder;
    WriteFile(folder.Path("original.bin"), "old bytes");
    WriteFile(folder.Path("current.bin"), "new, longer bytes");
    testsupport::RecordingPanel panel;
    fileio::FileSystem& files = testsupport::Files();
    ASSERT_FALSE(MakePatch(files, folder.Path("current.bin"), folder.Path("original.bin"), folder.Path("fix.tst"),
                           panel, Language::English));
    EXPECT_EQ(ReadFile(folder.Path("fix.tst")), Bytes("TST1new, longer bytes"));

    PatchDescription description;
    ASSERT_FALSE(DescribePatch(files, folder.Path("fix.tst"), description));
    EXPECT_EQ(description.format, PatchFormat::Tst);
    ASSERT_EQ(description.lines.size(), 1u);
    EXPECT_EQ(description.lines[0].value, "17");

    const ApplyOutcome outcome =
        ApplyPatches(files, folder.Path("original.bin"), {folder.Path("fix.tst")}, {}, panel, Language::English);
    EXPECT_EQ(MessageOf(outcome, Language::English), "");
    EXPECT_EQ(ReadFile(folder.Path("original.bin")), ReadFile(folder.Path("current.bin")));
}

} // namespace
