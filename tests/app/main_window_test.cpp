#include "app/main_window.h"
#include "app/save_format.h"
#include "app/settings.h"
#include "engine/hashes/file_hashes.h"
#include "engine/ips/ips_format.h"
#include "app/window_texts.h"
#include "tests/app/fake_window_view.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using app::Control;
using app::Dialog;
using app::DialogKind;
using app::PathField;
using app::MenuItem;

constexpr std::array<PathField, app::kPathFieldCount> kFields{PathField::FileToPatch, PathField::PatchToApply,
                                                              PathField::CurrentFile, PathField::OriginalFile,
                                                              PathField::PatchToWrite};
constexpr std::array<Language, kLanguageCount> kLanguages{Language::English, Language::Thai};

class MainWindowTest : public testing::Test {
protected:
    std::string SettingsPath() const { return dir.Path("torvex2.ini"); }
    bool ReadyTextOf(Language language) const
    {
        const auto texts = app::kReadyTexts[static_cast<std::size_t>(language)];
        return std::ranges::find(texts, view.status) != texts.end();
    }

    testsupport::TempDir dir;
    testsupport::MemoryFileSystem files;
    FakeWindowView view;
    app::MainWindow window{view, files, SettingsPath()};
};

TEST_F(MainWindowTest, SettingsComeIntoTheControlsAndGoBackUnchanged)
{
    for (const bool backup : {false, true}) {
        for (const bool compact : {false, true}) {
            for (const Language language : kLanguages) {
                app::Settings settings;
                for (std::size_t i = 0; i < app::kPathFieldCount; ++i)
                    settings.lists[i] = {"/list" + std::to_string(i) + "/a", "/list" + std::to_string(i) + "/b"};
                settings.lists[2].pop_back();
                settings.makeBackup = backup;
                settings.compactPatch = compact;
                settings.language = language;
                ASSERT_TRUE(app::SaveSettings(files, SettingsPath(), settings));

                FakeWindowView shown;
                app::MainWindow created(shown, files, SettingsPath());
                created.FormCreate();
                for (std::size_t i = 0; i < app::kPathFieldCount; ++i) {
                    EXPECT_EQ(shown.lists[i], settings.lists[i]);
                    EXPECT_EQ(shown.texts[i], ""); // a list gives no text
                }
                EXPECT_EQ(shown.BackupChecked(), backup);
                EXPECT_EQ(shown.Checked(MenuItem::Compactpatch1), compact);
                EXPECT_EQ(shown.Checked(MenuItem::Thai1), language == Language::Thai);
                EXPECT_EQ(shown.Checked(MenuItem::English1), language == Language::English);
                EXPECT_EQ(created.CurrentLanguage(), language);

                files.Remove(SettingsPath());
                created.FormDestroy();
                EXPECT_EQ(app::LoadSettings(files, SettingsPath()), settings);
                EXPECT_TRUE(shown.errors.empty());
            }
        }
    }
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenGivesOneErrorNamingIt)
{
    const std::string folder = dir.Path("torvex2.ini");
    files.AddFolder(folder);
    window.FormCreate();
    window.FormDestroy();
    EXPECT_EQ(view.errors, std::vector<std::string>{app::SettingsNotWrittenText(Language::English, folder)});
}

TEST_F(MainWindowTest, WithoutAPlaceForSettingsTheDefaultsAndOneErrorAtTheEnd)
{
    FakeWindowView shown;
    app::MainWindow homeless(shown, files, "");
    homeless.FormCreate();
    EXPECT_FALSE(shown.Checked(MenuItem::Thai1));
    homeless.Thai1Click();
    homeless.FormDestroy();
    EXPECT_EQ(shown.errors, std::vector<std::string>{std::string(app::kNoSettingsFolderText.In(Language::Thai))});
}

