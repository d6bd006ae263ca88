// The progress panel of one engine run: status panel 2 of the main window's status bar, drawn at
// most every 20 ms, so that a dense patch's millions of reports cost next to nothing.
#pragma once

#include "progress_panel.h"
#include "progress_throttle.h"

#include <windows.h>

#include <cstdint>
#include <string>

class StatusPanelProgress : public ProgressPanel {
public:
    StatusPanelProgress(HWND statusBar, int panel);

    void SetText(std::string_view text) override;
    void SetProgress(std::int64_t done, std::int64_t total) override;
    void ProcessMessages() override;

private:
    void Refresh();

    HWND statusBar_;
    int panel_;
    app::ProgressThrottle throttle_;
    std::string text_;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
    bool isProgress_ = false;
    bool drawn_ = true;
};
