// Several patches in the one patch field: chosen together, dropped together or added one after
// another, shown in order, kept as one recent entry and applied as one series.
#include "app/main_window.h"
#include "app/patch_series.h"
#include "app/settings.h"
#include "app/window_texts.h"
#include "tests/app/fake_window_view.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::PathField;

// Each writes one letter at an offset.
std::string Record(char offset, char letter)
{
    return std::string("PATCH\0\0", 7) + offset + std::string("\0\1", 2) + letter + "EOF";
}

class SeveralPatchesTest : public testing::Test {
protected:
    std::string Put(const std::string& name, const std::string& bytes)
    {
        files.AddFile(dir.Path(name), bytes);
        return dir.Path(name);
    }
    std::string& Field(PathField field) { return view.texts[app::Index(field)]; }

    testsupport::TempDir dir;
    testsupport::MemoryFileSystem files;
    FakeWindowView view;
    app::MainWindow window{view, files, dir.Path("torvex2.ini")};
    const std::string game = Put("game.bin", "abc");
    const std::string first = Put("a.ips", Record(0, 'X'));
    const std::string second = Put("b.ips", Record(2, 'Y'));
};

TEST_F(SeveralPatchesTest, PatchesChosenTogetherShowInOrderGoInAsOneAndAreRecordedAsOne)
{
    window.FormCreate();
    view.severalAnswer = {second, first};
    window.SpeedButton2Click();
    ASSERT_EQ(view.asked.size(), 1u);
    EXPECT_EQ(view.asked[0].dialog, app::Dialog::OpenDialog2);
    EXPECT_EQ(Field(PathField::PatchToApply), "2 patches: b.ips, a.ips");
    window.Patchlist1Click();
    EXPECT_EQ(view.messages.back(), app::PatchListText({second, first}, Language::English));

    Field(PathField::FileToPatch) = game;
    window.BitBtn1Click();
    EXPECT_EQ(files.Contents(game), "XbY");
    EXPECT_EQ(view.lists[app::Index(PathField::PatchToApply)], app::RecentList{"2 patches: b.ips, a.ips"});

    window.Thai1Click();
    EXPECT_EQ(Field(PathField::PatchToApply), "ตัวแพตช์ 2 ตัว: b.ips, a.ips");
    EXPECT_EQ(view.lists[app::Index(PathField::PatchToApply)], app::RecentList{"ตัวแพตช์ 2 ตัว: b.ips, a.ips"});
    window.FormDestroy();
    EXPECT_EQ(app::LoadSettings(files, dir.Path("torvex2.ini")).lists[app::Index(PathField::PatchToApply)],
              app::RecentList{app::JoinedPatches({second, first})});

    // The recent entry, picked in a window made later, stands for both patches again.
    FakeWindowView later;
    app::MainWindow again(later, files, dir.Path("torvex2.ini"));
    again.FormCreate();
    later.texts[app::Index(PathField::FileToPatch)] = Put("game.bin", "abc");
    later.texts[app::Index(PathField::PatchToApply)] = later.lists[app::Index(PathField::PatchToApply)].front();
    again.BitBtn1Click();
    EXPECT_EQ(files.Contents(game), "XbY");
}

TEST_F(SeveralPatchesTest, APatchThatFailsLeavesTheFileAsItWasAndIsNamedByItsPlace)
{
    window.FormCreate();
    view.severalAnswer = {first, Put("bad.ips", "PATCH\0\0")};
    window.SpeedButton2Click();
    Field(PathField::FileToPatch) = game;
    window.BitBtn1Click();
    EXPECT_EQ(files.Contents(game), "abc");
    EXPECT_EQ(view.messages.back().rfind("Patch 2 of 2: ", 0), 0u) << view.messages.back();
    EXPECT_TRUE(view.lists[app::Index(PathField::PatchToApply)].empty());
}

TEST_F(SeveralPatchesTest, APatchAddedGoesAfterThoseInTheField)
{
    window.FormCreate();
    view.answer = first;
    window.Addpatch1Click(); // to an empty field: just the one
    EXPECT_EQ(Field(PathField::PatchToApply), first);
    view.answer = second;
    window.Addpatch1Click();
    EXPECT_EQ(Field(PathField::PatchToApply), "2 patches: a.ips, b.ips");
    view.answer = std::nullopt; // Cancel
    window.Addpatch1Click();
    EXPECT_EQ(Field(PathField::PatchToApply), "2 patches: a.ips, b.ips");
    window.Patchlist1Click();
    EXPECT_EQ(view.messages.back(), app::PatchListText({first, second}, Language::English));

    // A path typed over the shown patches is one patch again.
    Field(PathField::PatchToApply) = second;
    window.Patchlist1Click();
    EXPECT_EQ(view.messages.back(), app::PatchListText({second}, Language::English));
}

TEST_F(SeveralPatchesTest, PatchesDroppedTogetherOnUseIpsAllGoToThePatchField)
{
    window.FormCreate();
    files.AddFolder(dir.Path("folder"));
    window.DropFiles(std::nullopt, {first, game, dir.Path("folder"), second});
    EXPECT_EQ(Field(PathField::FileToPatch), game);
    EXPECT_EQ(Field(PathField::PatchToApply), "2 patches: a.ips, b.ips");
    window.DropFiles(std::nullopt, {second, first});
    EXPECT_EQ(Field(PathField::PatchToApply), "2 patches: b.ips, a.ips");
    EXPECT_EQ(Field(PathField::FileToPatch), game);
}

} // namespace