TEST_F(MainWindowTest, EveryControlGetsItsTextInEachLanguage)
{
    window.FormCreate();
    for (const Language language : kLanguages) {
        view.captions.clear();
        window.SetTexts(language);
        ASSERT_EQ(view.captions.size(), app::kCaptions.size());
        for (const auto& row : app::kCaptions)
            EXPECT_EQ(view.captions[row.code], row.text.In(language)) << static_cast<int>(row.code);
        EXPECT_EQ(view.Checked(MenuItem::Thai1), language == Language::Thai);
        EXPECT_EQ(view.Checked(MenuItem::English1), language == Language::English);
        EXPECT_TRUE(ReadyTextOf(language)) << view.status;
    }
}

TEST_F(MainWindowTest, TheMenuItemsFollowTheirCheckRules)
{
    window.FormCreate();
    const struct {
        void (app::MainWindow::*click)();
        bool thai;
        bool compact;
        int aboutShown;
    } steps[] = {
        {&app::MainWindow::Thai1Click, true, false, 0},
        {&app::MainWindow::Thai1Click, true, false, 0}, // the language in effect stays
        {&app::MainWindow::Compactpatch1Click, true, true, 0},
        {&app::MainWindow::English1Click, false, true, 0},
        {&app::MainWindow::Compactpatch1Click, false, false, 0},
        {&app::MainWindow::Torvex1Click, false, false, 1},
    };
    for (const auto& step : steps) {
        (window.*step.click)();
        EXPECT_EQ(view.Checked(MenuItem::Thai1), step.thai);
        EXPECT_EQ(view.Checked(MenuItem::English1), !step.thai);
        EXPECT_EQ(view.Checked(MenuItem::Compactpatch1), step.compact);
        EXPECT_EQ(view.aboutShown, step.aboutShown);
        EXPECT_TRUE(ReadyTextOf(step.thai ? Language::Thai : Language::English));
    }
}

TEST_F(MainWindowTest, EachBrowseButtonAsksItsDialogAndFillsItsFieldOnlyWhenConfirmed)
{
    window.FormCreate();
    const struct {
        void (app::MainWindow::*click)();
        PathField field;
        Dialog dialog;
        DialogKind kind;
    } buttons[] = {
        {&app::MainWindow::SpeedButton1Click, PathField::FileToPatch, Dialog::OpenDialog1, DialogKind::Open},
        {&app::MainWindow::SpeedButton2Click, PathField::PatchToApply, Dialog::OpenDialog2, DialogKind::Open},
        {&app::MainWindow::SpeedButton3Click, PathField::CurrentFile, Dialog::OpenDialog1, DialogKind::Open},
        {&app::MainWindow::SpeedButton4Click, PathField::OriginalFile, Dialog::OpenDialog1, DialogKind::Open},
        {&app::MainWindow::SpeedButton5Click, PathField::PatchToWrite, Dialog::SaveDialog1, DialogKind::Save},
    };
    for (const auto& button : buttons) {
        for (const bool confirm : {false, true}) {
            view.texts[app::Index(button.field)] = "typed";
            view.lists[app::Index(button.field)] = {"/listed"};
            view.asked.clear();
            view.answer = confirm ? std::optional<std::string>("/chosen/ไฟล์.bin") : std::nullopt;
            (window.*button.click)();
            ASSERT_EQ(view.asked.size(), 1u);
            EXPECT_EQ(view.asked[0].dialog, button.dialog);
            EXPECT_EQ(app::DialogOf(view.asked[0].dialog).kind, button.kind);
            EXPECT_EQ(view.texts[app::Index(button.field)], confirm ? "/chosen/ไฟล์.bin" : "typed");
            EXPECT_EQ(view.lists[app::Index(button.field)], app::RecentList{"/listed"});
        }
    }
}

