#include "app/command_flow.h"
#include "tests/app/fake_command_view.h"
#include "app/window_texts.h"
#include "tests/support/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using app::PathField;

// What the engine of a test command was given.
struct EngineCall {
    const fileio::FileSystem* files;
    std::vector<std::string> paths;
    app::CommandOptions options;
    Language language;
};

// A command over the apply page's two fields whose engine records its call, runs during() as if
// the window handled its events meanwhile, and returns failure with notices.
struct TestCommand {
    std::optional<std::string> failure;
    std::vector<std::string> notices;
    std::vector<std::string> doneLines;
    std::function<void()> during;
    std::vector<EngineCall> calls;
    bool stopped = false; // whether the engine's panel said to stop, once during() had run

    app::Command Make(const app::CommandTexts& texts = app::kApplyTexts,
                      std::vector<PathField> fields = {PathField::FileToPatch, PathField::PatchToApply})
    {
        return {texts, std::move(fields),
                [this](fileio::FileSystem& files, const std::vector<std::string>& paths,
                       const app::CommandOptions& options, ProgressPanel& panel, Language language,
                       app::EngineNotes& told) {
                    told.notices = notices;
                    told.doneLines = doneLines;
                    calls.push_back({&files, paths, options, language});
                    panel.SetText("Checking for error(s)...");
                    if (during)
                        during();
                    panel.ProcessMessages();
                    stopped = panel.Cancelled();
                    panel.SetText("");
                    return failure;
                }};
    }
};

bool IsReadyText(const std::string& text, Language language)
{
    for (const std::string_view ready : app::kReadyTexts[static_cast<std::size_t>(language)])
        if (text == ready)
            return true;
    return false;
}

class CommandFlowTest : public testing::Test {
protected:
    CommandFlowTest()
    {
        readyTexts.Seed(1);
        view.fields = {"/games/hero.bin", "/patches/fix.ips", "/now/current", "/now/original", "/now/new.ips"};
    }

    FakeCommandView view;
    testsupport::MemoryFileSystem files;
    app::ReadyTextPicker readyTexts;
    app::CommandFlow flow{view, files, readyTexts};
    TestCommand command;
};

TEST_F(CommandFlowTest, AFailureShowsTheEnginesMessageUnchangedAndRecordsNothing)
{
    command.failure = "Target file and IPS file not found";
    flow.Run(command.Make());
    ASSERT_EQ(command.calls.size(), 1u);
    EXPECT_EQ(command.calls[0].files, &files);
    EXPECT_EQ(command.calls[0].paths, (std::vector<std::string>{"/games/hero.bin", "/patches/fix.ips"}));
    EXPECT_EQ(command.calls[0].language, Language::English);
    ASSERT_EQ(view.shown.size(), 3u);
    EXPECT_EQ(view.shown[0], "status: Patching process...");
    EXPECT_EQ(view.shown[1], "message: Target file and IPS file not found");
    EXPECT_TRUE(IsReadyText(view.status, Language::English)) << view.status;
    EXPECT_EQ(view.panelsMade, 1);
    EXPECT_EQ(view.panelTexts, (std::vector<std::string>{"Checking for error(s)...", ""}));
}

TEST_F(CommandFlowTest, ASuccessShowsTheDoneTextThenRecordsEveryFieldInOrder)
{
    const std::vector<PathField> fields{PathField::CurrentFile, PathField::OriginalFile, PathField::PatchToWrite};
    flow.Run(command.Make(app::kMakeTexts, fields));
    ASSERT_EQ(command.calls.size(), 1u);
    EXPECT_EQ(command.calls[0].paths, (std::vector<std::string>{"/now/current", "/now/original", "/now/new.ips"}));
    ASSERT_EQ(view.shown.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(view.shown.begin(), view.shown.end() - 1),
              (std::vector<std::string>{"status: Making process...", "message: Making done.", "history 2: /now/current",
                                        "history 3: /now/original", "history 4: /now/new.ips"}));
    EXPECT_TRUE(IsReadyText(view.status, Language::English)) << view.status;
    EXPECT_TRUE(view.lists[0].empty() && view.lists[1].empty()); // only its own page's lists
}

// Notices come first, success or not; done lines only under a done text.
TEST_F(CommandFlowTest, NoticesPrecedeTheOutcomeAndDoneLinesFollowTheDoneText)
{
    command.notices = {"An interrupted patch was undone."};
    command.doneLines = {"The file's 512-byte header was kept."};
    flow.Run(command.Make());
    ASSERT_GE(view.shown.size(), 3u);
    EXPECT_EQ(view.shown[1], "message: An interrupted patch was undone.");
    EXPECT_EQ(view.shown[2], "message: Patching done.\nThe file's 512-byte header was kept.");
    using app::MessageIcon;
    EXPECT_EQ(view.icons, (std::vector<MessageIcon>{MessageIcon::Information, MessageIcon::Information}));

    view.shown.clear();
    view.icons.clear();
    command.failure = "Target file writing error";
    flow.Run(command.Make());
    ASSERT_GE(view.shown.size(), 3u);
    EXPECT_EQ(view.shown[1], "message: An interrupted patch was undone.");
    EXPECT_EQ(view.shown[2], "message: Target file writing error");
    EXPECT_EQ(view.icons, (std::vector<MessageIcon>{MessageIcon::Information, MessageIcon::Error}));
}

TEST_F(CommandFlowTest, TheOptionsAreTheOnesAtTheClick)
{
    for (const bool on : {true, false}) {
        view.options = {.makeBackup = on, .compactPatch = !on};
        command.during = [&] { view.options = {.makeBackup = !on, .compactPatch = on}; };
        flow.Run(command.Make());
        EXPECT_EQ(command.calls.back().options.makeBackup, on);
        EXPECT_EQ(command.calls.back().options.compactPatch, !on);
    }
}

