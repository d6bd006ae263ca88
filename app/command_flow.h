// What a window's two commands do, independent of how the window draws: take the paths from the
// fields, run the engine with a progress panel, tell the outcome, and bring the recent-file lists
// up to date after a success.
#pragma once

#include "engine/io/file_system.h"
#include "engine/texts/language.h"
#include "app/path_field.h"
#include "engine/run/progress_panel.h"
#include "app/ready_text.h"
#include "app/window_controls.h"
#include "app/window_texts.h"
#include "engine/series/apply_series.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The window's options that a command hands its engine, as they stand at the click.
struct CommandOptions {
    bool makeBackup = false;   // "Make backup", for Apply patch
    bool compactPatch = false; // Options > "Compact patch", for Create patch
    // The rest for Apply patch, from the Options menu and the questions asked at the click.
    series::HeaderChoice header = series::HeaderChoice::AsItIs;
    std::string outputPath{}; // the new file for the result; empty for the file itself
    bool extend = false;
    bool ignoreChecksums = false;
    // Asked when the file already is what the patches make and they can turn it back: whether to.
    std::function<bool()> turnBack{};
};

// The system's picture a message box carries: what went wrong, or what was done and what to know.
enum class MessageIcon { Information, Error };

// What the command flow needs of a window. Every call comes on the window's one thread.
class CommandView {
public:
    virtual ~CommandView() = default;

    virtual std::string PathText(PathField field) const = 0; // the field's path as it stands
    virtual CommandOptions Options() const = 0;              // the options' states now
    virtual Language CurrentLanguage() const = 0;            // the language in effect now
    virtual void SetStatusText(std::string_view text) = 0;   // status panel 1
    virtual void SetCaption(Control control, std::string_view text) = 0;
    // While running, the window takes input at its shown page's command button and nowhere else
    // (the fields, the browse buttons, the options, the menus, the tabs): a click or a key there
    // is dropped, not kept for later. False gives every control its input back.
    virtual void SetRunning(bool running) = 0;
    // The progress panel (status panel 2) for one engine run.
    virtual std::unique_ptr<ProgressPanel> NewProgressPanel() = 0;
    // The simple message box: returns when the user has closed it.
    virtual void ShowMessage(std::string_view text, MessageIcon icon) = 0;
    // Records path, the text field held when the command was clicked, in its recent-file list.
    virtual void UpdateHistory(PathField field, const std::string& path) = 0;
    // Closes the window: a close asked for during a command, now that the command is over.
    virtual void CloseWindow() = 0;
};

// What an engine operation tells besides its outcome, in the language of the click.
struct EngineNotes {
    // What the user must be told, success or not (an interrupted patch undone, a file maybe not on
    // the disk yet): a message box each, before the outcome.
    std::vector<std::string> notices;
    // On success: the done text when it is not the command's own (the file was already patched),
    // and how the work was done (a copier header kept), in lines under it.
    std::optional<Text> doneText;
    std::vector<std::string> doneLines;
};

// One command: its texts, its page's fields in the engine's order, and the engine operation.
struct Command {
    // Given the window's file system, the fields' paths in order, the options and the language at
    // the click; returns nothing on success, else the message of the engine's failure in that
    // language.
    using Engine = std::function<std::optional<std::string>(
        fileio::FileSystem& files, const std::vector<std::string>& paths, const CommandOptions& options,
        ProgressPanel& panel, Language language, EngineNotes& notes)>;
    CommandTexts texts;
    std::vector<PathField> fields;
    Engine engine;
    Control button = Control::BitBtn1; // the button that starts it, and stops it while it runs
};

class CommandFlow {
public:
    // Every command's engine runs on files.
    CommandFlow(CommandView& view, fileio::FileSystem& files, ReadyTextPicker& readyTexts);
    CommandFlow(const CommandFlow&) = delete;
    CommandFlow& operator=(const CommandFlow&) = delete;

    // Runs command to its end: the process text into status panel 1, the engine with the fields'
    // texts as they stand, then a message box for each of its notices, then its message, or the
    // done text with the engine's done lines under it and UpdateHistory for every field with the path the engine was given; last a new
    // ready text. While the engine runs, the window takes no input but at the command's button,
    // which reads "Cancel"; its caption and the input come back before the first message box.
    // The engine lets the window handle its events, so a click may arrive while a command runs:
    // such a click asks the running command to stop, as Cancel() does. An exception leaves at
    // once, with the process text still shown, and the next command runs.
    void Run(const Command& command);

    bool Running() const { return running_; }
    // Asks the running command's engine to stop (the Cancel button, Esc); idle, does nothing.
    void Cancel();

    // Whether the window may close now. During a command it may not: the command is asked to
    // stop, as Cancel() does, and the view's CloseWindow is called once it is over, without its
    // message boxes, so the window goes away promptly but never under a running engine.
    bool MayClose();

private:
    class RunGuard;
    class InputGuard;
    class StoppablePanel;

    CommandView& view_;
    fileio::FileSystem& files_;
    ReadyTextPicker& readyTexts_;
    bool running_ = false;
    bool cancelAsked_ = false;
    bool closeAfterRun_ = false;
};

} // namespace app