// A dialog opens in the documents folder only while it has nothing to go by: no name chosen
// through it yet (two fields may share one) and an empty field.
TEST_F(MainWindowTest, AFirstBrowseOfAnEmptyFieldOpensInTheDocuments)
{
    window.FormCreate();
    const struct {
        void (app::MainWindow::*click)();
        PathField field;
        std::string text;   // the field's text before the click
        std::string documents;
        bool confirm;
        std::optional<std::string> folder;
    } steps[] = {
        {&app::MainWindow::SpeedButton1Click, PathField::FileToPatch, "typed", "/home/ann/Documents", true, std::nullopt},
        {&app::MainWindow::SpeedButton2Click, PathField::PatchToApply, "", "", true, std::nullopt},
        {&app::MainWindow::SpeedButton5Click, PathField::PatchToWrite, "", "/home/ann/Documents", false,
         "/home/ann/Documents"},
        {&app::MainWindow::SpeedButton5Click, PathField::PatchToWrite, "", "/home/ann/Documents", true,
         "/home/ann/Documents"},
        {&app::MainWindow::SpeedButton5Click, PathField::PatchToWrite, "", "/home/ann/Documents", true, std::nullopt},
        // OpenDialog1 chose a file for "File to patch" above: "Current file" goes by it.
        {&app::MainWindow::SpeedButton3Click, PathField::CurrentFile, "", "/home/ann/Documents", true, std::nullopt},
    };
    for (const auto& step : steps) {
        view.texts[app::Index(step.field)] = step.text;
        view.documents = step.documents;
        view.answer = step.confirm ? std::optional<std::string>("/chosen/a.bin") : std::nullopt;
        view.asked.clear();
        (window.*step.click)();
        ASSERT_EQ(view.asked.size(), 1u);
        EXPECT_EQ(view.asked[0].folder, step.folder) << app::Index(step.field) << " '" << step.text << "'";
        view.texts[app::Index(step.field)] = "";
    }
}

TEST_F(MainWindowTest, ADropIsTakenOnlyWhenItsFilesAreFiles)
{
    files.AddFile("/in/game.bin", "data");
    files.AddFolder("/in/folder");
    const struct {
        std::vector<std::string> paths;
        bool taken;
    } drops[] = {
        {{"/in/game.bin"}, true},
        {{"/in/game.bin", "/in/game.bin", "/in/folder"}, true}, // only two count
        {{"/in/folder"}, false},
        {{"/in/folder", "/in/game.bin"}, false},
        {{"/in/game.bin", "/in/gone.bin"}, false},
        {{}, false},
    };
    for (const auto& drop : drops) {
        EXPECT_EQ(window.TakesDrop(drop.paths), drop.taken) << drop.paths.size();
        view.texts.fill("typed");
        window.DropFiles(PathField::FileToPatch, drop.paths);
        if (!drop.taken) {
            EXPECT_EQ(view.texts, (std::array<std::string, app::kPathFieldCount>{"typed", "typed", "typed", "typed", "typed"}));
        }
    }
}

