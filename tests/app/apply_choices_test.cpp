// The Options menu's apply choices and the questions Apply patch asks before and after its run.
#include "app/main_window.h"
#include "app/settings.h"
#include "app/window_texts.h"
#include "engine/texts/apply_texts.h"
#include "tests/app/fake_window_view.h"
#include "tests/support/checksummed_patches.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::Answer;
using app::MenuItem;
using app::PathField;
using series::HeaderChoice;

const std::string kHeader(512, 'H');
const std::string kImage(1024, 'i');
// Writes "Z" at offset 0.
const std::string kIpsPatch = std::string("PATCH\0\0\0\0\1Z", 11) + "EOF";

class ApplyChoicesTest : public testing::Test {
protected:
    std::string Put(const std::string& name, const std::string& bytes)
    {
        files.AddFile(dir.Path(name), bytes);
        return dir.Path(name);
    }
    void Fields(const std::string& target, const std::string& patch)
    {
        view.texts[app::Index(PathField::FileToPatch)] = target;
        view.texts[app::Index(PathField::PatchToApply)] = patch;
    }

    testsupport::TempDir dir;
    testsupport::MemoryFileSystem files;
    FakeWindowView view;
    app::MainWindow window{view, files, dir.Path("torvex2.ini")};
};

TEST_F(ApplyChoicesTest, TheChoicesAreCheckedAsClickedAndKeptInTheSettings)
{
    window.FormCreate();
    EXPECT_TRUE(view.Checked(MenuItem::Headerkeep1));
    for (const MenuItem item : {MenuItem::Headeradd1, MenuItem::Headeradd1, MenuItem::Headerstrip1}) {
        window.MenuItemClick(item);
        for (const MenuItem choice : app::kHeaderItems)
            EXPECT_EQ(view.Checked(choice), choice == item);
    }
    for (const MenuItem item : {MenuItem::Newfile1, MenuItem::Extend1, MenuItem::Ignorechecksums1})
        window.MenuItemClick(item);
    window.FormDestroy();
    app::Settings settings = app::LoadSettings(files, dir.Path("torvex2.ini"));
    EXPECT_EQ(settings.header, HeaderChoice::Strip);
    EXPECT_TRUE(settings.saveAsNewFile && settings.extend && settings.ignoreChecksums);

    settings.header = HeaderChoice::Add;
    settings.saveAsNewFile = false;
    ASSERT_TRUE(app::SaveSettings(files, dir.Path("torvex2.ini"), settings));
    FakeWindowView shown;
    app::MainWindow created(shown, files, dir.Path("torvex2.ini"));
    created.FormCreate();
    EXPECT_TRUE(shown.Checked(MenuItem::Headeradd1));
    EXPECT_FALSE(shown.Checked(MenuItem::Headerkeep1) || shown.Checked(MenuItem::Headerstrip1));
    EXPECT_FALSE(shown.Checked(MenuItem::Newfile1));
    EXPECT_TRUE(shown.Checked(MenuItem::Extend1) && shown.Checked(MenuItem::Ignorechecksums1));
}

TEST_F(ApplyChoicesTest, AKeptHeaderIsAskedAboutBeforeAPatchWithoutChecksumsGoesIn)
{
    window.FormCreate();
    const struct {
        const char* name;
        std::optional<MenuItem> choice;
        std::optional<Answer> answer; // nothing: no question
        std::string after;            // of the file; "" for as it was, with no message
    } cases[] = {
        {"Yes: without the header", std::nullopt, Answer::Yes, kHeader + "Z" + kImage.substr(1)},
        {"No: the file as it is", std::nullopt, Answer::No, "Z" + kHeader.substr(1) + kImage},
        {"Cancel: nothing", std::nullopt, Answer::Cancel, ""},
        {"taken off, not asked", MenuItem::Headerstrip1, std::nullopt, kHeader + "Z" + kImage.substr(1)},
    };
    for (const auto& c : cases) {
        const std::string game = Put("game.smc", kHeader + kImage);
        Fields(game, Put("fix.ips", kIpsPatch));
        window.MenuItemClick(c.choice.value_or(MenuItem::Headerkeep1));
        view.questions.clear();
        view.messages.clear();
        if (c.answer)
            view.answers = {*c.answer};
        window.BitBtn1Click();
        EXPECT_EQ(view.questions, c.answer ? std::vector<std::string>{std::string(app::kHeaderQuestionText.In(Language::English))}
                                           : std::vector<std::string>{}) << c.name;
        EXPECT_EQ(files.Contents(game), c.after.empty() ? kHeader + kImage : c.after) << c.name;
        EXPECT_EQ(view.messages.size(), c.after.empty() ? 0u : 1u) << c.name;
    }
}

