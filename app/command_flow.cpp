#include "app/command_flow.h"

#include <utility>

namespace app {

// Marks the flow busy for one command and carries out a close asked for meanwhile at its end.
class CommandFlow::RunGuard {
public:
    explicit RunGuard(CommandFlow& flow) : flow_(flow) { flow_.running_ = true; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    ~RunGuard()
    {
        flow_.running_ = false;
        if (std::exchange(flow_.closeAfterRun_, false))
            flow_.view_.CloseWindow();
    }

private:
    CommandFlow& flow_;
};

// The window's input held back, and the command's button turned into Cancel, while the engine
// runs; both given back however it ends, an exception too.
class CommandFlow::InputGuard {
public:
    InputGuard(CommandView& view, Control button) : view_(view), button_(button)
    {
        view_.SetCaption(button_, kCancelCaption.In(view_.CurrentLanguage()));
        view_.SetRunning(true);
    }
    InputGuard(const InputGuard&) = delete;
    InputGuard& operator=(const InputGuard&) = delete;
    ~InputGuard()
    {
        view_.SetRunning(false);
        view_.SetCaption(button_, CaptionOf(button_, view_.CurrentLanguage()));
    }

private:
    CommandView& view_;
    Control button_;
};

// The view's progress panel, which also tells the engine whether the user has asked it to stop.
class CommandFlow::StoppablePanel : public ProgressPanel {
public:
    StoppablePanel(std::unique_ptr<ProgressPanel> shown, const bool& cancelAsked)
        : shown_(std::move(shown)), cancelAsked_(cancelAsked)
    {
    }

    void SetText(std::string_view text) override { shown_->SetText(text); }
    void ProcessMessages() override { shown_->ProcessMessages(); }
    void SetProgress(std::int64_t done, std::int64_t total) override { shown_->SetProgress(done, total); }
    bool Cancelled() const override { return cancelAsked_ || shown_->Cancelled(); }

private:
    std::unique_ptr<ProgressPanel> shown_;
    const bool& cancelAsked_;
};

CommandFlow::CommandFlow(CommandView& view, fileio::FileSystem& files, ReadyTextPicker& readyTexts)
    : view_(view), files_(files), readyTexts_(readyTexts)
{
}

void CommandFlow::Run(const Command& command)
{
    if (running_) {
        Cancel();
        return;
    }
    const RunGuard guard(*this);
    cancelAsked_ = false;
    // The lists record what the engine was given, whatever the fields show by the end.
    std::vector<std::string> paths;
    for (const PathField field : command.fields)
        paths.push_back(view_.PathText(field));
    const CommandOptions options = view_.Options();
    view_.SetStatusText(command.texts.process.In(view_.CurrentLanguage()));
    std::optional<std::string> failure;
    EngineNotes notes;
    {
        const InputGuard held(view_, command.button);
        StoppablePanel panel(view_.NewProgressPanel(), cancelAsked_);
        failure = command.engine(files_, paths, options, panel, view_.CurrentLanguage(), notes);
    }
    // The user closed the window: no one is left to read how the run ended.
    if (closeAfterRun_)
        return;
    for (const std::string& notice : notes.notices)
        view_.ShowMessage(notice, MessageIcon::Information);
    if (failure) {
        view_.ShowMessage(*failure, MessageIcon::Error);
    } else {
        std::string done(notes.doneText.value_or(command.texts.done).In(view_.CurrentLanguage()));
        for (const std::string& line : notes.doneLines)
            done += "\n" + line;
        view_.ShowMessage(done, MessageIcon::Information);
        for (std::size_t i = 0; i < command.fields.size(); ++i)
            view_.UpdateHistory(command.fields[i], paths[i]);
    }
    view_.SetStatusText(readyTexts_.Next(view_.CurrentLanguage()));
}

void CommandFlow::Cancel()
{
    if (running_)
        cancelAsked_ = true;
}

bool CommandFlow::MayClose()
{
    if (!running_)
        return true;
    cancelAsked_ = true;
    closeAfterRun_ = true;
    return false;
}

} // namespace app