TEST_F(MainWindowTest, DroppedFilesGoWhereThePageSays)
{
    files.AddFile("/in/game.bin", "data");
    files.AddFile("/in/new.bin", "data 2");
    files.AddFile("/in/fix.ips", "PATCHEOF");
    files.AddFile("/in/fix.bps", "BPS1....");
    using Texts = std::array<std::string, app::kPathFieldCount>;
    const Texts empty{};
    const Texts half{"", "", "", "/old.bin", ""};
    const struct {
        const char* name;
        app::Page page;
        std::optional<PathField> under;
        Texts before;
        std::vector<std::string> paths;
        Texts after;
    } drops[] = {
        {"Use IPS: a file, anywhere", app::Page::UseIps, std::nullopt, empty, {"/in/game.bin"},
         {"/in/game.bin", "", "", "", ""}},
        {"Use IPS: a file on the patch field", app::Page::UseIps, PathField::PatchToApply, empty, {"/in/game.bin"},
         {"/in/game.bin", "", "", "", ""}},
        {"Use IPS: a patch on the file field", app::Page::UseIps, PathField::FileToPatch, empty, {"/in/fix.ips"},
         {"", "/in/fix.ips", "", "", ""}},
        {"Use IPS: a BPS patch", app::Page::UseIps, std::nullopt, empty, {"/in/fix.bps"}, {"", "/in/fix.bps", "", "", ""}},
        {"Use IPS: patch and file", app::Page::UseIps, std::nullopt, empty, {"/in/fix.ips", "/in/game.bin"},
         {"/in/game.bin", "/in/fix.ips", "", "", ""}},
        {"Use IPS: two files", app::Page::UseIps, std::nullopt, empty, {"/in/game.bin", "/in/new.bin"},
         {"/in/game.bin", "/in/new.bin", "", "", ""}},
        {"Make IPS: on a field", app::Page::MakeIps, PathField::OriginalFile, empty, {"/in/game.bin"},
         {"", "", "", "/in/game.bin", ""}},
        {"Make IPS: anywhere, the first empty", app::Page::MakeIps, std::nullopt, Texts{"", "", "/cur.bin", "", ""},
         {"/in/game.bin"}, {"", "", "/cur.bin", "/in/game.bin", ""}},
        {"Make IPS: two, anywhere", app::Page::MakeIps, std::nullopt, empty, {"/in/new.bin", "/in/game.bin"},
         {"", "", "/in/new.bin", "/in/game.bin", ""}},
        {"Make IPS: two, one field filled", app::Page::MakeIps, std::nullopt, half, {"/in/new.bin", "/in/game.bin"},
         {"", "", "/in/new.bin", "/in/game.bin", ""}},
        {"Make IPS: on the patch field", app::Page::MakeIps, PathField::PatchToWrite, empty, {"/in/fix.ips"},
         {"", "", "", "", "/in/fix.ips"}},
        {"Make IPS: two, on a filled field", app::Page::MakeIps, PathField::OriginalFile, half,
         {"/in/game.bin", "/in/new.bin"}, {"", "", "/in/new.bin", "/in/game.bin", ""}},
        {"Make IPS: nothing empty", app::Page::MakeIps, std::nullopt, Texts{"", "", "/a", "/b", "/c"}, {"/in/game.bin"},
         {"", "", "/in/game.bin", "/b", "/c"}},
    };
    for (const auto& drop : drops) {
        view.page = drop.page;
        view.texts = drop.before;
        view.lists.fill({"/listed"});
        window.DropFiles(drop.under, drop.paths);
        EXPECT_EQ(view.texts, drop.after) << drop.name;
        for (const auto& list : view.lists)
            EXPECT_EQ(list, app::RecentList{"/listed"}) << drop.name;
    }
}

TEST_F(MainWindowTest, StartFilesFillTheUseIpsPageAndShowIt)
{
    const struct {
        app::StartFiles files;
        std::string target;
        std::string patch;
    } starts[] = {
        {{"", ""}, "typed", "typed"},
        {{"/game.bin", ""}, "/game.bin", "typed"},
        {{"", "/fix.ips"}, "typed", "/fix.ips"},
        {{"/game.bin", "/fix.ips"}, "/game.bin", "/fix.ips"},
    };
    for (const auto& start : starts) {
        view.texts.fill("typed");
        view.page = app::Page::MakeIps;
        window.ShowStartFiles(start.files);
        EXPECT_EQ(view.page, app::Page::UseIps);
        EXPECT_EQ(view.texts[app::Index(PathField::FileToPatch)], start.target);
        EXPECT_EQ(view.texts[app::Index(PathField::PatchToApply)], start.patch);
        EXPECT_EQ(view.texts[app::Index(PathField::CurrentFile)], "typed");
        for (const auto& list : view.lists)
            EXPECT_TRUE(list.empty());
    }
}

