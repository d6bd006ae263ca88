// The engine's progress panel drawn in one status-bar label.
//
// Setting a label's text and repainting costs about a tenth of a millisecond, so the adapter keeps
// only the latest report (two numbers stay numbers until drawn) and draws it, and lets the window
// handle its pending events, about every 20 ms; always at the first call of a run, and at once
// when the text becomes empty, after first drawing the report it replaces.
#pragma once

#include "progress_panel.h"
#include "progress_throttle.h"

#include <cstdint>
#include <string>
#include <string_view>

class QLabel;

namespace platform {

class StatusPanelProgress : public ProgressPanel {
public:
    explicit StatusPanelProgress(QLabel* panel); // one adapter per engine run

    void SetText(std::string_view text) override; // UTF-8
    void ProcessMessages() override;
    void SetProgress(std::int64_t done, std::int64_t total) override;

private:
    void Refresh(); // draws the latest report if not yet drawn, then handles pending events

    QLabel* panel_;
    std::string text_;
    bool isProgress_ = false;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
    bool drawn_ = true;
    app::ProgressThrottle throttle_;
};

} // namespace platform
