/*
 * Keeps the program's title in one shared string that the boxes read for their captions, and wraps
 * event delivery so that an exception from a handler ends in an error box instead of passing up
 * through Qt's event loop.
 */
#include "ui/qt/platform/application.h"

#include "ui/qt/platform/message_box.h"

namespace platform {
namespace {

QString& StoredTitle()
{
    // Built at first use, so Title() gives an empty string until SetTitle has run.
    static QString title;
    return title;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowError(QStringLiteral("Unknown error"));
    }
    return false;
}

void Application::SetTitle(const QString& title)
{
    StoredTitle() = title;
    setApplicationName(title);
}

QString Application::Title()
{
    return StoredTitle();
}

void Application::ShowException(const std::exception& error)
{
    ShowError(QString::fromUtf8(error.what()));
}

} // namespace platform