TEST_F(MainWindowTest, AFailedApplyShowsTheEngineMessageAndASuccessfulOneRecordsBothPaths)
{
    window.FormCreate();
    window.BitBtn1Click();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "Target file and IPS file not found");
    EXPECT_TRUE(view.lists[0].empty());
    EXPECT_TRUE(ReadyTextOf(Language::English));

    files.AddFile(dir.Path("game.bin"), "abc");
    files.AddFile(dir.Path("fix.ips"), std::string("PATCH\0\0\1\0\1Z", 11) + "EOF");
    view.texts[0] = dir.Path("game.bin");
    view.texts[1] = dir.Path("fix.ips");
    window.Thai1Click();
    window.BitBtn1Click();
    EXPECT_EQ(view.messages.back(), app::kApplyTexts.done.In(Language::Thai));
    EXPECT_EQ(view.lists[0], app::RecentList{dir.Path("game.bin")});
    EXPECT_EQ(view.lists[1], app::RecentList{dir.Path("fix.ips")});
    EXPECT_EQ(files.Contents(dir.Path("game.bin")), "aZc");
    EXPECT_TRUE(ReadyTextOf(Language::Thai));
}

// While a command runs, its button reads Cancel and nothing else takes input: a browse button,
// a menu item or a drop does nothing. Esc or the button stops it; the files and the lists stay
// as they were.
TEST_F(MainWindowTest, ARunStoppedByEscOrItsButtonLeavesTheFilesAndTheListsAlone)
{
    const struct {
        app::Page page;
        Language language;
        bool escape; // else the button
    } cases[] = {
        {app::Page::UseIps, Language::English, true},
        {app::Page::MakeIps, Language::Thai, false},
    };
    window.FormCreate();
    files.AddFile(dir.Path("game.bin"), std::string(64, 'a'));
    files.AddFile(dir.Path("changed.bin"), std::string(64, 'b'));
    files.AddFile(dir.Path("drop.bin"), "x");
    testsupport::Patch patch;
    for (std::uint32_t offset = 0; offset < 32; ++offset)
        patch.record(offset, "Z");
    files.AddFile(dir.Path("fix.ips"), patch.eof().bytes());
    // A new patch's name: one that stands there would be asked about first.
    view.texts = {dir.Path("game.bin"), dir.Path("fix.ips"), dir.Path("changed.bin"), dir.Path("game.bin"),
                  dir.Path("new.ips")};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        const bool applying = c.page == app::Page::UseIps;
        const Control button = applying ? Control::BitBtn1 : Control::BitBtn2;
        view.page = c.page;
        window.SetTexts(c.language);
        const auto checks = view.checks;
        int pauses = 0;
        view.onEvents = [&] {
            if (++pauses > 1)
                return;
            EXPECT_TRUE(view.running);
            EXPECT_EQ(view.captions[button], app::kCancelCaption.In(c.language));
            window.Browse(PathField::FileToPatch);
            window.MenuItemClick(MenuItem::Compactpatch1);
            window.MenuItemClick(MenuItem::English1);
            EXPECT_FALSE(window.TakesDrop({dir.Path("drop.bin")}));
            if (c.escape)
                window.EscapePress();
            else
                window.BitBtn2Click();
        };
        applying ? window.BitBtn1Click() : window.BitBtn2Click();
        view.onEvents = nullptr;
        EXPECT_TRUE(view.asked.empty());
        EXPECT_EQ(view.checks, checks);
        EXPECT_FALSE(view.running);
        EXPECT_EQ(view.captions[button], app::CaptionOf(button, c.language));
        EXPECT_EQ(view.messages.back(), applying ? "Cancelled: the file was left as it was"
                                                 : "ยกเลิกแล้ว ไม่ได้เขียนตัวแพตช์ และแฟ้มที่มีชื่อเดียวกับตัวแพตช์ยังคงเป็นเหมือนเดิม");
        EXPECT_EQ(files.Contents(dir.Path("game.bin")), std::string(64, 'a'));
        EXPECT_EQ(files.Contents(dir.Path("fix.ips")), patch.bytes());
        for (const auto& list : view.lists)
            EXPECT_TRUE(list.empty());
    }
    EXPECT_EQ(files.NamesIn(testsupport::Utf8(dir.Root())),
              (std::vector<std::string>{"changed.bin", "drop.bin", "fix.ips", "game.bin"}));
}

