// The progress panel on a terminal: one line on standard error, redrawn in place.
#pragma once

#include "engine/progress_panel.h"
#include "app/progress_throttle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

// Nothing is formatted or written per report: the panel keeps the latest text or numbers and
// draws them at most kRedrawsPerSecond times a second.
class TerminalPanel : public ProgressPanel {
public:
    using Clock = app::ProgressThrottle::Clock;
    static constexpr int kRedrawsPerSecond = 20;

    // Where the panel draws and how it tells the time; tests give their own.
    struct Device {
        app::ProgressThrottle::Now now;
        std::function<void(std::string_view)> write;
    };
    // The real clock and standard error.
    static Device StandardError();

    explicit TerminalPanel(Device device);
    TerminalPanel(const TerminalPanel&) = delete;
    TerminalPanel& operator=(const TerminalPanel&) = delete;
    ~TerminalPanel() override; // erases the line

    void SetText(std::string_view text) override;
    void SetProgress(std::int64_t done, std::int64_t total) override;
    void ProcessMessages() override {}

    // Clears the drawn line, so what is printed next starts on a clean one.
    void Erase();

private:
    void Report();
    void Draw();

    Device device_;
    std::string text_;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
    bool showsNumbers_ = false;
    bool lineDrawn_ = false;
    app::ProgressThrottle throttle_;
};

} // namespace cli
