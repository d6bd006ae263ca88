/*
 * Writes the progress text into the label and runs waiting Qt events, so that the window can
 * repaint meanwhile.
 */
#include "ui/qt/platform/status_panel_progress.h"

#include <QCoreApplication>
#include <QLabel>

namespace platform {

void StatusPanelProgress::Show(std::string_view text)
{
    panel_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void StatusPanelProgress::HandlePendingEvents()
{
    QCoreApplication::processEvents();
}

} // namespace platform