// The file of the page shown: the one to patch, or the original a patch's users compare theirs with.
TEST_F(MainWindowTest, ChecksumsShowTheFileOfThePageShownAsInfoPrintsThemAndAFailureAsAnError)
{
    window.FormCreate();
    files.AddFile(dir.Path("game.bin"), "abc");
    const std::string abc = "Size: 3 bytes\nCRC32: 352441C2\nMD5: 900150983cd24fb0d6963f7d28e17f72\n"
                            "SHA-1: a9993e364706816aba3e25717850c26c9cd0d89d\nCopier header: none";
    for (const auto& [page, field] : {std::pair{app::Page::UseIps, PathField::FileToPatch},
                                      std::pair{app::Page::MakeIps, PathField::OriginalFile}}) {
        view = FakeWindowView{};
        view.page = page;
        view.texts[app::Index(field)] = dir.Path("game.bin");
        window.MenuItemClick(MenuItem::Checksums1);
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0], "Checksums of the file:\n" + dir.Path("game.bin") + "\n" + abc);
        EXPECT_EQ(view.icons, std::vector{app::MessageIcon::Information});
        EXPECT_EQ(view.lists[app::Index(field)], app::RecentList{dir.Path("game.bin")});
    }

    view = FakeWindowView{};
    view.texts[app::Index(PathField::FileToPatch)] = dir.Path("missing.bin");
    window.Thai1Click();
    window.MenuItemClick(MenuItem::Checksums1);
    EXPECT_EQ(view.messages, std::vector<std::string>{std::string(TextOf(hashes::kHashFailureTexts, hashes::HashFailure::Opening, Language::Thai))});
    EXPECT_EQ(view.icons, std::vector{app::MessageIcon::Error});
    EXPECT_TRUE(view.lists[0].empty());
}

// The save dialog opens on the format chosen through it last, kept in the settings; for a file
// past what three-byte offsets reach, on BPS.
TEST_F(MainWindowTest, TheSaveDialogOpensOnTheFormatLastChosenOrBpsForABigFile)
{
    const std::size_t ips = app::SaveFilterOf(PatchFormat::Ips);
    const std::size_t bps = app::SaveFilterOf(PatchFormat::Bps);
    const std::size_t ups = app::SaveFilterOf(PatchFormat::Ups);
    window.FormCreate();
    files.AddFile("/big.bin", std::string(static_cast<std::size_t>(ips::kOffsetLimit) + 1, 'x'));
    files.AddFile("/small.bin", std::string(static_cast<std::size_t>(ips::kOffsetLimit), 'x'));
    struct Step {
        std::string current;                // the Current file field
        std::optional<std::string> answer;  // the dialog's
        std::size_t opened;                 // the filter it opened on
    };
    const std::vector<Step> steps{
        {"", "/p/a.ips", ips},
        {"/big.bin", std::nullopt, bps},
        {"/small.bin", "/p/b.ups", ips},
        {"/big.bin", "/p/c.bin", ups}, // a name of no made format changes nothing
        {"", std::nullopt, ups},
    };
    for (const Step& step : steps) {
        view.texts[app::Index(PathField::CurrentFile)] = step.current;
        view.answer = step.answer;
        window.SpeedButton5Click();
        ASSERT_FALSE(view.asked.empty());
        EXPECT_EQ(view.asked.back().dialog, Dialog::SaveDialog1);
        EXPECT_EQ(view.asked.back().filter, step.opened) << step.current << " " << step.answer.value_or("cancel");
    }
    window.FormDestroy();
    EXPECT_EQ(app::LoadSettings(files, SettingsPath()).patchFormat, PatchFormat::Ups);
    FakeWindowView next;
    app::MainWindow started(next, files, SettingsPath());
    started.FormCreate();
    started.SpeedButton5Click();
    ASSERT_EQ(next.asked.size(), 1u);
    EXPECT_EQ(next.asked[0].filter, ups);
}

