#include "engine/ips/apply_ips.h"
#include "tests/app/fake_command_view.h"
#include "engine/ips/make_ips.h"
#include "app/patch_commands.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using app::PathField;
using testsupport::ReadFile;
using testsupport::WriteFile;

const std::string kTarget = "0123456789";
const std::string kPatched = "0123AB6789";

std::string EngineMessage(Language language, bool make)
{
    testsupport::RecordingPanel panel;
    return make ? testsupport::ShownMessage(MakeIPS(testsupport::Files(), "", "", "", panel, language), language)
                : testsupport::ShownMessage(ApplyIPS(testsupport::Files(), "", "", false, panel, language), language);
}

class PatchCommandsTest : public testing::Test {
protected:
    PatchCommandsTest()
    {
        readyTexts.Seed(1);
        WriteFile(dir.Path("target.bin"), kTarget);
        WriteFile(dir.Path("fix.ips"), testsupport::Patch().record(4, "AB").eof().bytes());
    }
    void FillApplyPage()
    {
        view.fields[app::Index(PathField::FileToPatch)] = dir.Path("target.bin");
        view.fields[app::Index(PathField::PatchToApply)] = dir.Path("fix.ips");
    }

    testsupport::TempDir dir;
    FakeCommandView view;
    app::ReadyTextPicker readyTexts;
    app::CommandFlow flow{view, testsupport::Files(), readyTexts};
};

TEST_F(PatchCommandsTest, ApplyWithEmptyFieldsShowsTheEnginesMessageAndRecordsNothing)
{
    flow.Run(app::ApplyPatchCommand());
    EXPECT_EQ(view.messages, std::vector<std::string>{"Target file and IPS file not found"});
    EXPECT_TRUE(view.lists[0].empty() && view.lists[1].empty());
}

// A BPS patch made for the image without its copier header goes there, and the header stays.
TEST_F(PatchCommandsTest, AHeaderedFileTakesAPatchForItsImageAndSaysTheHeaderStayed)
{
    const std::string header(512, 'H');
    const std::string image(1024, 'i');
    const std::string changed(1024, 'c');
    WriteFile(dir.Path("game.sfc"), header + image);
    WriteFile(dir.Path("fix.bps"), testsupport::BpsPatch(image, changed).targetRead(changed).bytes());
    view.fields[app::Index(PathField::FileToPatch)] = dir.Path("game.sfc");
    view.fields[app::Index(PathField::PatchToApply)] = dir.Path("fix.bps");
    flow.Run(app::ApplyPatchCommand());
    EXPECT_EQ(view.messages, (std::vector<std::string>{"Patching done.\nThe file's 512-byte header was kept."}));
    EXPECT_EQ(ReadFile(dir.Path("game.sfc")), header + changed);
}

// A UPS patch says what file it is for: the window shows the refusal and records nothing; given
// the file the patch makes, it says so and leaves it as it is.
TEST_F(PatchCommandsTest, AUpsPatchForAnotherFileIsRefusedAndItsOutputLeftAsItIs)
{
    WriteFile(dir.Path("fix.ups"), testsupport::UpsPatch::Between("other file", kTarget).bytes());
    view.fields[app::Index(PathField::FileToPatch)] = dir.Path("target.bin");
    view.fields[app::Index(PathField::PatchToApply)] = dir.Path("fix.ups");
    WriteFile(dir.Path("target.bin"), "not it");
    flow.Run(app::ApplyPatchCommand());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_TRUE(view.messages[0].starts_with("This patch is for another file: it expects 10 bytes")) << view.messages[0];
    EXPECT_EQ(ReadFile(dir.Path("target.bin")), "not it");
    EXPECT_TRUE(view.lists[0].empty() && view.lists[1].empty());

    WriteFile(dir.Path("target.bin"), kTarget);
    flow.Run(app::ApplyPatchCommand());
    EXPECT_EQ(view.messages.back(), "This file already has this patch's changes; nothing was written.");
    EXPECT_EQ(ReadFile(dir.Path("target.bin")), kTarget);
}

