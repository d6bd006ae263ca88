// The engine's progress panel drawn in one status-bar label.
#pragma once

#include "app/throttled_status_panel.h"

class QLabel;

namespace platform {

class StatusPanelProgress : public app::ThrottledStatusPanel {
public:
    explicit StatusPanelProgress(QLabel* panel) : panel_(panel) {} // one adapter per engine run

private:
    void Show(std::string_view text) override;
    void HandlePendingEvents() override;

    QLabel* panel_;
};

} // namespace platform