// Only a name the save dialog did not just choose, naming a file there, is asked about.
TEST_F(MainWindowTest, CreatePatchAsksBeforeWritingOverAFileTheSaveDialogDidNotChoose)
{
    window.FormCreate();
    files.AddFile("/p/old.ips", "PATCHEOF");
    struct Case {
        std::string patch;
        bool chosen; // through the save dialog just before
        bool yes;
        bool asked;
        bool made; // the command ran
    };
    const std::vector<Case> cases{
        {"/p/old.ips", false, true, true, true},
        {"/p/old.ips", false, false, true, false},
        {"/p/old.ips", true, false, false, true},
        {"/p/new.ips", false, false, false, true},
        {"", false, false, false, true},
    };
    for (const Case& c : cases) {
        view.messages.clear();
        view.questions.clear();
        view.yes = c.yes;
        view.answer = c.patch;
        if (c.chosen)
            window.SpeedButton5Click();
        view.texts[app::Index(PathField::PatchToWrite)] = c.patch;
        window.BitBtn2Click();
        const std::vector<std::string> question{app::ReplaceQuestionText(Language::English, c.patch)};
        EXPECT_EQ(view.questions, c.asked ? question : std::vector<std::string>{}) << c.patch << c.chosen;
        EXPECT_EQ(view.messages.size(), c.made ? 1u : 0u) << c.patch << c.chosen << c.yes;
    }
    // The dialog's choice counts once: the next click on the same name asks.
    view.questions.clear();
    view.answer = "/p/old.ips";
    window.SpeedButton5Click();
    window.BitBtn2Click();
    EXPECT_TRUE(view.questions.empty());
    window.BitBtn2Click();
    EXPECT_EQ(view.questions.size(), 1u);
}

TEST_F(MainWindowTest, EnterRunsTheCommandOfThePageShown)
{
    window.FormCreate();
    files.AddFile("/p/old.ips", "PATCHEOF");
    view.texts[app::Index(PathField::PatchToWrite)] = "/p/old.ips";
    view.yes = false;
    view.page = app::Page::MakeIps;
    window.DefaultCommand();
    EXPECT_EQ(view.questions.size(), 1u); // Create patch's
    EXPECT_TRUE(view.messages.empty());
    view.page = app::Page::UseIps;
    window.DefaultCommand();
    EXPECT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(view.messages, std::vector<std::string>{"Target file and IPS file not found"});
}

// A language chosen before stays; until then each start follows the system's, and the toolkit's
// own texts follow the window's.
TEST_F(MainWindowTest, AFirstStartSpeaksTheSystemsLanguage)
{
    struct Case {
        std::optional<Language> stored;
        Language system;
        Language shown;
    };
    const std::vector<Case> cases{
        {std::nullopt, Language::Thai, Language::Thai},
        {std::nullopt, Language::English, Language::English},
        {Language::English, Language::Thai, Language::English},
        {Language::Thai, Language::English, Language::Thai},
    };
    for (const Case& c : cases) {
        files.Remove(SettingsPath());
        app::Settings settings;
        settings.language = c.stored;
        ASSERT_TRUE(app::SaveSettings(files, SettingsPath(), settings));
        FakeWindowView shown;
        shown.systemLanguage = c.system;
        app::MainWindow created(shown, files, SettingsPath());
        created.FormCreate();
        EXPECT_EQ(created.CurrentLanguage(), c.shown) << static_cast<int>(c.system);
        EXPECT_EQ(shown.toolkitLanguage, c.shown) << static_cast<int>(c.system);
        created.FormDestroy();
        EXPECT_EQ(app::LoadSettings(files, SettingsPath()).language, c.shown);
    }
}

} // namespace