TEST_F(PatchCommandsTest, ASuccessfulApplyPatchesBacksUpAndRecordsItsOwnPageOnly)
{
    FillApplyPage();
    view.fields[app::Index(PathField::CurrentFile)] = "/typed/current";
    view.options.makeBackup = true;
    flow.Run(app::ApplyPatchCommand());
    EXPECT_EQ(view.messages, std::vector<std::string>{"Patching done."});
    EXPECT_EQ(ReadFile(dir.Path("target.bin")), kPatched);
    EXPECT_EQ(ReadFile(dir.Path("target.bin.bak")), kTarget);
    EXPECT_EQ(view.lists[0], app::RecentList{dir.Path("target.bin")});
    EXPECT_EQ(view.lists[1], app::RecentList{dir.Path("fix.ips")});
    EXPECT_TRUE(view.lists[2].empty());
}

TEST_F(PatchCommandsTest, WithoutTheBackupOptionNoBackup)
{
    FillApplyPage();
    flow.Run(app::ApplyPatchCommand());
    EXPECT_EQ(view.messages, std::vector<std::string>{"Patching done."});
    EXPECT_EQ(ReadFile(dir.Path("target.bin")), kPatched);
    EXPECT_FALSE(testsupport::Exists(dir.Path("target.bin.bak")));
}

TEST_F(PatchCommandsTest, InThaiTheEngineAnswersInThai)
{
    view.language = Language::Thai;
    flow.Run(app::ApplyPatchCommand());
    flow.Run(app::CreatePatchCommand());
    EXPECT_NE(EngineMessage(Language::Thai, false), EngineMessage(Language::English, false));
    EXPECT_EQ(view.messages,
              (std::vector<std::string>{EngineMessage(Language::Thai, false), EngineMessage(Language::Thai, true)}));
}

TEST_F(PatchCommandsTest, CreatePatchWritesTheNameAsTypedAndRecordsItsOwnPageOnly)
{
    WriteFile(dir.Path("current.bin"), kPatched);
    view.fields = {"/typed/target", "", dir.Path("current.bin"), dir.Path("target.bin"), dir.Path("made")};
    flow.Run(app::CreatePatchCommand());
    EXPECT_EQ(view.messages, std::vector<std::string>{"Making done."});
    EXPECT_TRUE(ReadFile(dir.Path("made")).starts_with("PATCH"));
    EXPECT_FALSE(testsupport::Exists(dir.Path("made.ips")));
    EXPECT_EQ(view.lists[2], app::RecentList{dir.Path("current.bin")});
    EXPECT_EQ(view.lists[3], app::RecentList{dir.Path("target.bin")});
    EXPECT_EQ(view.lists[4], app::RecentList{dir.Path("made")});
    EXPECT_TRUE(view.lists[0].empty());
}

TEST_F(PatchCommandsTest, CreatePatchWritesTheCompactLayoutWhenAsked)
{
    const std::string original = "0123456789abcdef";
    const std::string current = "0123AB67CDabcdef";
    WriteFile(dir.Path("original.bin"), original);
    WriteFile(dir.Path("current.bin"), current);
    for (const bool compact : {false, true}) {
        const std::string made = dir.Path(compact ? "compact.ips" : "plain.ips");
        view.fields = {"", "", dir.Path("current.bin"), dir.Path("original.bin"), made};
        view.options.compactPatch = compact;
        flow.Run(app::CreatePatchCommand());
        testsupport::RecordingPanel panel;
        const std::string expected = dir.Path("expected.ips");
        ASSERT_EQ(MakeIPS(testsupport::Files(), dir.Path("current.bin"), dir.Path("original.bin"), expected, panel,
                          Language::English, MakeOptions{.compact = compact}), std::nullopt);
        EXPECT_EQ(ReadFile(made), ReadFile(expected)) << (compact ? "compact" : "plain");
    }
    EXPECT_NE(ReadFile(dir.Path("compact.ips")), ReadFile(dir.Path("plain.ips")));
}

