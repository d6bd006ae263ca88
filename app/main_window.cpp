#include "app/main_window.h"

#include "app/patch_commands.h"
#include "app/settings.h"
#include "app/window_texts.h"

#include <ctime>

namespace app {
MainWindow::MainWindow(WindowView& view, fileio::FileSystem& files, std::string settingsFileName)
    : view_(view), files_(files), settingsFileName_(std::move(settingsFileName))
{
}

void MainWindow::FormCreate()
{
    const Settings settings = LoadSettings(settingsFileName_);
    for (std::size_t field = 0; field < kPathFieldCount; ++field)
        view_.SetPathList(static_cast<PathField>(field), settings.lists[field]);
    view_.SetBackupChecked(settings.makeBackup);
    view_.SetChecked(MenuItem::Compactpatch1, settings.compactPatch);
    readyTexts_.Seed(static_cast<ReadyTextRandom::result_type>(std::time(nullptr)));
    SetTexts(settings.language);
}

void MainWindow::FormDestroy()
{
    Settings settings;
    for (std::size_t field = 0; field < kPathFieldCount; ++field)
        settings.lists[field] = view_.PathList(static_cast<PathField>(field));
    settings.makeBackup = view_.BackupChecked();
    settings.compactPatch = view_.Checked(MenuItem::Compactpatch1);
    settings.language = CurrentLanguage();
    if (!SaveSettings(settingsFileName_, settings))
        view_.ShowError(SettingsNotWrittenText(CurrentLanguage(), settingsFileName_));
}

void MainWindow::SetThaiTexts()
{
    SetTexts(Language::Thai);
}

void MainWindow::SetEnglishTexts()
{
    SetTexts(Language::English);
}

void MainWindow::SetTexts(Language language)
{
    for (const MenuItem item : kLanguageItems)
        view_.SetChecked(item, MenuItemOf(item).language == language);
    for (const auto& row : kCaptions)
        view_.SetCaption(row.code, row.text.In(language));
    view_.SetStatusText(ReadyText());
}

std::string_view MainWindow::ReadyText()
{
    return readyTexts_.Next(CurrentLanguage());
}

Language MainWindow::CurrentLanguage() const
{
    for (const MenuItem item : kLanguageItems)
        if (MenuItemOf(item).language != Language::English && view_.Checked(item))
            return MenuItemOf(item).language;
    return Language::English;
}

void MainWindow::MenuItemClick(MenuItem item)
{
    const MenuItemRow& row = MenuItemOf(item);
    switch (row.check) {
    case CheckRule::Language: SetTexts(row.language); break;
    case CheckRule::Toggle: view_.SetChecked(item, !view_.Checked(item)); break;
    case CheckRule::None: view_.ShowAboutBox(); break;
    }
}

// Started from a menu or a shortcut, the process's current folder is the program's own (C:\Program
// Files\Torvex2, /usr/bin), where no user file is: a dialog with nothing to go by, for an empty
// field, opens in the user's documents instead.
void MainWindow::Browse(PathField field)
{
    const Dialog dialog = form1::PathGroupOf(field).dialog;
    bool& used = dialogUsed_[static_cast<std::size_t>(dialog)];
    FileDialogRequest request{dialog, CurrentLanguage()};
    if (!used && view_.PathText(field).empty())
        if (std::string documents = view_.DocumentsFolder(); !documents.empty())
            request.folder = std::move(documents);
    if (const std::optional<std::string> chosen = view_.AskFile(request)) {
        used = true;
        view_.SetPathText(field, *chosen);
    }
}

void MainWindow::BitBtn1Click()
{
    commands_.Run(ApplyPatchCommand());
}

void MainWindow::BitBtn2Click()
{
    commands_.Run(CreatePatchCommand());
}

void MainWindow::ShowStartFiles(const StartFiles& files)
{
    if (!files.target.empty())
        view_.SetPathText(PathField::FileToPatch, files.target);
    if (!files.patch.empty())
        view_.SetPathText(PathField::PatchToApply, files.patch);
    view_.ShowPage(Page::UseIps);
}

bool MainWindow::TakesDrop(PathField, const std::vector<std::string>& paths)
{
    return !paths.empty() && files_.KindOf(paths.front()) == fileio::EntryKind::Regular;
}

void MainWindow::DropFiles(PathField field, const std::vector<std::string>& paths)
{
    if (TakesDrop(field, paths))
        view_.SetPathText(field, paths.front());
}

void MainWindow::UpdateHistory(PathField field, const std::string& path)
{
    RecentList list = view_.PathList(field);
    UpdateRecentFiles(list, path);
    view_.SetPathList(field, list);
}

std::string MainWindow::PathText(PathField field) const
{
    return view_.PathText(field);
}

CommandOptions MainWindow::Options() const
{
    return {.makeBackup = view_.BackupChecked(), .compactPatch = view_.Checked(MenuItem::Compactpatch1)};
}

void MainWindow::SetStatusText(std::string_view text)
{
    view_.SetStatusText(text);
}

std::unique_ptr<ProgressPanel> MainWindow::NewProgressPanel()
{
    return view_.NewProgressPanel();
}

void MainWindow::ShowMessage(std::string_view text)
{
    view_.ShowMessage(text);
}

void MainWindow::CloseWindow()
{
    view_.CloseWindow();
}

} // namespace app
