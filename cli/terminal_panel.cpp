#include "cli/terminal_panel.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace cli {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(1000 / TerminalPanel::kRedrawsPerSecond);

constexpr std::string_view kReturn = "\r";
constexpr std::string_view kClearToEnd = "\x1b[K";

void WriteToStandardError(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // a terminal that cannot take the progress line is no reason to stop the work
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

TerminalPanel::Device TerminalPanel::StandardError()
{
    return Device{[] { return Clock::now(); }, WriteToStandardError};
}

TerminalPanel::TerminalPanel(Device device)
    : device_(std::move(device)), throttle_(kRedrawInterval, device_.now)
{
}

TerminalPanel::~TerminalPanel()
{
    Erase();
}

void TerminalPanel::SetText(std::string_view text)
{
    text_ = text;
    showsNumbers_ = false;
    Report();
}

void TerminalPanel::SetProgress(std::int64_t done, std::int64_t total)
{
    done_ = done;
    total_ = total;
    showsNumbers_ = true;
    Report();
}

void TerminalPanel::Erase()
{
    if (!lineDrawn_)
        return;
    device_.write(std::string(kReturn) + std::string(kClearToEnd));
    lineDrawn_ = false;
}

void TerminalPanel::Report()
{
    if (!throttle_.Tick())
        return;
    throttle_.Drawn();
    Draw();
}

void TerminalPanel::Draw()
{
    const std::string text = showsNumbers_ ? FormatProgress(done_, total_) : text_;
    if (text.empty()) {
        Erase();
        return;
    }
    device_.write(std::string(kReturn) + text + std::string(kClearToEnd));
    lineDrawn_ = true;
}

} // namespace cli