TEST_F(CommandFlowTest, ThaiTextsAndTheThaiLanguage)
{
    view.language = Language::Thai;
    flow.Run(command.Make());
    command.failure = "failed";
    flow.Run(command.Make(app::kMakeTexts));
    EXPECT_EQ(command.calls[0].language, Language::Thai);
    EXPECT_EQ(command.calls[1].language, Language::Thai);
    EXPECT_EQ(view.shown[0], "status: กระทำการ IPS...");
    EXPECT_EQ(view.shown[1], "message: กระทำการ IPS เรียบร้อย");
    EXPECT_EQ(view.messages, (std::vector<std::string>{"กระทำการ IPS เรียบร้อย", "failed"}));
    EXPECT_TRUE(IsReadyText(view.status, Language::Thai)) << view.status;
}

// The engine goes on in the language it was given; what comes after it follows the switch.
TEST_F(CommandFlowTest, ALanguageSwitchDuringARunTakesEffectAfterTheEngine)
{
    command.during = [&] { view.language = Language::Thai; };
    flow.Run(command.Make());
    EXPECT_EQ(command.calls[0].language, Language::English);
    EXPECT_EQ(view.messages, std::vector<std::string>{"กระทำการ IPS เรียบร้อย"});
    EXPECT_TRUE(IsReadyText(view.status, Language::Thai)) << view.status;
}

TEST_F(CommandFlowTest, TheListsRecordThePathsTheEngineWasGiven)
{
    command.during = [&] { view.fields[0] = "edited while the engine runs"; };
    view.onMessage = [&](std::string_view) { view.fields[1] = "edited while the box is open"; };
    flow.Run(command.Make());
    EXPECT_EQ(view.lists[0], app::RecentList{"/games/hero.bin"});
    EXPECT_EQ(view.lists[1], app::RecentList{"/patches/fix.ips"});
}

TEST_F(CommandFlowTest, ACommandStartedDuringARunDoesNothing)
{
    TestCommand inner;
    const app::Command innerCommand = inner.Make();
    bool runningInside = false;
    command.during = [&] {
        runningInside = flow.Running();
        flow.Run(innerCommand);
    };
    view.onMessage = [&](std::string_view) { flow.Run(innerCommand); };
    flow.Run(command.Make());
    EXPECT_TRUE(runningInside);
    EXPECT_TRUE(inner.calls.empty());
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_FALSE(flow.Running());
    view.onMessage = nullptr;
    flow.Run(innerCommand); // and the next command runs again
    EXPECT_EQ(inner.calls.size(), 1u);
}

// While the engine runs, only the command's button takes input, and reads Cancel; a click on it
// (or Cancel(), Esc) tells the engine to stop. Before the outcome's box, all is as it was.
TEST_F(CommandFlowTest, WhileItRunsTheCommandsButtonIsCancelAndAClickOnItStopsTheEngine)
{
    const struct {
        Language language;
        app::Control button;
        bool clicked; // the button clicked again, else Cancel()
    } cases[] = {
        {Language::English, app::Control::BitBtn1, true},
        {Language::Thai, app::Control::BitBtn2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        view.language = c.language;
        app::Command run = command.Make();
        run.button = c.button;
        std::string captionDuring;
        command.during = [&] {
            EXPECT_TRUE(view.running);
            captionDuring = view.captions[c.button];
            if (c.clicked)
                flow.Run(run);
            else
                flow.Cancel();
        };
        view.onMessage = [&](std::string_view) {
            EXPECT_FALSE(view.running);
            EXPECT_EQ(view.captions[c.button], app::CaptionOf(c.button, c.language));
        };
        command.failure = "Cancelled";
        flow.Run(run);
        EXPECT_TRUE(command.stopped);
        EXPECT_EQ(captionDuring, app::kCancelCaption.In(c.language));
        EXPECT_EQ(view.messages.back(), "Cancelled");

        // The next run starts afresh, and Cancel() while idle leaves it alone.
        flow.Cancel();
        command.during = nullptr;
        command.failure = std::nullopt;
        flow.Run(run);
        EXPECT_FALSE(command.stopped);
    }
}

TEST_F(CommandFlowTest, AnExceptionLeavesTheProcessTextAndUnblocksTheNextCommand)
{
    view.onMessage = [](std::string_view) { throw std::runtime_error("unforeseen"); };
    EXPECT_THROW(flow.Run(command.Make()), std::runtime_error);
    EXPECT_EQ(view.status, "Patching process...");
    EXPECT_FALSE(view.running);
    EXPECT_TRUE(view.lists[0].empty());
    EXPECT_FALSE(flow.Running());
    view.onMessage = nullptr;
    flow.Run(command.Make());
    EXPECT_EQ(view.messages.size(), 2u);
}

// A close asked for during a run stops the run, as Cancel does, and the window closes once the
// engine has undone its work, with no message box left for a window that is going away.
TEST_F(CommandFlowTest, ACloseDuringARunStopsItAndIsCarriedOutWhenItEnds)
{
    EXPECT_TRUE(flow.MayClose()); // idle: at once, and nothing left for later
    bool mayCloseInside = true;
    command.failure = "Cancelled: the file was left as it was";
    command.during = [&] { mayCloseInside = flow.MayClose(); };
    flow.Run(command.Make());
    EXPECT_FALSE(mayCloseInside);
    EXPECT_TRUE(command.stopped);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(view.shown.back(), "close");
    command.during = nullptr;
    command.failure = std::nullopt;
    flow.Run(command.Make());
    EXPECT_FALSE(command.stopped) << "the next run was stopped too";
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.closes, 1);
}

} // namespace