TEST_F(PatchCommandsTest, CreatePatchWritesTheFormatThePatchNameEndsIn)
{
    WriteFile(dir.Path("current.bin"), kPatched);
    const struct {
        std::string name;
        std::string starts;
    } cases[] = {{"made.bps", "BPS1"}, {"made.UPS", "UPS1"}, {"made.ips", "PATCH"}, {"made.bps.txt", "PATCH"}};
    for (const auto& c : cases) {
        view.fields = {"", "", dir.Path("current.bin"), dir.Path("target.bin"), dir.Path(c.name)};
        view.options.compactPatch = true; // for IPS only; the others take no notice
        flow.Run(app::CreatePatchCommand());
        EXPECT_EQ(view.messages.back(), "Making done.") << c.name;
        EXPECT_TRUE(ReadFile(dir.Path(c.name)).starts_with(c.starts)) << c.name;
    }
}

// A refusal that has a way out names it on a second line: a record past the end of the file
// (extending), changes past 16 MiB in an IPS patch (a .bps name).
TEST_F(PatchCommandsTest, RefusalsWithAWayOutNameItOnASecondLine)
{
    constexpr std::uintmax_t kPastIpsReach = (16u << 20) + 1;
    WriteFile(dir.Path("far.ips"), testsupport::Patch().record(12, "Z").eof().bytes());
    WriteFile(dir.Path("original.bin"), "");
    std::filesystem::resize_file(dir.Path("original.bin"), kPastIpsReach);
    WriteFile(dir.Path("current.bin"), "");
    std::filesystem::resize_file(dir.Path("current.bin"), kPastIpsReach - 1);
    {
        std::ofstream(dir.Path("current.bin"), std::ios::binary | std::ios::app) << 'x';
    }
    const struct {
        bool make;
        Language language;
        std::string message;
    } cases[] = {
        {false, Language::English,
         "IPS points beyond the end of target file (12-10)\nTo let the patch make the file longer, the gap filled with "
         "zeros, apply with --extend"},
        {false, Language::Thai,
         "ตัว IPS ชี้ไปเกินสิ้นสุดแฟ้ม (12-10)\nหากต้องการให้ตัวแพตช์ขยายแฟ้มให้ยาวขึ้นโดยเติมศูนย์ในช่วงที่ว่าง ให้แพตช์ด้วย --extend"},
        {true, Language::English,
         "Changed bytes beyond 16 MiB cannot be stored in an IPS patch\nA patch name ending in .bps makes a BPS patch, "
         "which has no such limit"},
        {true, Language::Thai,
         "ไม่สามารถเก็บส่วนที่แก้ไขเกิน 16 MiB ลงในตัว IPS ได้\nตั้งชื่อตัวแพตช์ให้ลงท้ายด้วย .bps เพื่อสร้างตัวแพตช์ BPS ซึ่งไม่มีขีดจำกัดนี้"},
    };
    for (const auto& c : cases) {
        view.language = c.language;
        view.fields = {dir.Path("target.bin"), dir.Path("far.ips"), dir.Path("current.bin"), dir.Path("original.bin"),
                       dir.Path("made.ips")};
        flow.Run(c.make ? app::CreatePatchCommand() : app::ApplyPatchCommand());
        EXPECT_EQ(view.messages.back(), c.message);
        EXPECT_EQ(ReadFile(dir.Path("target.bin")), kTarget);
    }
}

TEST_F(PatchCommandsTest, AFailedCreateRecordsNothing)
{
    view.fields = {"", "", dir.Path("missing.bin"), dir.Path("missing too.bin"), dir.Path("out.ips")};
    flow.Run(app::CreatePatchCommand());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0], "Making done.");
    for (const app::RecentList& list : view.lists)
        EXPECT_TRUE(list.empty());
}

} // namespace