TEST_F(ApplyChoicesTest, NoHeaderQuestionWhereThePatchTellsItsFileOrTheFileHasNone)
{
    window.FormCreate();
    const struct {
        const char* name;
        std::string target;
        std::string patch;
    } cases[] = {
        {"a UPS patch", "game.smc", testsupport::UpsPatch::Between(kHeader + kImage, "Z" + kHeader.substr(1) + kImage).bytes()},
        {"no header by the name", "game.bin", kIpsPatch},
        {"no header by the size", "game.smc", kIpsPatch},
    };
    for (const auto& c : cases) {
        const bool sized = std::string(c.name) != "no header by the size";
        Fields(Put(c.target, sized ? kHeader + kImage : kImage), Put("fix.patch", c.patch));
        view.questions.clear();
        window.BitBtn1Click();
        EXPECT_TRUE(view.questions.empty()) << c.name;
        EXPECT_EQ(view.messages.back(), app::kApplyTexts.done.In(Language::English)) << c.name;
    }
}

TEST_F(ApplyChoicesTest, AFileThePatchAlreadyMadeIsTurnedBackOnlyWhenTheUserSaysSo)
{
    window.FormCreate();
    const std::string patch = Put("fix.ups", testsupport::UpsPatch::Between("abc", "abd").bytes());
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        const std::string game = Put("game.bin", "abd");
        Fields(game, patch);
        view.questions.clear();
        view.answers = {answer};
        window.BitBtn1Click();
        ASSERT_EQ(view.questions.size(), 1u);
        EXPECT_EQ(view.questions[0], app::kTurnBackQuestionText.In(Language::English));
        EXPECT_EQ(view.messages.back(), (answer == Answer::Yes ? kTurnedBackText : kAlreadyPatchedText).In(Language::English));
        EXPECT_EQ(files.Contents(game), answer == Answer::Yes ? "abc" : "abd");
    }
    // A patch that cannot turn back gives nothing to ask.
    Fields(Put("game.bin", "abd"), Put("fix.bps", testsupport::BpsPatch("abc", "abd").targetRead("abd").bytes()));
    view.questions.clear();
    window.BitBtn1Click();
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(view.messages.back(), kAlreadyPatchedText.In(Language::English));
}

TEST_F(ApplyChoicesTest, ANewFileIsAskedForBesideTheFileAndCancelRunsNothing)
{
    window.FormCreate();
    window.MenuItemClick(MenuItem::Newfile1);
    const std::string game = Put("game.bin", "abc");
    Fields(game, Put("fix.ips", kIpsPatch));
    window.BitBtn1Click();
    ASSERT_EQ(view.asked.size(), 1u);
    EXPECT_EQ(view.asked[0].dialog, app::Dialog::SaveDialog2);
    EXPECT_EQ(view.asked[0].fileName, dir.Path("game (patched).bin"));
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.lists[0].empty());

    view.answer = dir.Path("out.bin");
    window.BitBtn1Click();
    EXPECT_EQ(view.messages.back(), std::string(app::kApplyTexts.done.In(Language::English)) + "\n"
                                        + std::string(app::kResultWrittenToText.In(Language::English))
                                        + dir.Path("out.bin"));
    EXPECT_EQ(files.Contents(dir.Path("out.bin")), "Zbc");
    EXPECT_EQ(files.Contents(game), "abc");

    // The place chosen held for that run alone.
    window.MenuItemClick(MenuItem::Newfile1);
    window.BitBtn1Click();
    EXPECT_EQ(view.messages.back(), app::kApplyTexts.done.In(Language::English));
    EXPECT_EQ(view.asked.size(), 2u);
}

TEST_F(ApplyChoicesTest, IgnoredChecksumsLetAPatchForAnotherFileInAndTheDoneTextSaysSo)
{
    window.FormCreate();
    window.MenuItemClick(MenuItem::Ignorechecksums1);
    const std::string game = Put("game.bin", "abc");
    Fields(game, Put("fix.ups", testsupport::UpsPatch::Between("xyz", "xyq").bytes()));
    window.BitBtn1Click();
    EXPECT_EQ(view.messages.back(), kChecksumsIgnoredText.In(Language::English));
    EXPECT_EQ(files.Contents(game), std::string("ab") + static_cast<char>('c' ^ 'z' ^ 'q'));
}

} // namespace
