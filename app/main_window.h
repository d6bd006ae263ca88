// The main window's behaviour, whatever draws it: settings into the controls when the window is
// made and back at its end, the captions of each language, the menus, the browse buttons, the
// start files and dropped files, and the two commands. The window keeps its state in the view's
// controls; this class reads them at the moment it needs them.
#pragma once

#include "app/command_flow.h"
#include "app/menu_rows.h"
#include "app/ready_text.h"
#include "app/start_arguments.h"
#include "app/window_view.h"
#include "engine/io/file_system.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class MainWindow : private CommandView {
public:
    // settingsFileName is read by FormCreate and written by FormDestroy (empty: there is no place
    // for settings, which are then not kept); files tells what a dropped path is.
    MainWindow(WindowView& view, fileio::FileSystem& files, std::string settingsFileName);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The settings file into the lists, the check marks and the language; seeds the ready texts.
    void FormCreate();
    // The controls' state back into the settings file; an error box when it could not be written.
    void FormDestroy();

    void SetThaiTexts();
    void SetEnglishTexts();
    void SetTexts(Language language); // the check marks, every caption, a ready text
    std::string_view ReadyText();
    Language CurrentLanguage() const override; // from the check mark of Thai1

    // While a command runs, the menus and browse buttons do nothing, whatever the view lets through.
    void MenuItemClick(MenuItem item);
    void English1Click() { MenuItemClick(MenuItem::English1); }
    void Thai1Click() { MenuItemClick(MenuItem::Thai1); }
    void Compactpatch1Click() { MenuItemClick(MenuItem::Compactpatch1); }
    // Asks for one more patch through the patch dialog and puts it after those in the patch field.
    void Addpatch1Click() { MenuItemClick(MenuItem::Addpatch1); }
    // Lists the patch field's patches in the order Apply patch puts them in.
    void Patchlist1Click() { MenuItemClick(MenuItem::Patchlist1); }
    void Torvex1Click() { MenuItemClick(MenuItem::Torvex1); }

    // A path field's browse button: a confirmed dialog replaces the field's whole text with the
    // chosen path; Cancel changes nothing. The recent-file list is not touched. The patch field's
    // dialog takes several patches, which then all go in, in the dialog's order.
    void Browse(PathField field);
    void SpeedButton1Click() { Browse(PathField::FileToPatch); }
    void SpeedButton2Click() { Browse(PathField::PatchToApply); }
    void SpeedButton3Click() { Browse(PathField::CurrentFile); }
    void SpeedButton4Click() { Browse(PathField::OriginalFile); }
    void SpeedButton5Click() { Browse(PathField::PatchToWrite); }

    // A page's command button: starts its command, or, while it runs, asks it to stop.
    // Apply patch. Before the run, a question where the header is kept, the file has a copier
    // header and a patch carries no checksums to tell which was meant (Cancel: no run); with
    // "Save the result as a new file", the dialog for it, offering "NAME (patched).EXT".
    void BitBtn1Click();
    // Before it writes over a file that the save dialog did not choose, it asks.
    void BitBtn2Click();
    // Esc on the window: asks a running command to stop.
    void EscapePress() { commands_.Cancel(); }
    // Enter in a field: the command of the page shown, as its default button.
    void DefaultCommand();
    // Options > Checksums: those of the file the page shown works from.
    void ShowChecksums();
    bool CommandRunning() const { return commands_.Running(); }
    // Whether the window may close now; during a command it closes when the command is over.
    bool MayClose() { return commands_.MayClose(); }

    // The files the program was started with go into the "Use IPS" page, which is shown; the
    // recent-file lists are not touched.
    void ShowStartFiles(const StartFiles& files);

    // Whether a drop of paths anywhere on the window would be taken: none while a command runs;
    // else its first two paths (or its one) must be regular files (or links to them). Views ask while the drag is still on its
    // way, so the cursor tells.
    bool TakesDrop(const std::vector<std::string>& paths);
    // A taken drop puts its files into fields of the page shown, each replacing the field's whole
    // text as a confirmed browse dialog would; the lists are left alone. On "Use IPS" a patch (by
    // its first bytes) goes to "IPS patch" and any other file to "File to patch", several patches
    // dropped at once all going to "IPS patch" in their order; on "Make IPS"
    // the first file goes to the field under the drop, else the first empty of "Current file"
    // and "Original file", and a second file to the next one. Two files fill two fields.
    void DropFiles(std::optional<PathField> under, const std::vector<std::string>& paths);

    // Records path in field's recent-file list; for the patch field, path is its entry (see
    // patch_series.h).
    void UpdateHistory(PathField field, const std::string& path) override;

private:
    // The patch field's patches, in order: those whose entry it shows (the ones last chosen
    // together, or a recent entry), else its text as one path.
    std::vector<std::string> PatchesToApply() const;
    void ShowPatches(const std::vector<std::string>& patches);
    void ShowPatchEntries(Language language); // the patch field's recent list, as the field shows them
    void ShowPatchList(); // the patch field's list, in the language in effect
    void AddPatch();
    void RunMenuCommand(MenuItem item);
    // The questions asked before Apply patch runs, their answers into pending_; false on Cancel.
    bool AskBeforeApply();
    bool AsksAboutHeader(const std::string& target, const std::vector<std::string>& patches);

    bool MayWritePatch();
    std::size_t SaveFilter();
    std::optional<std::int64_t> SizeOf(const std::string& path);

    void DropOnUseIps(const std::vector<std::string>& paths);
    // The fields the dropped files go to on "Make IPS", in the order of the files.
    std::vector<PathField> DropTargets(std::optional<PathField> under, const std::vector<std::string>& files);

    // What the command flow asks of the window.
    std::string PathText(PathField field) const override;
    CommandOptions Options() const override;
    void SetStatusText(std::string_view text) override;
    void SetCaption(Control control, std::string_view text) override;
    void SetRunning(bool running) override;
    std::unique_ptr<ProgressPanel> NewProgressPanel() override;
    void ShowMessage(std::string_view text, MessageIcon icon) override;
    void CloseWindow() override;

    WindowView& view_;
    fileio::FileSystem& files_;
    const std::string settingsFileName_;
    ReadyTextPicker readyTexts_;
    CommandFlow commands_{*this, files_, readyTexts_};
    std::array<bool, kDialogs.size()> dialogUsed_{}; // a file was chosen through the dialog
    // The patch field's recent entries, as the settings file keeps them; the view's list shows them.
    RecentList patchEntries_;
    std::string chosenPatches_; // the entry of the patches last chosen together, "" for none
    // What the questions before the apply answered, for the one run they were asked for.
    struct ApplyAnswers {
        series::HeaderChoice header = series::HeaderChoice::AsItIs;
        std::string outputPath;
    };
    std::optional<ApplyAnswers> pending_;
    PatchFormat patchFormat_ = PatchFormat::Ips;    // the save dialog's format last chosen
    std::string confirmedPatch_; // the save dialog's last choice, which it asked about replacing
};

} // namespace app
